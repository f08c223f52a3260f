// The sign-in, new-profile and account windows used from the keyboard alone,
// and their captions set clear of the fields they name.
#include "AccountFixture.h"

#include "accounts/NewProfileWindow.h"
#include "accounts/SignInWindow.h"
#include "support/core/TestRegistry.h"
#include "support/gui/WindowTestScope.h"
#include "ui/GlowLabel.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
// The account every row signs in with or creates; openFilled types these values so that each
// window's main button would succeed.
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("pw");

// The widget that child returns is used without a null check, so a renamed field fails here rather
// than at a later comparison.
void type(QWidget* window, const char* field, const QString& text) {
    child<QLineEdit>(window, QString::fromLatin1(field))->setText(text);
}
}  // namespace

// Each row opens one window through openFilled, acts on it with keys, and compares seen() with the
// row's expected list. cleanup then drops every window, so the next row starts with nothing open.
class AccountWindowsKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowTestScope> scope;
    // Set only for the account window; seen() treats it as absent while it is null, which is the
    // case in the sign-in and new-profile rows.
    std::unique_ptr<AccountFixture> signedIn;
    // login and profile are created together for both the sign-in and the new-profile rows. That
    // way seen() can report either window as visible after a hand-over between them.
    std::unique_ptr<SignInWindow> login;
    std::unique_ptr<NewProfileWindow> profile;
    // Filled by the connections made in openFilled and emptied by each call to seen(), so a row
    // reports only what its own key caused.
    QStringList said;

    // Shows the window named in the tables below, its fields filled so that
    // its main button would succeed; what the windows then say is recorded.
    QWidget* openFilled(const QString& window) {
        // The account window comes from the fixture, so no WindowTestScope or sign-in windows are
        // made for it, and login and profile stay null.
        if (window == QLatin1String("account")) {
            signedIn = std::make_unique<AccountFixture>(kUser, kPassword);
            AccountWindow* account = &signedIn->accountWindow;
            connect(account, &AccountWindow::passwordChangeRequested, this, [this] { said << "change requested"; });
            connect(account, &AccountWindow::signInRequested, this, [this] { said << "sign-in requested"; });
            signedIn->openAccountWindow();
            // The current password matches the account's and both new fields agree, so OK would
            // start a change.
            type(account, "edtpwd", kPassword);
            type(account, "edtpwd1", QStringLiteral("new"));
            type(account, "edtpwd2", QStringLiteral("new"));
            return account;
        }
        // The scope is made before the windows; cleanup destroys them in the reverse order.
        scope = std::make_unique<WindowTestScope>();
        login = std::make_unique<SignInWindow>();
        profile = std::make_unique<NewProfileWindow>();
        connect(login.get(), &SignInWindow::signedIn, this, [this] { said << "signed in"; });
        connect(login.get(), &SignInWindow::newProfileRequested, this, [this] { said << "new profile requested"; });
        connect(login.get(), &SignInWindow::settingsRequested, this, [this] { said << "settings requested"; });
        connect(profile.get(), &NewProfileWindow::profileCreated, this, [this] { said << "profile created"; });
        connect(profile.get(), &NewProfileWindow::cancelled, this, [this] { said << "cancelled"; });
        if (window == QLatin1String("sign-in")) {
            // Creates the account that the filled fields name, so a sign-in would succeed. The
            // new-profile rows skip this step, which leaves the name free to take.
            SignedInFixture::createAccount(kUser, kPassword);
            login->show();
            type(login.get(), "edtuser", kUser);
            type(login.get(), "edtpwd", kPassword);
            return login.get();
        }
        // Any name other than "account" or "sign-in" falls through to the new-profile window.
        profile->show();
        type(profile.get(), "edtuser", kUser);
        type(profile.get(), "edtpwd1", kPassword);
        type(profile.get(), "edtpwd2", kPassword);
        return profile.get();
    }

    // What a person sees after a key: the windows on screen, then what the
    // windows said to the rest of the program, a request to end the
    // program, and the titles of the boxes shown.
    QStringList seen() {
        // The order of the list is fixed: visible windows in table order, then recorded signals,
        // then "ended", then box titles. That is why a row expects {"sign-in", "ended"} with the
        // window listed first.
        QStringList state;
        const QList<std::pair<const char*, QWidget*>> windows{
            {"sign-in", login.get()}, {"new profile", profile.get()},
            {"account", signedIn ? &signedIn->accountWindow : nullptr}};
        for (const auto& [name, window] : windows)
            if (window && window->isVisible()) state << QString::fromLatin1(name);
        // std::exchange returns the recorded signals and leaves said empty, so a second call to
        // seen() never repeats them.
        state << std::exchange(said, {});
        // Any number of end requests shows as a single "ended", because only a count above zero is
        // checked.
        if (ui::testing::endRequests() > 0) state << QStringLiteral("ended");
        // Each shown box adds its own entry, so two boxes with the same title appear twice.
        for (const auto& box : ui::testing::takeShown()) state << QStringLiteral("box: ") + box.title;
        return state;
    }

