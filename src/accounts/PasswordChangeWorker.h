#pragma once

#include <QString>
#include <QThread>
#include <functional>

// What a change shows while it runs. Every call comes on the thread of the
// context object handed to the worker with it.
class PasswordChangeView {
public:
    virtual ~PasswordChangeView() = default;
    virtual void setPhaseMaximum(int maximum) = 0;
    virtual void setPhase(int position) = 0;
    virtual void setRowMaximum(int maximum) = 0;
    virtual void setRowPosition(int position) = 0;
    virtual void stepRow() = 0;
};

// How a change ended: the database either holds the account under the new
// key, or, after a failure, untouched under the old one.
struct PasswordChangeResult {
    // The session the change was started in; the new key is for it alone.
    quint64 sessionGeneration = 0;
    QString newKey;   // on success
    QString failure;  // the failure's message; empty on success

    bool succeeded() const { return failure.isEmpty(); }
};

// The pauses that give a password change its pace on screen, in
// milliseconds. Tests set them all to zero.
struct PasswordChangePauses {
    int beforeStart = 1000;       // before the connections open
    int afterPassword = 1000;     // bars at the end of the password step
    int afterTable = 1500;        // bars at the end of each table
    int perFolder = 100;
    int perKey = 100;
    int perCredential = 50;

    static PasswordChangePauses current();
    // Takes effect for the next change started.
    static void set(const PasswordChangePauses& pauses);
    static PasswordChangePauses none() { return {0, 0, 0, 0, 0, 0}; }
};

// Re-enciphers the signed-in account under a new password off the main
// thread. It touches the progress window only through steps that run on the
// main thread while it waits, never waits for a person, reports how the
// change ended once its thread has finished, and frees itself then.
class PasswordChangeWorker : public QThread {
    Q_OBJECT
public:
    // The account as it was when the change was asked for; its result is
    // for that session only.
    struct Account {
        QString userName;
        QString key;
        quint64 sessionGeneration = 0;
    };

    // `view` lives on the thread of `viewContext`, the main thread.
    PasswordChangeWorker(QObject* viewContext, PasswordChangeView* view, Account account);

    void setNewPassword(const QString& password) { newPassword_ = password; }

    // Starts a change at the highest priority; the thread deletes itself
    // once it has ended.
    void startChange();

    // Whether a change is running or its result not yet reported; waiting
    // serves its synchronised steps and ignores user input until the result
    // has been reported. Nothing it waits for waits for a person.
    static bool changing();
    static void waitForChange();

signals:
    // On the main thread, once the worker's thread has finished.
    void changeEnded(const PasswordChangeResult& result);

protected:
    void run() override;

private:
    void synchronised(const std::function<void()>& step);
    void reportResult();

    QString newPassword_;
    QObject* viewContext_;
    PasswordChangeView* view_;
    Account account_;
    PasswordChangeResult result_;
};
