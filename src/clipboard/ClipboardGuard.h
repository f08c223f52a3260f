#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace clipboard {

// Every secret the program puts on the clipboard goes through here, so that
// it does not stay there: it is taken off again after a delay, when the
// session ends and when the program quits, but only while the clipboard
// still holds exactly what we put there (a later copy by the person, in any
// program, is theirs to keep).
class ClipboardGuard : public QObject {
    Q_OBJECT
public:
    // The one guard of the process; it lives as long as the application.
    static ClipboardGuard& instance();

    // Copies `text`, marked so that clipboard managers and the system's
    // clipboard history leave it out, and starts the delay.
    void copy(const QString& text);

    // Zero: never cleared by time (log-off and quit still clear).
    void setDelay(std::chrono::milliseconds delay);
    std::chrono::milliseconds delay() const { return delay_; }

    // Takes our text off the clipboard (and off the X11 selection) where it
    // is still there. Returns whether anything was taken off.
    bool clearIfOurs();

    // Whether the clipboard still holds the text we put there: false once
    // it was cleared or another copy replaced it.
    bool clipboardHoldsOurs() const;

signals:
    // Our text was taken off the clipboard.
    void cleared();
    // There is nothing left for us to clear: our text was cleared, or it
    // was found replaced when its time came.
    void released();

private:
    explicit ClipboardGuard(QObject* parent);
    void forget();

    QTimer timer_;
    QString copied_;
    bool holding_ = false;
    std::chrono::milliseconds delay_{std::chrono::seconds(10)};
};

}  // namespace clipboard
