/*
 * Tests the settings window and the config.ini it writes: the autostart entry under the fixture's
 * config folder, the tray setting, the file's mode, the "guard" section of protection settings,
 * and the window's layout. Each test gets a fresh AppFixture in init, and cleanup drops it. Apply
 * is a click on "Button1", and showing the window reads the stored state again. Results are read
 * back through the app functions, through QSettings and through the raw file, so the window's
 * state and the stored state are checked apart.
 */
#include "accounts/SignInWindow.h"
#include "app/AutoStart.h"
#include "app/InactivityLock.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/SettingsWindow.h"
#include "app/VaultGuards.h"
#include "clipboard/ClipboardGuard.h"
#include "store/DatabasePath.h"
#include "support/app/AppFixture.h"
#include "support/core/FileModes.h"
#include "support/core/TestRegistry.h"
#include "support/gui/FontScope.h"
#include "support/gui/Widgets.h"
#include "ui/Process.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// The entry lives under the fixture's own folder, so these tests write no autostart entry outside
// it.
QString autoStartEntry(const AppFixture& app) {
    return app.folder() + QStringLiteral("config/autostart/Korvane Keyfold.desktop");
}

QCheckBox* checkBox(const QWidget* settings, const char* name) {
    return child<QCheckBox>(settings, QString::fromLatin1(name));
}

QPushButton* button(const QWidget* settings, const char* name) {
    return child<QPushButton>(settings, QString::fromLatin1(name));
}

// Apply writes every setting and hides the window, as applyWritesTheAutostartEntryAndTraySetting
// checks.
void apply(const QWidget* settings) { button(settings, "Button1")->click(); }

QString readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty string, so a missing entry fails the contains
    // checks instead of erroring.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

