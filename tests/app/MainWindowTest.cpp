/*
 * Tests the main window: its layout at design size, what closing does with and without the tray,
 * logging off by button, by tray menu and by Ctrl+L, how its placement is saved in config.ini and
 * restored, and its minimum size and Tab order. Each test gets a fresh AppFixture with the tray
 * forced available, and cleanup removes the override and requires every queued answer to have been
 * used. Tray clicks are imitated by emitting the icon's activated signal, and placements are
 * planted by writing the window section of the settings file before signing in.
 */
#include "accounts/SignInWindow.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/SettingsWindow.h"
#include "store/Session.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "ui/BottomPanel.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"
#include "ui/InputPrompt.h"
#include "ui/Process.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolButton>
#include <QTableView>
#include <QTreeWidget>
#include <memory>

namespace {
// Gives the x of each shown bottom-bar button in screen order; a hidden Logoff simply drops out,
// which leaves three values.
QList<int> buttonLefts(const MainWindow* main) {
    QList<int> lefts;
    for (const char* name : {"btnupdate", "spabout", "btnlogoff", "spset"})
        if (const auto* button = child<QWidget>(main, QString::fromLatin1(name)); !button->isHidden())
            lefts << button->x();
    return lefts;
}

QAction* trayItem(const MainWindow* main, const char* name) { return child<QAction>(main, QString::fromLatin1(name)); }

// Emits activated directly, as the platform would on a click, so no real notification area is
// needed.
void clickTrayIcon(const MainWindow* main, QSystemTrayIcon::ActivationReason reason = QSystemTrayIcon::Trigger) {
    emit child<QSystemTrayIcon>(main, QStringLiteral("Tray"))->activated(reason);
}

// Within the width of the window's frame, which the window manager adds.
bool centredOnTheScreen(const QWidget* window) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    // slack is 2 plus what the frame adds in width and in height. A frame adding 2 and 30 pixels
    // gives 34, which is the largest Manhattan distance allowed between the window's centre and
    // the centre of the free area.
    const int slack = 2 + frame.width() - window->width() + frame.height() - window->height();
    return (window->geometry().center() - screen.center()).manhattanLength() <= slack;
}

// Returns a new QSettings on each call; the values set through it are written to the file once the
// object is destroyed.
QSettings configFile() { return QSettings(app::settingsPath(), QSettings::IniFormat); }

// A [window] section with the given position and size, and panes and
// columns that fit.
void savePlacement(const QString& position, const QString& size) {
    // The values are written when file goes out of scope at the end of this function, which is
    // before the caller signs in.
    QSettings file = configFile();
    file.setValue(QStringLiteral("window/position"), position);
    file.setValue(QStringLiteral("window/size"), size);
    file.setValue(QStringLiteral("window/panes"), QStringLiteral("250 300"));
    file.setValue(QStringLiteral("window/columns"), QStringLiteral("200 110 120 129"));
}

// What a person arranges and expects to find again.
struct Arrangement {
    QRect geometry;
    int treeWidth;
    int firstColumnWidth;
};

// Splitter1's first size is taken as the tree's width, and lstpwd's column 0 as the first column.
Arrangement arrangementOf(const MainWindow* main) {
    return {main->geometry(), child<QSplitter>(main, QStringLiteral("Splitter1"))->sizes().at(0),
            child<QTableView>(main, QStringLiteral("lstpwd"))->columnWidth(0)};
}
}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;
    MainWindow* main = nullptr;

    // ctray is the settings window's check box for closing to the tray.
    QCheckBox* closeToTrayBox() const { return child<QCheckBox>(app->settingsWindow(), QStringLiteral("ctray")); }

    // A key file made through the tree menu and opened: the list shows.
    void openAKeyFile() {
        // The key file's name prompt gets Mail, queued before the action asks for it.
        ui::testing::queuePromptReply(QStringLiteral("Mail"));
        app->action(QStringLiteral("Addkeyfile1"))->trigger();
        app->openKeyFile(QStringLiteral("Mail"));
        QVERIFY(child<QWidget>(main, QStringLiteral("lstpwd"))->isVisible());
    }

    void signInKeepingSession(bool keep) {
        // The session box is set before the profile is made, since making the profile also signs
        // in.
        child<QCheckBox>(app->signInWindow(), "session")->setChecked(keep);
        app->createProfile(QStringLiteral("alice"), QStringLiteral("pw"));
        QVERIFY(main->isVisible());
    }

