/*
 * Checks the strength line, its covered-characters sentence and its bar, alike in the new-profile
 * window and the account window. windows pairs each window with its new-password field, and
 * shownIn reads the three results by object name, so each check runs once per window.
 */
#include "AccountFixture.h"

#include "accounts/NewProfileWindow.h"
#include "core/PasswordStrength.h"
#include "support/core/TestRegistry.h"
#include "support/gui/Widgets.h"
#include "ui/StrengthBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

// The strength line under a new account password in the new-profile and
// account windows: it judges only what the account's digest covers, and says
// how many characters that is.
class AccountPasswordStrengthTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountFixture> f;
    std::unique_ptr<NewProfileWindow> newProfile;

    // text is the strength line, sentence the covered-characters line and score the bar's score.
    struct Line {
        QString text, sentence;
        int score;
    };
    static Line shownIn(const QWidget* window) {
        return {child<QLabel>(window, QStringLiteral("lblstrength"))->text(),
                child<QLabel>(window, QStringLiteral("lblcovered"))->text(),
                child<ui::StrengthBar>(window, QStringLiteral("strengthBar"))->score()};
    }

    // Each window with its new-password field.
    QList<std::pair<QWidget*, QLineEdit*>> windows() {
        // Shown only while its field is looked up, then hidden again before the account window is
        // opened.
        newProfile->show();
        QList<std::pair<QWidget*, QLineEdit*>> found{
            {newProfile.get(), child<QLineEdit>(newProfile.get(), QStringLiteral("edtpwd1"))}};
        newProfile->hide();
        AccountWindow* account = f->openAccountWindow();
        found.append({account, child<QLineEdit>(account, QStringLiteral("edtpwd1"))});
        return found;
    }

private slots:
    void init() {
        f = std::make_unique<AccountFixture>(QStringLiteral("alice"), QStringLiteral("pw"));
        newProfile = std::make_unique<NewProfileWindow>();
    }
    void cleanup() {
        f->accountWindow.hide();
        QVERIFY(WindowTestScope::answersUsedUp());
        // newProfile is released before the fixture, in reverse order of creation.
        newProfile.reset();
        f.reset();
    }

    void sentenceForEightAndNineCharacters() {
        for (const auto& [window, field] : windows()) {
            field->setText(QStringLiteral("abcdefgh"));
            // Eight characters cover 4 and nine cover 5: half the length, rounded up.
            QCOMPARE(shownIn(window).sentence, QStringLiteral("Only the first 4 of these 8 characters protect the account."));
            field->setText(QStringLiteral("abcdefghi"));
            QCOMPARE(shownIn(window).sentence, QStringLiteral("Only the first 5 of these 9 characters protect the account."));
            // Judged as stored: trimmed.
            field->setText(QStringLiteral("  abcdefgh  "));
            QCOMPARE(shownIn(window).sentence, QStringLiteral("Only the first 4 of these 8 characters protect the account."));
            field->clear();
            // An empty field clears both lines and sets the bar to -1, its empty state.
            const Line empty = shownIn(window);
            QCOMPARE(empty.text, QString());
            QCOMPARE(empty.sentence, QString());
            QCOMPARE(empty.score, -1);
        }
    }

    // A strong tail after a weak start protects nothing.
    void onlyTheCoveredHalfIsJudged() {
        const QString weakStart = QStringLiteral("aaaaaaaaaaaa");
        const QString strongTail = QStringLiteral("Xk8#vR2!pQ7z");
        // All 24 characters together would not be weak, so a weak line can only come from judging
        // the first 12 alone.
        QVERIFY(!core::estimatedStrength(weakStart + strongTail).isWeak());
        for (const auto& [window, field] : windows()) {
            field->setText(weakStart + strongTail);
            const Line line = shownIn(window);
            const core::PasswordStrength judged = core::estimatedStrength(weakStart);
            QCOMPARE(line.text, core::strengthLine(judged));
            QVERIFY(line.text.endsWith(QStringLiteral(", weak")));
            QCOMPARE(line.score, judged.score);
            // Reversed, the strong 12 become the covered half and the line reads very strong.
            field->setText(strongTail + weakStart);
            QVERIFY2(shownIn(window).text.endsWith(QStringLiteral("very strong")), qPrintable(shownIn(window).text));
        }
    }
};

KEYFOLD_TEST_MAIN(AccountPasswordStrengthTest)
#include "AccountPasswordStrengthTest.moc"
