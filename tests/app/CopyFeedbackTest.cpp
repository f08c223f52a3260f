/*
 * Each test builds a fresh AppFixture, finds the main window's copyFeedback line and lstpwd list,
 * and gives the line a clock that returns the test's own now. Time therefore moves only when the
 * test sets now, and the line looks at it when check() is called. init forces the tray off so the
 * line is used. cleanup removes that override, puts the clipboard delay back to 10 s for the next
 * test and requires every queued answer to have been used.
 */
#include "app/MainWindow.h"
#include "clipboard/ClipboardGuard.h"
#include "store/StoreOps.h"
#include "support/app/AppFixture.h"
#include "support/core/TestRegistry.h"
#include "support/gui/Widgets.h"
#include "ui/FeedbackLine.h"

#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;

// What a copy says in the main window: a balloon from the notification-area
// icon, or where there is none a line under the list that goes away when
// the clipboard is cleared. The line runs on a clock the test drives.
class CopyFeedbackTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;
    MainWindow* main = nullptr;
    ui::FeedbackLine* line = nullptr;
    QTableView* list = nullptr;
    std::chrono::milliseconds now{0};

    // One credential listed and selected, the list focused.
    bool listOne() {
        // Returns a bool instead of using QVERIFY, which can only return from a void function;
        // callers wrap the call in QVERIFY. It fails when the window cannot be made active, since
        // the key clicks need the focus.
        app->createProfile(QStringLiteral("alice"), QStringLiteral("pw"));
        store::insertKey(QStringLiteral("alice"), QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("Mail"));
        store::addEntry(QStringLiteral("alice"), QStringLiteral("0"), {QStringLiteral("a"), QStringLiteral("pa"), {}, {}});
        app->signInAgain(QStringLiteral("alice"), QStringLiteral("pw"));
        app->openKeyFile(QStringLiteral("Mail"));
        list->selectRow(0);
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main)) return false;
        list->setFocus();
        return list->hasFocus();
    }

    // Ctrl+C is sent to the list itself, which holds the selected row.
    void copyWithCtrlC() { QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier); }

private slots:
    void init() {
        app = std::make_unique<AppFixture>();
        main = app->mainWindow();
        line = child<ui::FeedbackLine>(main, QStringLiteral("copyFeedback"));
        list = child<QTableView>(main, QStringLiteral("lstpwd"));
        now = 0ms;
        line->setClock([this] { return now; });
        MainWindow::overrideTrayAvailability(false);
    }
    void cleanup() {
        MainWindow::overrideTrayAvailability(std::nullopt);
        clipboard::ClipboardGuard::instance().setDelay(10s);
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    void withoutNotificationAreaALineSaysItUntilTheClipboardIsCleared_data() {
        QTest::addColumn<int>("delaySeconds");
        QTest::addColumn<QString>("text");
        // shownMs is how long the line stays: the delay itself, or 5000 ms when the delay is 0 and
        // the clipboard waits for logoff.
        QTest::addColumn<int>("shownMs");
        QTest::newRow("10 s") << 10 << "Password copied; it will be cleared in 10 s" << 10000;
        QTest::newRow("90 s") << 90 << "Password copied; it will be cleared in 90 s" << 90000;
        QTest::newRow("never by time") << 0 << "Password copied; it will be cleared when you log off" << 5000;
    }
    void withoutNotificationAreaALineSaysItUntilTheClipboardIsCleared() {
        QFETCH(int, delaySeconds);
        QFETCH(QString, text);
        QFETCH(int, shownMs);
        clipboard::ClipboardGuard::instance().setDelay(std::chrono::seconds(delaySeconds));
        QVERIFY(listOne());
        QVERIFY(!line->isVisible());

        copyWithCtrlC();
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), text);
        // One millisecond before shownMs the line is still there; at shownMs exactly it is gone,
        // so the end is inclusive.
        now = std::chrono::milliseconds(shownMs - 1);
        line->check();
        QVERIFY(line->isVisible());
        now = std::chrono::milliseconds(shownMs);
        line->check();
        QVERIFY(!line->isVisible());
    }

    // A second copy before the first one's time is up starts the time again.
    void aNewCopyStartsTheTimeAgain() {
        QVERIFY(listOne());
        copyWithCtrlC();
        // Return at 8 s copies again, so the time runs from 8 s. The line still shows at 12 s,
        // past the first copy's 10 s, and is gone at 18 s.
        now = 8s;
        QTest::keyClick(list, Qt::Key_Return);
        now = 12s;
        line->check();
        QVERIFY(line->isVisible());
        now = 18s;
        line->check();
        QVERIFY(!line->isVisible());
    }

    // Left to the clock that a person lives by, the line goes by itself.
    void theLineGoesAwayByItself() {
        // Replaces the test clock with the steady clock, and check() is never called, so the line
        // must hide within 5 s of a 1 s delay on its own.
        line->setClock([] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        });
        clipboard::ClipboardGuard::instance().setDelay(1s);
        QVERIFY(listOne());
        copyWithCtrlC();
        QVERIFY(line->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!line->isVisible(), 5000);
    }

    void withANotificationAreaTheBalloonSaysIt() {
        MainWindow::overrideTrayAvailability(true);
        QVERIFY(listOne());
        QSignalSpy balloons(main, &MainWindow::balloonRequested);
        copyWithCtrlC();
        QCOMPARE(balloons.size(), 1);
        // The balloon's arguments are the title, then the text; the default 10 s delay is in the
        // text, and the line stays hidden.
        QCOMPARE(balloons[0][0].toString(), QStringLiteral("Password copy"));
        QCOMPARE(balloons[0][1].toString(), QStringLiteral("Password copied; it will be cleared in 10 s"));
        QVERIFY(!line->isVisible());
    }
};

KEYFOLD_TEST_MAIN(CopyFeedbackTest)
#include "CopyFeedbackTest.moc"
