// The sign-in, new-profile and account windows used from the keyboard alone,
// and their captions set clear of the fields they name.
#include "accounts/PasswordChangeWorker.h"
#include "accounts/AccountWindow.h"
#include "accounts/SignInWindow.h"
#include "accounts/NewProfileWindow.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "ui/GlowLabel.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <QToolButton>

namespace {
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("pw");

void type(QWidget* window, const char* field, const QString& text) {
    child<QLineEdit>(window, QString::fromLatin1(field))->setText(text);
}

// What a person sees after a key: the windows on screen, a request to end
// the program, the titles of the boxes shown.
QStringList seen() {
    QStringList state;
    const QList<std::pair<const char*, QWidget*>> windows{{"sign-in", forms().login},
                                                          {"new profile", forms().newProfile},
                                                          {"main", forms().main},
                                                          {"account", forms().account},
                                                          {"settings", forms().settings}};
    for (const auto& [name, window] : windows)
        if (window->isVisible()) state << QString::fromLatin1(name);
    if (ui::testing::endRequests() > 0) state << QStringLiteral("ended");
    for (const auto& box : ui::testing::takeShown()) state << QStringLiteral("box: ") + box.title;
    return state;
}
}  // namespace

class AccountWindowsKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    // Shows the window named in the tables below, its fields filled so that
    // its main button would succeed.
    QWidget* openFilled(const QString& window) {
        if (window == QLatin1String("sign-in")) {
            app->createProfile(kUser, kPassword);
            forms().main->hide();  // ends that session: "session" is unchecked
            forms().login->show();
            type(forms().login, "edtuser", kUser);
            type(forms().login, "edtpwd", kPassword);
            return forms().login;
        }
        if (window == QLatin1String("new profile")) {
            forms().newProfile->show();
            type(forms().newProfile, "edtuser", kUser);
            type(forms().newProfile, "edtpwd1", kPassword);
            type(forms().newProfile, "edtpwd2", kPassword);
            return forms().newProfile;
        }
        app->createProfile(kUser, kPassword);
        child<QToolButton>(forms().main, QStringLiteral("spset"))->click();
        type(forms().account, "edtpwd", kPassword);
        type(forms().account, "edtpwd1", QStringLiteral("new"));
        type(forms().account, "edtpwd2", QStringLiteral("new"));
        return forms().account;
    }

