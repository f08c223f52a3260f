#pragma once

#include <QString>
#include <QThread>
#include <functional>

class TFrmChangePwd;

// The pauses that give a password change its pace on screen, in
// milliseconds. Tests set them all to zero.
struct ChangePasswordPauses {
    int beforeStart = 1000;       // before the connections open
    int afterPassword = 1000;     // bars at the end of the password step
    int afterTable = 1500;        // bars at the end of each table
    int perFolder = 100;
    int perKey = 100;
    int perCredential = 50;

    static ChangePasswordPauses current();
    // Takes effect for the next change started.
    static void set(const ChangePasswordPauses& pauses);
    static ChangePasswordPauses none() { return {0, 0, 0, 0, 0, 0}; }
};

// Re-enciphers the signed-in account under a new password off the main
// thread. It touches the progress window only through steps that run on the
// main thread while it waits, and frees itself when done.
class TChangePasswordThread : public QThread {
    Q_OBJECT
public:
    explicit TChangePasswordThread(TFrmChangePwd* window);

    void setNewPwd(const QString& str) { newPwd = str; }

    // Starts a change at the highest priority; the thread deletes itself
    // once it has ended.
    void startChange();

    // Whether a change is running; waiting serves its synchronised steps
    // and ignores user input until it has ended.
    static bool changing();
    static void waitForChange();

protected:
    void run() override;

private:
    void synchronised(const std::function<void()>& step);
    // Runs the change; returns the failure's message, empty on success.
    QString rekey(QString& newKey);

    QString newPwd;
    TFrmChangePwd* window_;
};
