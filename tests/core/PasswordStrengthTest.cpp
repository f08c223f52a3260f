/*
 * Checks the password strength estimator and the words and lines built from its figures. It covers
 * rated example passwords, the exact figure of a generated password, the guess counts where each
 * score starts, and how much of an account password its digest depends on. estimatedStrength,
 * generatedStrength and strengthOfBits each give a PasswordStrength whose bits feed strengthWord
 * and strengthLine. The digest tests pair digestCoveredPart and digestCoverageSentence with
 * store::md5Text.
 */
#include "core/PasswordStrength.h"
#include "store/Digest.h"
#include "support/core/TestRegistry.h"

#include <QTest>
#include <cmath>

using namespace core;

// The field's estimator behind every strength line, the exact figure of a
// generated password, and what an account's digest leaves of a password.
class PasswordStrengthTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a password with the word the estimator must give. Predictable patterns land
    // on "weak" however many character classes they mix, and random picks land on "very strong".
    void knownPasswords_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("word");
        QTest::newRow("a word and a count") << "password1234" << "weak";
        QTest::newRow("a keyboard walk") << "qwertyuiop" << "weak";
        QTest::newRow("a dictionary word in leet") << "P@ssw0rd" << "weak";
        QTest::newRow("four random words") << "correct horse battery staple" << "very strong";
        QTest::newRow("twelve random characters") << "Xk8#vR2!pQ7z" << "very strong";
    }
    void knownPasswords() {
        QFETCH(QString, password);
        QFETCH(QString, word);
        const PasswordStrength strength = estimatedStrength(password);
        QCOMPARE(strengthWord(strength), word);
        // The line rounds the bits to a whole number before printing them, so 125.3 bits reads
        // "125 bits".
        QCOMPARE(strengthLine(strength),
                 QStringLiteral("Strength : %1 bits, %2").arg(qRound(strength.bits)).arg(word));
    }

    // What counting character classes rated 62 bits, "strong".
    void passwordAndACountIsWeakWithFewBits() {
        const PasswordStrength strength = estimatedStrength(QStringLiteral("password1234"));
        QVERIFY(strength.isWeak());
        // On failure the message carries the actual bit count, so a drift of the estimator shows
        // by how much it missed.
        QVERIFY2(strength.bits < 10, qPrintable(QString::number(strength.bits)));
    }

    void emptyHasNoStrength() {
        // An empty password is neither weak nor strong: it has no word and no line, so the field
        // shows nothing rather than "weak".
        const PasswordStrength strength = estimatedStrength(QString());
        QVERIFY(strength.isEmpty());
        QVERIFY(!strength.isWeak());
        QCOMPARE(strengthWord(strength), QString());
        QCOMPARE(strengthLine(strength), QString());
    }

    void generatedPasswordKeepsItsExactFigure() {
        // 20 characters of the generator's 77: 20 x log2(77) = 125.3 bits.
        const PasswordStrength strength = generatedStrength(20, 77);
        // A generated password's figure is exact, length × log2(alphabet size), and is not run
        // through the estimator; hence the tolerance of 1e-9.
        QVERIFY(qAbs(strength.bits - 20 * std::log2(77.0)) < 1e-9);
        QCOMPARE(strengthLine(strength), QStringLiteral("Strength : 125 bits, very strong"));
        // Ten digits: 33.2 bits, just below zxcvbn's 10^10 guesses.
        QCOMPARE(strengthWord(generatedStrength(10, 10)), QStringLiteral("strong"));
        // A zero length gives the same empty result as an empty estimate.
        QVERIFY(generatedStrength(0, 77).isEmpty());
    }

    // zxcvbn's score boundaries, in guesses: 10^3, 10^6, 10^8, 10^10 (+ 5).
    void scoreBoundaries_data() {
        // Each row converts guesses to bits with log2 and lets strengthOfBits map them back to a
        // score. Rows sit just below and at each boundary, so an off-by-one flips a row: 1004
        // guesses (≈9.97 bits) scores 0, and 1005 scores 1.
        QTest::addColumn<double>("guesses");
        QTest::addColumn<int>("score");
        QTest::newRow("1") << 1.0 << 0;
        QTest::newRow("below 10^3 + 5") << 1004.0 << 0;
        QTest::newRow("10^3 + 5") << 1005.0 << 1;
        QTest::newRow("below 10^6 + 5") << 1e6 << 1;
        QTest::newRow("10^6 + 5") << 1e6 + 5 << 2;
        QTest::newRow("10^8 + 5") << 1e8 + 5 << 3;
        QTest::newRow("below 10^10 + 5") << 1e10 << 3;
        QTest::newRow("10^10 + 5") << 1e10 + 5 << 4;
    }
    void scoreBoundaries() {
        QFETCH(double, guesses);
        QFETCH(int, score);
        QCOMPARE(strengthOfBits(std::log2(guesses)).score, score);
    }

    // The covered count is half the length rounded up, so 8 gives 4 and 9 gives 5. Lengths 0 and 1
    // give no sentence, and 2 takes the singular wording "protects".
    void coverageSentence_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "";
        QTest::newRow("2") << 2 << "Only the first of these 2 characters protects the account.";
        QTest::newRow("8") << 8 << "Only the first 4 of these 8 characters protect the account.";
        QTest::newRow("9: the low byte of the fifth counts")
            << 9 << "Only the first 5 of these 9 characters protect the account.";
        QTest::newRow("16") << 16 << "Only the first 8 of these 16 characters protect the account.";
    }
    void coverageSentence() {
        QFETCH(int, length);
        QFETCH(QString, sentence);
        QCOMPARE(digestCoverageSentence(length), sentence);
    }

    // The covered part decides the account's digest: any password of the
    // same length that starts with it has the same digest.
    void coveredPartDecidesTheDigest_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("covered");
        QTest::newRow("even") << "abcdefgh" << "abcd";
        QTest::newRow("odd") << "abcdefghi" << "abcde";
        QTest::newRow("odd, middle beyond Latin-1") << QStringLiteral("ab\u0141de") << "abA";
        QTest::newRow("one character") << "z" << "z";
        QTest::newRow("empty") << "" << "";
    }
    void coveredPartDecidesTheDigest() {
        QFETCH(QString, password);
        QFETCH(QString, covered);
        QCOMPARE(digestCoveredPart(password), covered);
        // Pads the covered part with '#' to the same length and expects the same md5. This shows
        // that nothing after the covered part, and nothing of the middle character but its low
        // byte, reaches the digest.
        const QString sameStart = covered + QString(password.size() - covered.size(), u'#');
        QCOMPARE(store::md5Text(sameStart), store::md5Text(password));
    }

    // "correct horse battery staple" protects the account as well as
    // "correct horse" does.
    void accountPasswordIsJudgedByItsCoveredPart() {
        const QString password = QStringLiteral("correct horse battery staple");
        QCOMPARE(digestCoveredPart(password), QStringLiteral("correct horse "));
        // The 28 characters cover only their first 14, "correct horse ", and the test expects that
        // part to rate at least 20 bits below the whole password.
        QVERIFY(estimatedStrength(digestCoveredPart(password)).bits < estimatedStrength(password).bits - 20);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(PasswordStrengthTest)
#include "PasswordStrengthTest.moc"