private slots:
    void init() {
        PasswordChangePauses::set(PasswordChangePauses::none());
        app = std::make_unique<AppFixture>();
    }
    void cleanup() {
        PasswordChangeWorker::waitForChange();
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    // Enter does what the main button does, or what the focused button or
    // link does; Escape what the cancel button or the close box does.
    void keysDoWhatTheirButtonsDo_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("after");
        const QStringList signedIn{"main"};
        QTest::newRow("sign-in: Enter in the user name") << "sign-in" << "edtuser" << int(Qt::Key_Return) << signedIn;
        QTest::newRow("sign-in: keypad Enter in the password")
            << "sign-in" << "edtpwd" << int(Qt::Key_Enter) << signedIn;
        QTest::newRow("sign-in: Enter on the check box") << "sign-in" << "session" << int(Qt::Key_Return) << signedIn;
        QTest::newRow("sign-in: Enter on the link") << "sign-in" << "createacc" << int(Qt::Key_Return)
                                                    << QStringList{"new profile"};
        QTest::newRow("sign-in: Space on the link") << "sign-in" << "createacc" << int(Qt::Key_Space)
                                                    << QStringList{"new profile"};
        QTest::newRow("sign-in: Enter on Settings") << "sign-in" << "spconf" << int(Qt::Key_Return)
                                                    << QStringList{"sign-in", "settings"};
        // "Cancel" and the close box both end the program.
        QTest::newRow("sign-in: Escape") << "sign-in" << "edtpwd" << int(Qt::Key_Escape)
                                         << QStringList{"sign-in", "ended"};
        QTest::newRow("new profile: Enter in the repetition") << "new profile" << "edtpwd2" << int(Qt::Key_Return)
                                                              << signedIn;
        QTest::newRow("new profile: Escape") << "new profile" << "edtuser" << int(Qt::Key_Escape)
                                             << QStringList{"sign-in"};
        QTest::newRow("new profile: Enter on Cancel") << "new profile" << "spcancel" << int(Qt::Key_Return)
                                                      << QStringList{"sign-in"};
        QTest::newRow("account: Enter in the repetition") << "account" << "edtpwd2" << int(Qt::Key_Return)
                                                          << QStringList{"main", "box: Success"};
        // It has no cancel button: Escape closes it as its close box does.
        QTest::newRow("account: Escape") << "account" << "edtpwd" << int(Qt::Key_Escape) << signedIn;
        QTest::newRow("account: Enter on Go to login process")
            << "account" << "SpeedButton1" << int(Qt::Key_Return) << QStringList{"sign-in"};
    }
    void keysDoWhatTheirButtonsDo() {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QStringList, after);
        QWidget* shown = openFilled(window);
        QWidget* target = child<QWidget>(shown, focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        PasswordChangeWorker::waitForChange();
        QCOMPARE(seen(), after);
    }

    // The first focus is the first field a person fills; Tab then visits
    // every field, box, link and button once, in reading order.
    void tabVisitsEveryControlInOrder_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("sign-in") << "sign-in"
                                 << QStringList{"edtuser", "edtpwd", "session", "createacc", "spconf", "spcancel",
                                                "splog", "edtuser"};
        QTest::newRow("new profile") << "new profile"
                                     << QStringList{"edtuser", "edtpwd1", "edtpwd2", "spcancel", "spadd", "edtuser"};
        QTest::newRow("account") << "account"
                                 << QStringList{"edtpwd", "edtpwd1", "edtpwd2", "splog", "SpeedButton1",
                                                "SpeedButton2", "edtpwd"};
    }
    void tabVisitsEveryControlInOrder() {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        QWidget* shown = openFilled(window);
        QStringList visited;
        for (int n = 0; n < order.size(); ++n) {
            QWidget* focused = shown->focusWidget();
            QVERIFY2(focused, qPrintable(visited.join(u',')));
            visited << focused->objectName();
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(visited, order);
    }

    // Each caption sits level with its field and ends clear of it, however
    // wide the platform's font draws it.
    void captionsStandClearOfTheirFields_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("captions");
        QTest::newRow("sign-in") << "sign-in" << 2;
        QTest::newRow("new profile") << "new profile" << 3;
        QTest::newRow("account") << "account" << 3;
    }
    void captionsStandClearOfTheirFields() {
        QFETCH(QString, window);
        QFETCH(int, captions);
        QWidget* shown = openFilled(window);
        int checked = 0;
        for (const QLabel* label : shown->findChildren<QLabel*>()) {
            const QWidget* field = label->buddy();
            if (!field) continue;
            ++checked;
            const int textLeft = qobject_cast<const ui::GlowLabel*>(label) ? ui::GlowLabel::GlowMargin : 0;
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text().trimmed());
            const QRect caption = label->geometry();
            const QString where = label->text() + QStringLiteral(" beside ") + field->objectName();
            QVERIFY2(caption.x() + textLeft >= 8, qPrintable(where));
            QVERIFY2(caption.width() >= textLeft + textWidth, qPrintable(where));  // unclipped
            QVERIFY2(caption.x() + textLeft + textWidth + 4 <= field->x(), qPrintable(where));
            QVERIFY2(qAbs(caption.center().y() - field->geometry().center().y()) <= 2, qPrintable(where));
        }
        QCOMPARE(checked, captions);
    }

    // The check box's caption is whole, and the window holds the box and
    // every bar button, whatever the font.
    void keepSessionCaptionIsWhole() {
        SignInWindow* login = forms().login;
        login->show();
        auto* box = child<QCheckBox>(login, "session");
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(QString::number(box->sizeHint().width())));
        QVERIFY(login->rect().contains(box->geometry()));
        for (const char* name : {"spconf", "spcancel", "splog"}) {
            auto* button = child<QWidget>(login, QString::fromLatin1(name));
            QVERIFY2(login->rect().contains(QRect(button->mapTo(login, QPoint()), button->size())), name);
        }
    }
};

KEYFOLD_TEST_MAIN(AccountWindowsKeysTest)
#include "AccountWindowsKeysTest.moc"
