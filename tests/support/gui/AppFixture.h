#pragma once

#include "app/Forms.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;

// A fresh program for one test: its own folder for kfd.db, config.ini and
// the autostart entry, every window created anew, and every message box,
// prompt and chooser answered by the test instead of a person.
class AppFixture {
public:
    AppFixture();
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    QString folder() const;  // with trailing separator
    QString databaseFile() const;

    // Creates the account through the new-profile window and signs it in.
    void createProfile(const QString& user, const QString& password);
    // Signs in through the sign-in window.
    void signIn(const QString& user, const QString& password);

    // Every queued answer was used and no box is left unread.
    static bool answersUsedUp();

private:
    QTemporaryDir dir_;
};

// Runs `action` on the next turn of the event loop: drives modal windows,
// which block the caller until they close.
void whenIdle(std::function<void()> action, int delayMs = 0);

// Polls until `condition` holds or the time runs out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
