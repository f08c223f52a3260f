/*
 * Isolates a window test from the machine and from the next test. The constructor sends the
 * database folder and XDG_CONFIG_HOME into a temporary folder and turns on every test mode of the
 * ui layer, clearing its queues. The destructor first checks that every queued answer was used,
 * then clears the session and the queues. answersUsedUp reads the three pending counts that this
 * check relies on.
 */
#include "support/gui/WindowTestScope.h"

#include "store/DatabasePath.h"
#include "store/Session.h"
#include "ui/FileDialogs.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"
#include "ui/WebBrowser.h"

#include <QApplication>
#include <QTest>

WindowTestScope::WindowTestScope() {
    store::setDatabaseFolder(dir_.path());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/config")).toLocal8Bit());
    ui::testing::setAnswering(true);
    // Queues are emptied after answering is switched on, so no reply from an earlier test can
    // answer this one's first question.
    ui::testing::reset();
    ui::testing::resetPrompts();
    ui::testing::resetChooserReplies();
    ui::testing::setPromptAnswering(true);
    ui::testing::setChooserAnswering(true);
    ui::testing::setEndInterception(true);
    ui::testing::resetEndRequests();
    ui::testing::setBrowserCapture(true);
    // The test decides when its windows go; the last one closing ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
}

WindowTestScope::~WindowTestScope() {
    // This check must come before the resets below, which would empty the queues it counts; qFail
    // reports against the test function running at the time.
    if (!answersUsedUp()) QTest::qFail("a queued answer was never asked for", __FILE__, __LINE__);
    store::Session::instance().clear();
    ui::testing::reset();
    ui::testing::resetPrompts();
    ui::testing::resetChooserReplies();
}

QString WindowTestScope::folder() const { return store::databaseFolder(); }
QString WindowTestScope::databaseFile() const { return store::databasePath(); }

bool WindowTestScope::answersUsedUp() {
    return ui::testing::pendingAnswers() == 0 && ui::testing::pendingPromptReplies() == 0 &&
           ui::testing::pendingChooserReplies() == 0;
}