private slots:
    // The windows are destroyed before the scope. said is cleared because a row that fails before
    // reaching seen() would otherwise pass its entries on to the next row.
    void cleanup() {
        profile.reset();
        login.reset();
        signedIn.reset();
        scope.reset();
        said.clear();
    }

    // Enter does what the main button does, or what the focused button or
    // link does; Escape what the cancel button or the close box does.
    void keysDoWhatTheirButtonsDo_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("after");
        // A successful sign-in hides the window, so "sign-in" is absent from the expected list and
        // only the signal remains.
        const QStringList signedInNow{"signed in"};
        QTest::newRow("sign-in: Enter in the user name") << "sign-in" << "edtuser" << int(Qt::Key_Return) << signedInNow;
        QTest::newRow("sign-in: keypad Enter in the password")
            << "sign-in" << "edtpwd" << int(Qt::Key_Enter) << signedInNow;
        QTest::newRow("sign-in: Enter on the check box") << "sign-in" << "session" << int(Qt::Key_Return)
                                                         << signedInNow;
        QTest::newRow("sign-in: Enter on the link") << "sign-in" << "createacc" << int(Qt::Key_Return)
                                                    << QStringList{"new profile requested"};
        QTest::newRow("sign-in: Space on the link") << "sign-in" << "createacc" << int(Qt::Key_Space)
                                                    << QStringList{"new profile requested"};
        // Settings leaves the sign-in window visible, unlike the link, whose expected list has no
        // window in it.
        QTest::newRow("sign-in: Enter on Settings") << "sign-in" << "spconf" << int(Qt::Key_Return)
                                                    << QStringList{"sign-in", "settings requested"};
        // "Cancel" and the close box both end the program.
        QTest::newRow("sign-in: Escape") << "sign-in" << "edtpwd" << int(Qt::Key_Escape)
                                         << QStringList{"sign-in", "ended"};
        // Enter in the last field acts as the Add button.
        QTest::newRow("new profile: Enter in the repetition") << "new profile" << "edtpwd2" << int(Qt::Key_Return)
                                                              << QStringList{"profile created"};
        QTest::newRow("new profile: Escape") << "new profile" << "edtuser" << int(Qt::Key_Escape)
                                             << QStringList{"cancelled"};
        QTest::newRow("new profile: Enter on Cancel") << "new profile" << "spcancel" << int(Qt::Key_Return)
                                                      << QStringList{"cancelled"};
        // No window is listed, so the account window is hidden once the change starts. The Success
        // box follows the signal because seen() lists boxes last.
        QTest::newRow("account: Enter in the repetition") << "account" << "edtpwd2" << int(Qt::Key_Return)
                                                          << QStringList{"change requested", "box: Success"};
        // It has no cancel button: Escape closes it as its close box does.
        QTest::newRow("account: Escape") << "account" << "edtpwd" << int(Qt::Key_Escape) << QStringList{};
        QTest::newRow("account: Enter on Go to login process")
            << "account" << "SpeedButton1" << int(Qt::Key_Return) << QStringList{"sign-in requested"};
    }
    void keysDoWhatTheirButtonsDo() {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QStringList, after);
        QWidget* shown = openFilled(window);
        // Controls are looked up by the same object names that the tab-order table lists.
        QWidget* target = child<QWidget>(shown, focus);
        target->setFocus();
        // The key goes to the control itself, the way a person's key goes to the control that has
        // focus.
        QTest::keyClick(target, Qt::Key(key));
        // Serves any change the key started until it has ended, so its signal and Success box are
        // in place before seen() is read. Rows that start no change pass through this call as
        // well.
        PasswordChangeWorker::waitForChange();
        QCOMPARE(seen(), after);
    }

    // The first focus is the first field a person fills; Tab then visits
    // every field, box, link and button once, in reading order.
    void tabVisitsEveryControlInOrder_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        // Each list is the first focus, then every Tab stop, and ends with the first control
        // again. For sign-in, that is seven controls plus the wrap, which takes eight presses with
        // the last press unchecked.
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
            // The message lists the names visited so far, so a lost focus shows where the chain
            // broke.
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
        // Counts the labels that have a buddy. A label without one is skipped, so a mismatch means
        // a caption gained or lost its field.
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
            // A GlowLabel's text is taken to start GlowMargin pixels in from its left edge; a
            // plain QLabel's text starts at 0.
            const int textLeft = qobject_cast<const ui::GlowLabel*>(label) ? ui::GlowLabel::GlowMargin : 0;
            // Trimmed, so padding spaces in the caption do not count toward the width of the drawn
            // text.
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text().trimmed());
            const QRect caption = label->geometry();
            const QString where = label->text() + QStringLiteral(" beside ") + field->objectName();
            // Example for a plain label at x=10 whose text is 60 pixels wide: the text ends at 70,
            // so the field must start at 74 or further right.
            QVERIFY2(caption.x() + textLeft >= 8, qPrintable(where));
            QVERIFY2(caption.width() >= textLeft + textWidth, qPrintable(where));  // unclipped
            QVERIFY2(caption.x() + textLeft + textWidth + 4 <= field->x(), qPrintable(where));
            // The centres of caption and field may differ vertically by at most 2 pixels.
            QVERIFY2(qAbs(caption.center().y() - field->geometry().center().y()) <= 2, qPrintable(where));
        }
        QCOMPARE(checked, captions);
    }

    // The check box's caption is whole, and the window holds the box and
    // every bar button, whatever the font.
    void keepSessionCaptionIsWhole() {
        // openFilled returns login.get() for "sign-in", so the cast yields the SignInWindow.
        auto* window = qobject_cast<SignInWindow*>(openFilled(QStringLiteral("sign-in")));
        auto* box = child<QCheckBox>(window, "session");
        // The failure message prints the size hint's width, the width the box needs to draw its
        // caption whole.
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(QString::number(box->sizeHint().width())));
        QVERIFY(window->rect().contains(box->geometry()));
        for (const char* name : {"spconf", "spcancel", "splog"}) {
            auto* button = child<QWidget>(window, QString::fromLatin1(name));
            // Button positions are mapped into window coordinates, so the check holds whichever
            // widget the buttons are placed in.
            QVERIFY2(window->rect().contains(QRect(button->mapTo(window, QPoint()), button->size())), name);
        }
    }
};

KEYFOLD_TEST_MAIN(AccountWindowsKeysTest)
#include "AccountWindowsKeysTest.moc"
