/*
 * Builds and shows the program's message boxes, or answers them without a person when a test asks.
 * showMessage and openMessage both go first through answeredForTest. In test builds with the
 * environment variable set, it prints the box and takes its first button. Otherwise, while testing
 * answering is on, it records the box in the shared TestAnswers and dequeues an answer. Only when
 * neither applies does newBox make a real QMessageBox: showMessage runs it modally and deletes it,
 * and openMessage shows it and lets it delete itself.
 */
#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QQueue>
#include <cstdio>
#include <memory>
#include <optional>

namespace ui {
namespace {

// Shared by every box and by the testing functions for the whole process; shown grows until
// takeShown or reset empties it, and reset leaves on as it is.
struct TestAnswers {
    bool on = false;
    QQueue<Answer> queued;
    QList<testing::ShownMessage> shown;
};

TestAnswers& answers() {
    static TestAnswers instance;
    return instance;
}

QMessageBox::Icon toQt(Icon icon) {
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// An empty queue answers as the first button would: Ok for an OK box, Yes for a Yes/No box.
Answer answerFromQueue(Buttons buttons) {
    auto& a = answers();
    if (!a.queued.isEmpty()) return a.queued.dequeue();
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
}

// Lets a test drive the real program in a separate process: each box is
// written to standard error and answered with its first button. Only test
// builds have it: anyone who could set the variable would otherwise have
// every confirmation answered unseen.
bool answeredByEnvironment([[maybe_unused]] const QString& title, [[maybe_unused]] const QString& text) {
#ifdef KEYFOLD_TEST_HOOKS
    // Read once, on the first box; setting the variable later has no effect.
    static const bool on = qEnvironmentVariableIsSet("KEYFOLD_ANSWER_BOXES");
    if (on) std::fprintf(stderr, "%s|%s\n", qPrintable(title), qPrintable(text));
    return on;
#else
    return false;
#endif
}

// A box a test answers instead of a person, or nullopt when a person must.
std::optional<Answer> answeredForTest(const QString& title, const QString& text, Icon icon, Buttons buttons) {
    auto& a = answers();
    // Boxes answered this way are neither recorded in shown nor take a queued answer.
    if (answeredByEnvironment(title, text)) return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    if (!a.on) return std::nullopt;
    a.shown.append({title, text, icon, buttons});
    return answerFromQueue(buttons);
}

QMessageBox* newBox(const QString& title, const QString& text, Icon icon, Buttons buttons) {
    auto* box = new QMessageBox(toQt(icon), title, text,
                                buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No,
                                QApplication::activeWindow());
    box->setObjectName(QStringLiteral("messageBox"));
    return box;
}

}  // namespace

Answer showMessage(const QString& title, const QString& text, Icon icon, Buttons buttons) {
    if (const std::optional<Answer> answer = answeredForTest(title, text, icon, buttons)) return *answer;
    const std::unique_ptr<QMessageBox> box(newBox(title, text, icon, buttons));
    const int result = box->exec();
    // An OK box has one answer whatever exec returns, and a Yes/No box closed any way but No
    // counts as Yes.
    if (buttons == Buttons::Ok) return Answer::Ok;
    return result == QMessageBox::No ? Answer::No : Answer::Yes;
}

void openMessage(const QString& title, const QString& text, Icon icon) {
    if (answeredForTest(title, text, icon, Buttons::Ok)) return;
    QMessageBox* box = newBox(title, text, icon, Buttons::Ok);
    // The box frees itself when closed, since nothing keeps the pointer once show returns.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

void showError(const QString& message) {
    showMessage(QStringLiteral("Korvane Software - Keyfold"), message, Icon::Error);
}

namespace testing {
void setAnswering(bool on) { answers().on = on; }
void queueAnswer(Answer answer) { answers().queued.enqueue(answer); }
int pendingAnswers() { return int(answers().queued.size()); }
QList<ShownMessage> takeShown() { return std::exchange(answers().shown, {}); }
void reset() {
    answers().queued.clear();
    answers().shown.clear();
}
}  // namespace testing

}  // namespace ui
