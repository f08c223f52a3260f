#include "accounts/TFrmLogin.h"
#include "app/TFrmMain.h"
#include "app/TFrmSet.h"
#include "store/Session.h"
#include "support/gui/AppFixture.h"
#include "support/gui/Widgets.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QAction>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {
QList<int> buttonLefts(const TFrmMain* main) {
    QList<int> lefts;
    for (const QWidget* button : {static_cast<QWidget*>(main->btnupdate), static_cast<QWidget*>(main->spabout),
                                  static_cast<QWidget*>(main->btnlogoff), static_cast<QWidget*>(main->spset)})
        if (!button->isHidden()) lefts << button->x();
    return lefts;
}
}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;
    TFrmMain* main = nullptr;

    void signInKeepingSession(bool keep) {
        child<QCheckBox>(forms().login, "session")->setChecked(keep);
        app->createProfile(QStringLiteral("alice"), QStringLiteral("pw"));
        QVERIFY(main->isVisible());
    }

private slots:
    void init() {
        app = std::make_unique<AppFixture>();
        main = forms().main;
        TFrmMain::overrideTrayAvailability(true);
    }
    void cleanup() {
        TFrmMain::overrideTrayAvailability(std::nullopt);
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    void layoutAtDesignSize_data() {
        QTest::addColumn<bool>("keepSession");
        QTest::addColumn<QList<int>>("lefts");
        QTest::newRow("logoff shown") << true << QList<int>{113, 222, 331, 440};
        QTest::newRow("logoff hidden") << false << QList<int>{222, 331, 440};
    }
    void layoutAtDesignSize() {
        QFETCH(bool, keepSession);
        QFETCH(QList<int>, lefts);
        signInKeepingSession(keepSession);
        main->resize(549, 371);
        QCOMPARE(buttonLefts(main), lefts);
        QCOMPARE(main->pbackground->geometry(), QRect(4, 4, 541, 322));
        QCOMPARE(main->Logoff1->isVisible(), keepSession);
    }

    void closingToTrayEndsAnUnkeptSession() {
        signInKeepingSession(false);
        QSignalSpy balloons(main, &TFrmMain::balloonRequested);
        main->close();
        QCOMPARE(balloons.size(), 1);
        QCOMPARE(balloons.first().at(0).toString(), QStringLiteral("Korvane Keyfold."));
        QCOMPARE(balloons.first().at(1).toString(),
                 QStringLiteral("Now running in background. Right click on icon for more options."));
        QVERIFY(!main->isVisible());
        QVERIFY(!store::Session::instance().isOpen());
        QCOMPARE(ui::testing::endRequests(), 0);

        main->TrayClick();
        QVERIFY(forms().login->isVisible());
        QVERIFY(!main->isVisible());
    }

    void closingToTrayKeepsAKeptSession() {
        signInKeepingSession(true);
        main->showList();
        main->close();
        QVERIFY(!main->isVisible());
        QVERIFY(store::Session::instance().isOpen());

        main->Restore1->trigger();
        QVERIFY(main->isVisible());
        QVERIFY(!main->lstpwd->isVisible());  // shown again: the list is hidden
    }

    void restoringAVisibleWindowOnlyRaisesIt() {
        signInKeepingSession(true);
        main->showList();
        main->TrayDblClick();
        QVERIFY(main->lstpwd->isVisible());
    }

    void withoutNotificationAreaClosingShowsSignIn() {
        TFrmMain::overrideTrayAvailability(false);
        signInKeepingSession(true);
        main->close();
        QVERIFY(!main->isVisible());
        QVERIFY(forms().login->isVisible());
        QVERIFY(store::Session::instance().isOpen());
    }

    void closingWithoutTraySettingEndsTheProcess() {
        signInKeepingSession(false);
        forms().settings->ctray->setChecked(false);
        main->close();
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
        forms().settings->ctray->setChecked(false);
        ui::testing::queueAnswer(answer);
        main->Close1->trigger();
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
        main->btnlogoff->click();
        QVERIFY(main->isVisible());
        QVERIFY(store::Session::instance().isOpen());
        QCOMPARE(ui::testing::takeShown().first().text,
                 QStringLiteral("This action will disconnect the user : alice from the database, are you sure ?"));

        ui::testing::queueAnswer(ui::Answer::Yes);
        main->Logoff1->trigger();
        QVERIFY(!main->isVisible());
        QVERIFY(!forms().login->isVisible());  // only the icon is left
        QVERIFY(!store::Session::instance().isOpen());
        QCOMPARE(main->treecat->topLevelItemCount(), 0);
        ui::testing::takeShown();

        main->TrayClick();
        QVERIFY(forms().login->isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
