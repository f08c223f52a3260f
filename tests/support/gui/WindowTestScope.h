#pragma once

#include <QString>
#include <QTemporaryDir>

// What a window test must share neither with the machine nor with the next
// test: a folder of its own for kfd.db, config.ini and the autostart entry
// (XDG_CONFIG_HOME points into it), every message box, prompt and chooser
// answered from the test's queues instead of by a person, requests to end
// the process only counted, and web addresses recorded instead of opened.
class WindowTestScope {
public:
    WindowTestScope();
    // Fails the test when a queued answer was left unused: the test expected
    // a question that never came. Then forgets every queue and ends the
    // session, so that nothing reaches the next test.
    ~WindowTestScope();
    WindowTestScope(const WindowTestScope&) = delete;
    WindowTestScope& operator=(const WindowTestScope&) = delete;

    QString folder() const;  // with its trailing separator
    QString databaseFile() const;

    // Every queued answer, prompt reply and chooser reply was taken.
    static bool answersUsedUp();

private:
    QTemporaryDir dir_;
};
