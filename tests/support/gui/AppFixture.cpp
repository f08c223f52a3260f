/*
 * Builds a whole program for one test. The constructor sends the database folder and
 * XDG_CONFIG_HOME into a temporary folder, turns on the ui layer's test modes and only then
 * creates the forms. The destructor undoes this in reverse: it destroys the forms, clears the
 * session and drops queued answers. createProfile and signIn drive the real windows by filling
 * their fields by object name and clicking their buttons.
 */
#include "support/gui/AppFixture.h"

#include "accounts/SignInWindow.h"
#include "accounts/NewProfileWindow.h"
#include "store/DatabasePath.h"
#include "store/Session.h"
#include "support/gui/Widgets.h"
#include "ui/FileDialogs.h"
#include "ui/FlatButton.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"
#include "ui/WebBrowser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

AppFixture::AppFixture() {
    store::setDatabaseFolder(dir_.path());
    // This is set before createForms, so any settings the windows read come from the test's folder
    // and not the user's.
    qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/config")).toLocal8Bit());
    ui::testing::setAnswering(true);
    // Answering is switched on first, then any answers left queued by an earlier test are dropped.
    ui::testing::reset();
    ui::testing::setPromptAnswering(true);
    ui::testing::setChooserAnswering(true);
    ui::testing::setEndInterception(true);
    ui::testing::resetEndRequests();
    // No test may start a real browser.
    ui::testing::setBrowserCapture(true);
    // Without this, closing the last visible window between steps would end the event loop the
    // test still relies on.
    QApplication::setQuitOnLastWindowClosed(false);
    createForms();
}

AppFixture::~AppFixture() {
    destroyForms();
    store::Session::instance().clear();
    ui::testing::reset();
}

QString AppFixture::folder() const { return store::databaseFolder(); }
QString AppFixture::databaseFile() const { return store::databasePath(); }

void AppFixture::createProfile(const QString& user, const QString& password) {
    NewProfileWindow* profile = forms().newProfile;
    profile->show();
    child<QLineEdit>(profile, QStringLiteral("edtuser"))->setText(user);
    child<QLineEdit>(profile, QStringLiteral("edtpwd1"))->setText(password);
    child<QLineEdit>(profile, QStringLiteral("edtpwd2"))->setText(password);
    child<ui::FlatButton>(profile, QStringLiteral("spadd"))->click();
}

void AppFixture::signIn(const QString& user, const QString& password) {
    SignInWindow* login = forms().login;
    login->show();
    child<QLineEdit>(login, QStringLiteral("edtuser"))->setText(user);
    child<QLineEdit>(login, QStringLiteral("edtpwd"))->setText(password);
    child<ui::FlatButton>(login, QStringLiteral("splog"))->click();
}

bool AppFixture::answersUsedUp() {
    return ui::testing::pendingAnswers() == 0 && ui::testing::pendingPromptReplies() == 0 &&
           ui::testing::pendingChooserReplies() == 0;
}

void whenIdle(std::function<void()> action, int delayMs) { QTimer::singleShot(delayMs, qApp, std::move(action)); }

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // qWait serves events between checks, so work driven by the event loop can make the
        // condition true; at 5 ms or more per round, the default 5000 ms limit allows at most
        // about 1000 checks.
        QTest::qWait(5);
    }
    return true;
}