private slots:
    void init() {
        app = std::make_unique<AppFixture>();
        main = app->mainWindow();
        MainWindow::overrideTrayAvailability(true);
    }
    void cleanup() {
        MainWindow::overrideTrayAvailability(std::nullopt);
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    void layoutAtDesignSize_data() {
        QTest::addColumn<bool>("keepSession");
        QTest::addColumn<QList<int>>("lefts");
        // The buttons stand 109 apart; without Logoff the other three keep their places and 113
        // stays empty.
        QTest::newRow("logoff shown") << true << QList<int>{113, 222, 331, 440};
        QTest::newRow("logoff hidden") << false << QList<int>{222, 331, 440};
    }
    void layoutAtDesignSize() {
        QFETCH(bool, keepSession);
        QFETCH(QList<int>, lefts);
        signInKeepingSession(keepSession);
        // 549 by 371 is the design size, and pbackground keeps a 4-pixel margin: 549 - 8 = 541
        // wide.
        main->resize(549, 371);
        QCOMPARE(buttonLefts(main), lefts);
        QCOMPARE(child<QWidget>(main, QStringLiteral("pbackground"))->geometry(), QRect(4, 4, 541, 322));
        QCOMPARE(trayItem(main, "Logoff1")->isVisible(), keepSession);
    }

    void closingToTrayEndsAnUnkeptSession() {
        signInKeepingSession(false);
        QSignalSpy balloons(main, &MainWindow::balloonRequested);
        // With the tray and an unkept session, closing hides the window, ends the session and
        // shows the balloon, and the process goes on running.
        main->close();
        QCOMPARE(balloons.size(), 1);
        QCOMPARE(balloons.first().at(0).toString(), QStringLiteral("Korvane Keyfold."));
        QCOMPARE(balloons.first().at(1).toString(),
                 QStringLiteral("Now running in background. Right click on icon for more options."));
        QVERIFY(!main->isVisible());
        QVERIFY(!store::Session::instance().isOpen());
        QCOMPARE(ui::testing::endRequests(), 0);

        // No session is left, so the icon leads to the sign-in window.
        clickTrayIcon(main);
        QVERIFY(app->signInWindow()->isVisible());
        QVERIFY(!main->isVisible());
    }

    void closingToTrayKeepsAKeptSession() {
        signInKeepingSession(true);
        openAKeyFile();
        main->close();
        QVERIFY(!main->isVisible());
        QVERIFY(store::Session::instance().isOpen());

        // Restore1 brings the window back with the session still open.
        trayItem(main, "Restore1")->trigger();
        QVERIFY(main->isVisible());
        QVERIFY(!child<QTableView>(main, QStringLiteral("lstpwd"))->isVisible());  // shown again: the list is hidden
    }

    void restoringAVisibleWindowOnlyRaisesIt() {
        signInKeepingSession(true);
        openAKeyFile();
        // A double click on a window that is already visible must not hide the list again.
        clickTrayIcon(main, QSystemTrayIcon::DoubleClick);
        QVERIFY(child<QTableView>(main, QStringLiteral("lstpwd"))->isVisible());
    }

    void withoutNotificationAreaClosingShowsSignIn() {
        // The tray is forced off before signing in.
        MainWindow::overrideTrayAvailability(false);
        signInKeepingSession(true);
        main->close();
        QVERIFY(!main->isVisible());
        QVERIFY(app->signInWindow()->isVisible());
        QVERIFY(store::Session::instance().isOpen());
    }

    void closingWithoutTraySettingEndsTheProcess() {
        signInKeepingSession(false);
        closeToTrayBox()->setChecked(false);
        main->close();
        // With ctray unchecked, closing ends the process without asking.
        QCOMPARE(ui::testing::endRequests(), 1);
        QVERIFY(ui::testing::takeShown().isEmpty());
    }

    void closeFromTheTrayMenuAlwaysAsks_data() {
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<int>("ends");
        QTest::newRow("no") << ui::Answer::No << 0;
        QTest::newRow("yes") << ui::Answer::Yes << 1;
    }
    void closeFromTheTrayMenuAlwaysAsks() {
        QFETCH(ui::Answer, answer);
        QFETCH(int, ends);
        // Even with ctray off, the tray menu's Close always asks, and only Yes ends the process.
        closeToTrayBox()->setChecked(false);
        ui::testing::queueAnswer(answer);
        trayItem(main, "Close1")->trigger();
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Close application"));
        QCOMPARE(shown.first().text, QStringLiteral("This action will close Korvane Keyfold, Are you sure ?"));
        QCOMPARE(shown.first().icon, ui::Icon::Warning);
        QCOMPARE(ui::testing::endRequests(), ends);
    }

    void logoffAsksThenEndsTheSession() {
        signInKeepingSession(true);
        ui::testing::queueAnswer(ui::Answer::No);
        // No keeps the window and the session; the question names the signed-in user.
        child<QToolButton>(main, QStringLiteral("btnlogoff"))->click();
        QVERIFY(main->isVisible());
        QVERIFY(store::Session::instance().isOpen());
        QCOMPARE(ui::testing::takeShown().first().text,
                 QStringLiteral("This action will disconnect the user : alice from the database, are you sure ?"));

        ui::testing::queueAnswer(ui::Answer::Yes);
        // Yes through the tray item logs off: the main window is hidden, sign-in is not shown, and
        // the tree is emptied.
        trayItem(main, "Logoff1")->trigger();
        QVERIFY(!main->isVisible());
        QVERIFY(!app->signInWindow()->isVisible());  // only the icon is left
        QVERIFY(!store::Session::instance().isOpen());
        QCOMPARE(child<QTreeWidget>(main, QStringLiteral("treecat"))->topLevelItemCount(), 0);
        // Takes the second question off the record.
        ui::testing::takeShown();

        // Only now, through the icon, does the sign-in window come back.
        clickTrayIcon(main);
        QVERIFY(app->signInWindow()->isVisible());
    }

    // Ctrl+L, wherever the focus is in the main window, logs off without the
    // question, whether or not "Logoff" is offered; the way back is the tray
    // icon, or the sign-in window where there is no notification area.
    void controlLLogsOffAtOnce_data() {
        QTest::addColumn<bool>("keepSession");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("focus");
        QTest::newRow("kept session, in the tree") << true << true << "treecat";
        QTest::newRow("unkept session, in the search field") << false << true << "edtsearch";
        // With no notification area the sign-in window shows at once instead.
        QTest::newRow("no notification area") << true << false << "treecat";
    }
    void controlLLogsOffAtOnce() {
        QFETCH(bool, keepSession);
        QFETCH(bool, tray);
        QFETCH(QString, focus);
        MainWindow::overrideTrayAvailability(tray);
        signInKeepingSession(keepSession);
        main->activateWindow();
        // The window must be active for the shortcut to reach it.
        QVERIFY(QTest::qWaitForWindowActive(main));
        auto* focused = child<QWidget>(main, focus);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(ui::testing::takeShown().isEmpty());
        QVERIFY(!store::Session::instance().isOpen());
        QVERIFY(!main->isVisible());
        QCOMPARE(child<QTreeWidget>(main, QStringLiteral("treecat"))->topLevelItemCount(), 0);
        // The sign-in window shows only when there is no tray to come back through.
        QCOMPARE(app->signInWindow()->isVisible(), !tray);
    }

    // Like the tray's Logoff, the key is withheld while a password change
    // runs.
    void controlLWaitsForAPasswordChange() {
        signInKeepingSession(true);
        auto* logOffNow = child<QAction>(main, QStringLiteral("logOffNowAction"));
        // The action carries Ctrl+L, so triggering it stands in for the key.
        QCOMPARE(logOffNow->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        // false withholds Close and Logoff as during a password change, and the trigger then
        // leaves the session open; true offers them again.
        main->offerCloseAndLogOff(false);
        logOffNow->trigger();
        QVERIFY(store::Session::instance().isOpen());
        main->offerCloseAndLogOff(true);
        logOffNow->trigger();
        QVERIFY(!store::Session::instance().isOpen());
    }

    // The first showing centres the window; then it keeps its place, size,
    // splitter and column widths across restores and into the next run,
    // in config.ini's own "window" section beside the keys already there.
    void placementOutlivesRestoresAndTheRun() {
        // An unrelated key is written first and must survive the window's own saving.
        configFile().setValue(QStringLiteral("guard/backups_kept"), QStringLiteral("4"));
        signInKeepingSession(true);
        // No placement has been saved yet, so the first showing is centred.
        QVERIFY(centredOnTheScreen(main));

        main->setGeometry(40, 30, 700, 480);
        child<QSplitter>(main, QStringLiteral("Splitter1"))->setSizes({250, 438});
        child<QTableView>(main, QStringLiteral("lstpwd"))->setColumnWidth(0, 200);
        const Arrangement arranged = arrangementOf(main);
        QCOMPARE(arranged.treeWidth, 250);

        // Close goes into the tray with the session kept; the icon shows the window again with
        // everything as it was left.
        main->close();  // into the tray, session kept
        clickTrayIcon(main);
        QVERIFY(main->isVisible());
        // Geometry, tree width and first column come back exactly after a restore from the tray.
        QCOMPARE(arrangementOf(main).geometry, arranged.geometry);
        QCOMPARE(arrangementOf(main).treeWidth, arranged.treeWidth);
        QCOMPARE(arrangementOf(main).firstColumnWidth, arranged.firstColumnWidth);

        main->close();
        const QSettings file = configFile();
        // Where the frame's corner is: the window manager puts it there again.
        QCOMPARE(file.value(QStringLiteral("window/position")).toString(),
                 QStringLiteral("%1 %2").arg(main->x()).arg(main->y()));
        // The saved size is the window's own 700 by 480, without the frame.
        QCOMPARE(file.value(QStringLiteral("window/size")).toString(), QStringLiteral("700 480"));
        QCOMPARE(file.value(QStringLiteral("guard/backups_kept")).toString(), QStringLiteral("4"));
        // Only the window section is added; no system/tray key appears.
        QVERIFY(!file.contains(QStringLiteral("system/tray")));

        // restart gives a new main window, so the pointer is fetched again before signing in.
        app->restart();  // the next run
        main = app->mainWindow();
        app->signIn(QStringLiteral("alice"), QStringLiteral("pw"));
        QVERIFY(main->isVisible());
        // The same three come back in the next run.
        QCOMPARE(arrangementOf(main).geometry, arranged.geometry);
        QCOMPARE(arrangementOf(main).treeWidth, arranged.treeWidth);
        QCOMPARE(arrangementOf(main).firstColumnWidth, arranged.firstColumnWidth);
    }

    // A placement that cannot be used opens the window centred, as at the
    // very first run.
    void unusablePlacementIsCentred_data() {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("size");
        // Each row saves a placement that must be thrown away whole, falling back to the centred
        // 549 by 371.
        QTest::newRow("off every screen") << "-30000 -30000" << "700 480";
        QTest::newRow("not numbers") << "forty thirty" << "700 480";
        QTest::newRow("one number") << "40" << "700 480";
        // 0 0 counts as no size at all.
        QTest::newRow("no size") << "40 30" << "0 0";
        // Numbers beyond any screen's reach: no arithmetic may overflow on them.
        QTest::newRow("beyond an int's reach") << "2147483000 2147483000" << "700 480";
        QTest::newRow("size beyond any screen") << "40 30" << "40000 40000";
        QTest::newRow("negative size") << "40 30" << "-700 480";
    }
    void unusablePlacementIsCentred() {
        QFETCH(QString, position);
        QFETCH(QString, size);
        savePlacement(position, size);
        signInKeepingSession(false);
        QVERIFY(centredOnTheScreen(main));
        // Centred at the design size, as a first run would be.
        QCOMPARE(main->size(), QSize(549, 371));
    }

    // A place left on a larger screen, or at a smaller scale, is shrunk and
    // moved onto this screen's free area: the title bar and the bottom bar
    // with its buttons can be reached.
    void placementIsFittedIntoTheScreen_data() {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("size");
        // The first row must shrink, the second move left and up, and the third move down so the
        // title bar shows.
        QTest::newRow("saved larger than the screen") << "0 0" << "2000 1300";
        QTest::newRow("off the right and bottom edges") << "500 400" << "700 480";
        QTest::newRow("title bar above the screen") << "20 -100" << "600 400";
    }
    void placementIsFittedIntoTheScreen() {
        QFETCH(QString, position);
        QFETCH(QString, size);
        savePlacement(position, size);
        signInKeepingSession(true);
        const QRect screen = main->screen()->availableGeometry();
        const QRect frame = main->frameGeometry();
        // The whole frame, title bar included, lies inside the free area; on failure the message
        // prints both rectangles.
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5,%6 %7x%8")
                                                         .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                                         .arg(screen.x()).arg(screen.y()).arg(screen.width()).arg(screen.height())));
        const auto* bar = child<QWidget>(main, QStringLiteral("pbottom"));
        // The bottom bar lies inside the window and every button inside the bar, so all of them
        // can be reached.
        QVERIFY(main->rect().contains(bar->geometry()));
        for (const char* name : {"btnupdate", "spabout", "btnlogoff", "spset"})
            QVERIFY2(bar->rect().contains(child<QWidget>(bar, QString::fromLatin1(name))->geometry()), name);
    }

    // However small the window is made, the bottom bar keeps all its buttons.
    void smallestSizeKeepsTheBottomBarWhole_data() {
        QTest::addColumn<bool>("keepSession");
        QTest::newRow("four buttons") << true;
        QTest::newRow("three buttons") << false;
    }
    void smallestSizeKeepsTheBottomBarWhole() {
        QFETCH(bool, keepSession);
        signInKeepingSession(keepSession);
        // Asking for 1 by 1 is clamped to the minimum size, and the checks below must hold there.
        main->resize(1, 1);
        QCOMPARE(main->size(), main->minimumSize());
        const auto* bar = child<QWidget>(main, QStringLiteral("pbottom"));
        // The bar keeps its full height even at the minimum.
        QCOMPARE(bar->height(), ui::BottomPanel::Height);
        QVERIFY(main->rect().contains(bar->geometry()));
        int shown = 0;
        for (const char* name : {"btnupdate", "spabout", "btnlogoff", "spset"}) {
            const auto* button = child<QWidget>(bar, QString::fromLatin1(name));
            if (button->isHidden()) continue;
            ++shown;
            QVERIFY2(bar->rect().contains(button->geometry()), name);
        }
        // Four buttons with Logoff, three without, and the background pane still gets some height.
        QCOMPARE(shown, keepSession ? 4 : 3);
        QVERIFY(child<QWidget>(main, QStringLiteral("pbackground"))->height() > 0);
    }

    // The tree has the focus first; Tab then reaches the search field and
    // the bottom bar's buttons in the order they stand on screen.
    void tabReachesTheBottomBarInScreenOrder_data() {
        QTest::addColumn<bool>("keepSession");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("with Logoff") << true
                                     << QStringList{"edtsearch", "btnupdate", "spabout", "btnlogoff", "spset"};
        QTest::newRow("without Logoff") << false << QStringList{"edtsearch", "btnupdate", "spabout", "spset"};
    }
    void tabReachesTheBottomBarInScreenOrder() {
        QFETCH(bool, keepSession);
        QFETCH(QStringList, order);
        signInKeepingSession(keepSession);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // After activation the tree holds the focus.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(main, QStringLiteral("treecat")));
        QStringList reached;
        for (qsizetype i = 0; i < order.size(); ++i) {
            // Each Tab goes to whichever widget has the focus, and the name of the widget that
            // then has it is recorded; there are as many presses as expected names.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, order);
    }
};

KEYFOLD_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