private slots:
    void init() { app = std::make_unique<AppFixture>(); }
    void cleanup() { app.reset(); }

    void applyWritesTheAutostartEntryAndTraySetting() {
        SettingsWindow* settings = app->settingsWindow();
        settings->show();
        // The startup box starts unchecked because the fixture has no entry yet.
        QVERIFY(!checkBox(settings, "startup")->isChecked());
        checkBox(settings, "startup")->setChecked(true);
        checkBox(settings, "ctray")->setChecked(false);
        apply(settings);

        QVERIFY(!settings->isVisible());
        const QString entry = readAll(autoStartEntry(*app));
        // The Exec line puts the program path in double quotes and passes /hidden, ending with a
        // newline.
        QVERIFY2(entry.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationFilePath() +
                                QStringLiteral("\" /hidden\n")),
                 qPrintable(entry));
        // Unchecking close-to-tray stores "0", seen both through readTraySetting and straight from
        // config.ini under system/tray.
        QCOMPARE(app::readTraySetting(), QStringLiteral("0"));
        QSettings ini(app->folder() + QStringLiteral("config.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("system/tray")).toString(), QStringLiteral("0"));

        settings->show();  // mirrors the entry each time it is shown
        QVERIFY(checkBox(settings, "startup")->isChecked());
    }

#ifdef Q_OS_UNIX
    void theSettingsFileIsForItsOwnerOnlyUnlessItExisted() {
        // A common umask is set for this test, so the mode comes from the code and not from the
        // caller's environment: the first Apply creates the file as 0600.
        const store::test::UsualUmask umask;
        const QString ini = app->folder() + QStringLiteral("config.ini");
        SettingsWindow* settings = app->settingsWindow();
        settings->show();
        apply(settings);
        QCOMPARE(store::test::fileMode(ini), QStringLiteral("0600"));

        // Once the file already exists as 0644, a later Apply still writes the tray value but
        // keeps that mode.
        QVERIFY(store::test::setFileMode(ini, 0644));
        settings->show();
        checkBox(settings, "ctray")->setChecked(false);
        apply(settings);
        QCOMPARE(app::readTraySetting(), QStringLiteral("0"));
        QCOMPARE(store::test::fileMode(ini), QStringLiteral("0644"));
    }
#endif

    void applyUncheckedRemovesTheEntryEvenWhenMissing() {
        SettingsWindow* settings = app->settingsWindow();
        settings->show();
        apply(settings);  // never there: no error
        QVERIFY(!QFile::exists(autoStartEntry(*app)));
        // With nothing changed, close-to-tray stays checked and is stored as "1".
        QCOMPARE(app::readTraySetting(), QStringLiteral("1"));

        // A path with spaces and quotes is written with each inner quote escaped by a backslash
        // and the whole path in quotes.
        app::setAutoStart(app::autoStartName, QStringLiteral("/opt/with \"quote\"/keyfold"));
        QVERIFY(app::isAutoStart(app::autoStartName));
        QVERIFY(readAll(autoStartEntry(*app)).contains(QStringLiteral("Exec=\"/opt/with \\\"quote\\\"/keyfold\" /hidden")));
        settings->show();
        // The window mirrors the entry when shown, so the box is checked before it is unchecked
        // and applied.
        QVERIFY(checkBox(settings, "startup")->isChecked());
        checkBox(settings, "startup")->setChecked(false);
        apply(settings);
        QVERIFY(!app::isAutoStart(app::autoStartName));
    }

    // The sign-in window reads the tray setting each time it shows.
    void traySettingZeroUnchecksCloseToTray_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("checked");
        // Only exactly "0" unchecks the box; "yes", a missing file and garbled bytes all leave it
        // checked.
        QTest::newRow("zero") << QByteArray("[system]\ntray=0\n") << false;
        QTest::newRow("one") << QByteArray("[system]\ntray=1\n") << true;
        QTest::newRow("other") << QByteArray("[system]\ntray=yes\n") << true;
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("garbled") << QByteArray("\x01\xff[sys\ntray\n==0\x00") << true;
    }
    void traySettingZeroUnchecksCloseToTray() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, checked);
        // An empty row means no config.ini is written at all.
        if (!ini.isEmpty()) {
            QFile file(app->folder() + QStringLiteral("config.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        app->signInWindow()->show();
        // The box is read from the settings window after the sign-in window has shown.
        QCOMPARE(child<QCheckBox>(app->settingsWindow(), QStringLiteral("ctray"))->isChecked(), checked);
    }

    // An installed copy keeps config.ini in the per-user configuration
    // folder, apart from kfd.db.
    void traySettingGoesToTheConfigurationFolder() {
        // The data folder and a separate configuration folder are set: the tray setting lands only
        // in the configuration folder, and the database path stays in the data folder.
        QTemporaryDir config;
        store::setDataFolders(app->folder(), config.path());
        app::writeTraySetting(false);
        QCOMPARE(app::readTraySetting(), QStringLiteral("0"));
        QVERIFY(QFile::exists(config.filePath(QStringLiteral("config.ini"))));
        QVERIFY(!QFile::exists(app->folder() + QStringLiteral("config.ini")));
        QCOMPARE(store::databasePath(), app->folder() + QStringLiteral("kfd.db"));
    }

    void closingWithoutApplyKeepsTheCheckBoxInForce() {
        app->createProfile(QStringLiteral("erin"), QStringLiteral("pw"));
        SettingsWindow* settings = app->settingsWindow();
        settings->show();
        checkBox(settings, "ctray")->setChecked(false);
        settings->close();
        // Closing without Apply writes no config.ini, yet the unchecked box still takes effect
        // below.
        QVERIFY(!QFile::exists(app->folder() + QStringLiteral("config.ini")));

        app->mainWindow()->close();  // not to the tray any more: the program ends
        QCOMPARE(ui::testing::endRequests(), 1);
    }

    // The protection settings live in config.ini's "guard" section; values
    // out of range read as their defaults; Apply puts them into force.
    void protectionSettingsAreStoredAndTakeEffect() {
        {
            // The block scope destroys the QSettings, writing the file before the window reads it.
            QSettings ini(app->folder() + QStringLiteral("config.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("guard/clipboard_seconds"), QStringLiteral("30"));
            ini.setValue(QStringLiteral("guard/inactivity_minutes"), QStringLiteral("0"));
            ini.setValue(QStringLiteral("guard/backups_kept"), QStringLiteral("500"));
        }
        SettingsWindow* settings = app->settingsWindow();
        settings->show();
        auto* clipboard = settings->findChild<QSpinBox*>(QStringLiteral("clipboardSeconds"));
        auto* inactivity = settings->findChild<QSpinBox*>(QStringLiteral("inactivityMinutes"));
        auto* backups = settings->findChild<QSpinBox*>(QStringLiteral("backupsKept"));
        QVERIFY(clipboard && inactivity && backups);
        QCOMPARE(clipboard->value(), 30);
        // Zero minutes shows as "Never", and 500 backups reads as the default of 10.
        QCOMPARE(inactivity->text(), QStringLiteral("Never"));
        QCOMPARE(backups->value(), 10);
        QList<QWidget*> labelled;
        // Each spin box must be some label's buddy, so every field has a label tied to it.
        for (const QLabel* label : settings->findChildren<QLabel*>()) labelled << label->buddy();
        for (QSpinBox* box : {clipboard, inactivity, backups}) QVERIFY(labelled.contains(box));

        clipboard->setValue(2);
        inactivity->setValue(15);
        backups->setValue(4);
        apply(settings);
        QSettings ini(app->folder() + QStringLiteral("config.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("guard/clipboard_seconds")).toString(), QStringLiteral("2"));
        QCOMPARE(ini.value(QStringLiteral("guard/inactivity_minutes")).toString(), QStringLiteral("15"));
        QCOMPARE(ini.value(QStringLiteral("guard/backups_kept")).toString(), QStringLiteral("4"));
        QCOMPARE(ini.value(QStringLiteral("system/tray")).toString(), QStringLiteral("1"));
        // Apply puts the values into force at once: 2 seconds becomes a 2000 ms clipboard delay
        // and 15 minutes a 900000 ms inactivity timeout.
        QCOMPARE(clipboard::ClipboardGuard::instance().delay(), std::chrono::milliseconds(2000));
        const auto* guards = child<app::VaultGuards>(app->mainWindow(), QStringLiteral("vaultGuards"));
        QCOMPARE(guards->inactivityLock()->timeout(), std::chrono::milliseconds(15 * 60000));
    }

    // The described controls keep their places; the window grows by the
    // group, and no label, field or button in it is cut short, in the
    // program's own face and in the platform's.
    void theWindowGrowsToFitTheProtectionGroup_data() {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("program's face") << 11;
        QTest::newRow("platform's face") << 0;
    }
    void theWindowGrowsToFitTheProtectionGroup() {
        QFETCH(int, pixelSize);
        // A pixel size of 0 runs the same checks in the platform's font.
        const FontScope face(pixelSize);
        SettingsWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The described controls keep fixed rectangles whatever the font; only their widths are
        // also checked against their size hints.
        QCOMPARE(checkBox(&window, "startup")->geometry(), QRect(8, 8, 265, 17));
        for (const char* name : {"startup", "ctray"})
            QVERIFY2(checkBox(&window, name)->width() >= checkBox(&window, name)->sizeHint().width(), name);
        QCOMPARE(button(&window, "BitBtn2")->geometry(), QRect(7, 66, 135, 32));
        QCOMPARE(button(&window, "BitBtn1")->geometry(), QRect(146, 66, 135, 32));
        auto* group = window.findChild<QGroupBox*>(QStringLiteral("guardSettings"));
        QVERIFY(group);
        // The group sits below the buttons and inside the window, and the bottom bar lies below
        // the group and reaches the window's last row.
        QVERIFY(group->y() > button(&window, "BitBtn1")->geometry().bottom());
        QVERIFY(window.rect().contains(group->geometry()));
        const QRect bottomBar = button(&window, "Button1")->parentWidget()->geometry();
        QVERIFY(bottomBar.top() > group->geometry().bottom());
        QCOMPARE(bottomBar.bottom(), window.height() - 1);
        const QList<QWidget*> inside = group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(inside.size(), 7);  // three labels, three fields, one button
        for (const QWidget* widget : inside) {
            // The failure message names the widget by its object name plus any text property.
            const QString name = widget->objectName() + widget->property("text").toString();
            QVERIFY2(group->contentsRect().contains(widget->geometry()), qPrintable(name));
            QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(name));
            // Each child must lie inside the group's contents, be no narrower than its size hint
            // and no shorter than its minimum size hint.
            QVERIFY2(widget->height() >= widget->minimumSizeHint().height(), qPrintable(name));
        }
    }
};

KEYFOLD_TEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
