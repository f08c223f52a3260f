/*
 * Drives the settings, about, restore-backup and unreachable-categories windows from the keyboard
 * and checks what Enter, Escape and Tab do in each. Every test function, and every data row, runs
 * against a fresh AppFixture built in init and destroyed in cleanup. Window tests show the window,
 * wait until it is active and send keys to whichever widget holds the focus. The restore dialog's
 * choose call blocks, so its keys are sent from a zero-delay timer that fires once the dialog's
 * own event loop runs.
 */
#include "app/Settings.h"
#include "app/AboutWindow.h"
#include "app/UnreachableCategoriesWindow.h"
#include "app/RestoreBackupDialog.h"
#include "app/SettingsWindow.h"
#include "store/Backups.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "ui/WebBrowser.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {

// Shows `window`, puts the focus on `focusName` (or leaves the first focus
// where the window puts it) and presses `key` there.
void press(QWidget* window, const QString& focusName, Qt::Key key) {
    window->activateWindow();
    // Key clicks only reach the window once it is active, so the helper waits for that before
    // touching the focus.
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (!focusName.isEmpty()) child<QWidget>(window, focusName)->setFocus();
    // Keys go to the application's focus widget, so an empty focusName tests wherever the window
    // placed its first focus.
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Presses Tab until `last` has the focus; the object names passed on the way.
QStringList tabUntil(QWidget* window, const QString& last) {
    window->activateWindow();
    // An empty list makes every contains check in the caller fail, with the empty join printed as
    // the message.
    if (!QTest::qWaitForWindowActive(window)) return {};
    QStringList reached;
    // The cap of 20 presses ends the loop when `last` is never reached, for example when the focus
    // cycles through a few widgets forever.
    for (int i = 0; i < 20 && !reached.contains(last); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    return reached;
}

// Newer first, then one a day older; restoreKeys relies on one Down press from the first row
// landing on "/backups/older.db".
std::vector<store::Backup> twoBackups() {
    const QDateTime now = QDateTime::currentDateTime();
    return {{QStringLiteral("/backups/newer.db"), now, 2048}, {QStringLiteral("/backups/older.db"), now.addDays(-1), 1024}};
}

}  // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

private slots:
    // QtTest calls init before each function and each data row, so no state from one row reaches
    // the next.
    void init() { app = std::make_unique<AppFixture>(); }
    void cleanup() { app.reset(); }

    // Enter applies wherever the focus is but on another button; Escape
    // leaves as the close box does, writing nothing.
    void settingsKeys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("applied");
        QTest::newRow("Enter at the first focus") << QString() << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter on a check box") << "ctray" << int(Qt::Key_Enter) << true;
        QTest::newRow("Enter in a number field") << "clipboardSeconds" << int(Qt::Key_Return) << true;
        QTest::newRow("Escape at the first focus") << QString() << int(Qt::Key_Escape) << false;
        QTest::newRow("Escape in a number field") << "backupsKept" << int(Qt::Key_Escape) << false;
    }
    void settingsKeys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, applied);
        SettingsWindow* settings = app->settingsWindow();
        settings->show();
        press(settings, focus, Qt::Key(key));
        // Both Enter and Escape must close the window; only the settings file tells them apart.
        QVERIFY(!settings->isVisible());
        // A file at settingsPath after the key means the settings were applied, since each row
        // starts from a fresh fixture.
        QCOMPARE(QFile::exists(app::settingsPath()), applied);
    }

    void settingsFirstFocusAndTab() {
        SettingsWindow* settings = app->settingsWindow();
        settings->show();
        // The window's first focus lands on "startup", before any Tab press.
        QCOMPARE(settings->focusWidget(), child<QWidget>(settings, QStringLiteral("startup")));
        const QStringList reached = tabUntil(settings, QStringLiteral("Button1"));
        for (const char* name : {"ctray", "BitBtn2", "BitBtn1", "restoreBackup", "Button1"})
            QVERIFY2(reached.contains(QString::fromLatin1(name)), qPrintable(reached.join(u',')));
        // Besides being reachable, BitBtn2 must come before BitBtn1 in the Tab order.
        QVERIFY(reached.indexOf(QStringLiteral("BitBtn2")) < reached.indexOf(QStringLiteral("BitBtn1")));
    }

    // Enter fades the window out as "OK" does; Escape closes it at once.
    void aboutKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("fading");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void aboutKeys() {
        QFETCH(int, key);
        QFETCH(bool, fading);
        AboutWindow* about = app->aboutWindow();
        about->show();
        press(about, QString(), Qt::Key(key));
        // An active "blend" timer means the fade has begun; while it runs the window is still
        // visible.
        QCOMPARE(child<QTimer>(about, QStringLiteral("blend"))->isActive(), fading);
        QCOMPARE(about->isVisible(), fading);
        // Either way the window must be gone within five seconds, so a started fade has to finish.
        QVERIFY(QTest::qWaitFor([about] { return !about->isVisible(); }, 5000));
    }

    // Every link can be reached with Tab and opened with Enter.
    void aboutLinksAreReachable() {
        AboutWindow* about = app->aboutWindow();
        about->show();
        const QStringList links{"lsite", "imgyoutube", "Image1", "Image2", "Image3", "Image4"};
        const QStringList reached = tabUntil(about, QStringLiteral("SpeedButton2"));
        for (const QString& link : links) QVERIFY2(reached.contains(link), qPrintable(reached.join(u',')));
        // Drains the addresses recorded earlier so the count below covers only these presses.
        ui::testing::takeOpenedAddresses();
        for (const QString& link : links) press(about, link, Qt::Key_Return);
        // Six links pressed must give six opened addresses, one per Enter.
        QCOMPARE(ui::testing::takeOpenedAddresses().size(), links.size());
        QVERIFY(about->isVisible());  // a link does not stand for "OK"
    }

    // The list has the focus; Enter restores the selected backup, Escape
    // and the close box restore nothing.
    void restoreKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("chosen");  // empty: nothing
        QTest::newRow("Enter") << int(Qt::Key_Return) << QStringLiteral("/backups/older.db");
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << QStringLiteral("/backups/older.db");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << QString();
    }
    void restoreKeys() {
        QFETCH(int, key);
        QFETCH(QString, chosen);
        RestoreBackupDialog chooser;
        QString firstFocus;
        // choose runs its own loop and does not return until the dialog closes, so the keys are
        // queued on a zero-delay timer owned by the dialog; the reference captures stay valid
        // because chooser and firstFocus outlive that call.
        QTimer::singleShot(0, &chooser, [&chooser, &firstFocus, key] {
            const auto leave = qScopeGuard([&chooser] { chooser.hide(); });  // a missed key must not hang the test
            QVERIFY(QTest::qWaitForWindowActive(&chooser));
            firstFocus = QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the older one
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        });
        const std::optional<store::Backup> picked = chooser.choose(twoBackups());
        // No pick maps to an empty string, which is what the Escape row expects.
        QCOMPARE(picked ? picked->path : QString(), chosen);
        // Checked only after choose returns, because firstFocus is filled inside the timer.
        QCOMPARE(firstFocus, QStringLiteral("backupList"));
    }

    void restoreTabReachesItsButtons() {
        RestoreBackupDialog chooser;
        QTimer::singleShot(0, &chooser, [&chooser] {
            const auto leave = qScopeGuard([&chooser] { chooser.hide(); });
            // Tab stops at restoreButton, so cancelButton must come earlier in the order to be
            // counted.
            const QStringList reached = tabUntil(&chooser, QStringLiteral("restoreButton"));
            QVERIFY2(reached.contains(QStringLiteral("cancelButton")), qPrintable(reached.join(u',')));
            QVERIFY2(reached.contains(QStringLiteral("restoreButton")), qPrintable(reached.join(u',')));
        });
        // The guard hides the dialog without pressing either button, and that must yield no
        // backup.
        QVERIFY(!chooser.choose(twoBackups()));
    }

    void categoriesManagerClosesOnEscape() {
        UnreachableCategoriesWindow* categories = app->categoriesWindow();
        categories->show();
        // Escape is pressed at the first focus, with no widget chosen.
        press(categories, QString(), Qt::Key_Escape);
        QVERIFY(!categories->isVisible());
    }
};

KEYFOLD_TEST_MAIN(WindowKeysTest)
#include "WindowKeysTest.moc"
