#include "app/AutoStart.h"
#include "app/Settings.h"
#include "app/TFrmMain.h"
#include "app/TFrmSet.h"
#include "store/DatabasePath.h"
#include "support/core/FileModes.h"
#include "support/gui/AppFixture.h"
#include "ui/Process.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
QString autoStartEntry(const AppFixture& app) {
    return app.folder() + QStringLiteral("config/autostart/Korvane Keyfold.desktop");
}

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

private slots:
    void init() { app = std::make_unique<AppFixture>(); }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    void applyWritesTheAutostartEntryAndTraySetting() {
        TFrmSet* settings = forms().settings;
        settings->show();
        QVERIFY(!settings->startup->isChecked());
        settings->startup->setChecked(true);
        settings->ctray->setChecked(false);
        settings->Button1->click();

        QVERIFY(!settings->isVisible());
        const QString entry = readAll(autoStartEntry(*app));
        QVERIFY2(entry.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationFilePath() +
                                QStringLiteral("\" /hidden\n")),
                 qPrintable(entry));
        QCOMPARE(app::readTraySetting(), QStringLiteral("0"));
        QSettings ini(app->folder() + QStringLiteral("config.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("system/tray")).toString(), QStringLiteral("0"));

        settings->show();  // mirrors the entry each time it is shown
        QVERIFY(settings->startup->isChecked());
    }

#ifdef Q_OS_UNIX
    void theSettingsFileIsForItsOwnerOnlyUnlessItExisted() {
        const store::test::UsualUmask umask;
        const QString ini = app->folder() + QStringLiteral("config.ini");
        TFrmSet* settings = forms().settings;
        settings->show();
        settings->Button1->click();
        QCOMPARE(store::test::fileMode(ini), QStringLiteral("0600"));

        QVERIFY(store::test::setFileMode(ini, 0644));
        settings->show();
        settings->ctray->setChecked(false);
        settings->Button1->click();
        QCOMPARE(app::readTraySetting(), QStringLiteral("0"));
        QCOMPARE(store::test::fileMode(ini), QStringLiteral("0644"));
    }
#endif

    void applyUncheckedRemovesTheEntryEvenWhenMissing() {
        TFrmSet* settings = forms().settings;
        settings->show();
        settings->Button1->click();  // never there: no error
        QVERIFY(!QFile::exists(autoStartEntry(*app)));
        QCOMPARE(app::readTraySetting(), QStringLiteral("1"));

        app::setAutoStart(app::autoStartName, QStringLiteral("/opt/with \"quote\"/keyfold"));
        QVERIFY(app::isAutoStart(app::autoStartName));
        QVERIFY(readAll(autoStartEntry(*app)).contains(QStringLiteral("Exec=\"/opt/with \\\"quote\\\"/keyfold\" /hidden")));
        settings->show();
        QVERIFY(settings->startup->isChecked());
        settings->startup->setChecked(false);
        settings->Button1->click();
        QVERIFY(!app::isAutoStart(app::autoStartName));
    }

    // An installed copy keeps config.ini in the per-user configuration
    // folder, apart from kfd.db.
    void traySettingGoesToTheConfigurationFolder() {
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
        TFrmSet* settings = forms().settings;
        settings->show();
        settings->ctray->setChecked(false);
        settings->close();
        QVERIFY(!QFile::exists(app->folder() + QStringLiteral("config.ini")));

        forms().main->close();  // not to the tray any more: the program ends
        QCOMPARE(ui::testing::endRequests(), 1);
    }
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
