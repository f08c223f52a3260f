#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// Every message box of the program. Confirmation callers treat anything but
// No as Yes.
Answer showMessage(const QString& title, const QString& text, Icon icon,
                   Buttons buttons = Buttons::Ok);

// An OK box that is shown and left: the caller goes on at once, and nothing
// ever waits for a person to close it. For news that comes at the end of
// something, where waiting could hold up whatever comes next.
void openMessage(const QString& title, const QString& text, Icon icon);

// The default error box for an error no handler caught.
void showError(const QString& message);

// Tests answer boxes instead of a person: while answering is on, no box is
// shown; each call (openMessage's too) records what it would have shown and
// takes the next queued answer (Ok or Yes when the queue is empty).
namespace testing {
struct ShownMessage {
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};
void setAnswering(bool on);
void queueAnswer(Answer answer);
int pendingAnswers();
QList<ShownMessage> takeShown();
void reset();
}  // namespace testing

}  // namespace ui
