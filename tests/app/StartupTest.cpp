#include "accounts/TFrmAccount.h"
#include "accounts/TFrmChangePwd.h"
#include "accounts/TFrmDelete.h"
#include "accounts/TFrmLogin.h"
#include "accounts/TFrmNewProfile.h"
#include "app/Startup.h"
#include "app/TFrmAbout.h"
#include "app/TFrmCat.h"
#include "app/TFrmMain.h"
#include "app/TFrmSet.h"
#include "credentials/TFrmAddPwd.h"
#include "credentials/TFrmDesc.h"
#include "credentials/TFrmShowDesc.h"
#include "tree/TFrmAddFolder.h"
#include "support/gui/AppFixture.h"

#include <QApplication>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        runtimeDir_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", runtimeDir_->path().toLocal8Bit());
    }

    void thirteenWindowsCreatedHiddenSignInFirst() {
        AppFixture app;
        const Forms& f = forms();
        const QList<QWidget*> windows{f.login, f.main, f.settings, f.categories, f.newProfile,
                                      f.addPwd, f.addFolder,
                                      f.desc, f.showDesc,
                                      f.account, f.deleteConfirm,
                                      f.about, f.changePwd};
        for (QWidget* window : windows) {
            QVERIFY(window);
            QVERIFY(!window->isVisible());
        }
        QCOMPARE(f.login->windowTitle(), QStringLiteral("Login - Korvane Keyfold"));
        QCOMPARE(f.main->windowTitle(), QStringLiteral("Korvane Keyfold 1.0 - By korvane.example"));
        QCOMPARE(f.main->getCypKey(), QString());
    }

    void aSecondLockIsRefusedAndAStaleOneRecovered() {
        auto first = app::acquireSingleInstance();
        QVERIFY(first);
        QVERIFY(!app::acquireSingleInstance());
        first.reset();
        QVERIFY(app::acquireSingleInstance());
    }

    void aSecondInstanceSaysSoAndLeavesTheDatabaseAlone() {
        auto held = app::acquireSingleInstance();
        QVERIFY(held);
        QTemporaryDir exeDir;
        const QString exe = exeDir.filePath(QStringLiteral("keyfold"));
        QVERIFY(QFile::copy(QStringLiteral(KEYFOLD_EXECUTABLE), exe));

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KEYFOLD_ANSWER_BOXES"), QStringLiteral("1"));
        second.setProcessEnvironment(env);
        second.start(exe, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const QString said = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("Already in memory|Korvane Keyfold is already active in your system, "
                                              "check your system tray (next to the windows clock) !")),
                 qPrintable(said));
        QVERIFY(!QFile::exists(exeDir.filePath(QStringLiteral("kfd.db"))));
    }

private:
    std::unique_ptr<QTemporaryDir> runtimeDir_;
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
