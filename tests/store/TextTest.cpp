/*
 * Checks the text helpers of store through Qt Test's data-driven slots: each _data slot builds a
 * table of rows, and its partner slot fetches one row per run and compares what the helper
 * returns. toInt must accept only whole signed 32-bit decimal texts and otherwise throw
 * ConversionError with a message quoting the text. trimmed and isBlank are checked together
 * against codes up to 32, wrapText against a CRLF after each full width, and randomText against
 * its alphabet and its empty cases. The macro at the end runs the class, and the moc include
 * supplies its Q_OBJECT code.
 */
#include "store/Cipher.h"
#include "store/Text.h"
#include "support/core/TestRegistry.h"

#include <QtTest>
#include <set>

using namespace store;

class TestText : public QObject {
    Q_OBJECT

private slots:
    void toIntAccepts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("plain") << QStringLiteral("42") << 42;
        QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
        QTest::newRow("minus") << QStringLiteral("-1") << -1;
        QTest::newRow("plus") << QStringLiteral("+7") << 7;
        QTest::newRow("largest") << QStringLiteral("2147483647") << 2147483647;
        // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
        // in int, so negating it would not give an int.
        QTest::newRow("smallest") << QStringLiteral("-2147483648") << int(-2147483647 - 1);
    }
    void toIntAccepts() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(toInt(text), value);
    }

    void toIntRefuses_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("sign only") << QStringLiteral("-");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("fraction") << QStringLiteral("1.5");
        QTest::newRow("untrimmed") << QStringLiteral(" 1");
        // One past the largest int must be refused rather than wrap around, and so must one below
        // the smallest.
        QTest::newRow("above range") << QStringLiteral("2147483648");
        QTest::newRow("below range") << QStringLiteral("-2147483649");
        QTest::newRow("far above range") << QStringLiteral("99999999999999999999999");
        QTest::newRow("exponent") << QStringLiteral("1e3");
        QTest::newRow("two signs") << QStringLiteral("+-1");
        // A digit outside ASCII, as the row name says, is refused, so being a digit in Unicode is
        // not enough.
        QTest::newRow("non-ascii digit") << QStringLiteral("\u0663");
    }
    void toIntRefuses() {
        QFETCH(QString, text);
        try {
            toInt(text);
            QFAIL("no ConversionError");
        } catch (const ConversionError& e) {
            // arg() puts the rejected text unchanged between single quotes, so this pins the exact
            // wording of the message.
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    void trimmedRemovesCodesUpTo32_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Codes 0x01 and 0x1f lie below 32 and are stripped from the ends like blanks, while the
        // blank between a and b stays.
        QTest::newRow("blanks and controls") << QStringLiteral("\t\r\n a b \x01\x1f") << QStringLiteral("a b");
        // U+00A0 lies above 32, so it is kept even though QString::trimmed would treat it as
        // whitespace.
        QTest::newRow("no-break space stays") << QStringLiteral("\u00a0a\u00a0") << QStringLiteral("\u00a0a\u00a0");
        QTest::newRow("all blank") << QStringLiteral(" \t ") << QString();
        QTest::newRow("nul is trimmed") << QString(QChar(0)) + u'x' << QStringLiteral("x");
    }
    void trimmedRemovesCodesUpTo32() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(trimmed(text), expected);
        // isBlank runs on the same rows: it must be true exactly when trimming leaves nothing.
        QCOMPARE(isBlank(text), expected.isEmpty());
    }

    void wrapText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << 5 << QString();
        QTest::newRow("shorter than width") << QStringLiteral("abcd") << 5 << QStringLiteral("abcd");
        // A text of exactly one width still gets a CRLF after it, so a break follows every full
        // chunk and none follows a shorter rest.
        QTest::newRow("exactly width") << QStringLiteral("abcde") << 5 << QStringLiteral("abcde\r\n");
        QTest::newRow("with rest") << QStringLiteral("abcdefg") << 5 << QStringLiteral("abcde\r\nfg");
        // Ten characters at width 5 make two full chunks, each followed by CRLF.
        QTest::newRow("two widths") << QStringLiteral("abcdefghij") << 5 << QStringLiteral("abcde\r\nfghij\r\n");
    }
    void wrapText() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(store::wrapText(text, width), expected);
    }

    void randomTextDrawsFromAlphabet() {
        const QString alphabet = QStringLiteral("ab");
        const QString drawn = randomText(alphabet, 200);
        QCOMPARE(drawn.size(), 200);
        // The set drops repeats, leaving only the distinct characters drawn.
        std::set<QChar> seen(drawn.begin(), drawn.end());
        // Both letters appear unless the source is stuck (chance 2^-199).
        QCOMPARE(seen, (std::set<QChar>{u'a', u'b'}));
        // An empty alphabet and a count of zero both give an empty text rather than failing.
        QCOMPARE(randomText(QString(), 5), QString());
        QCOMPARE(randomText(alphabet, 0), QString());
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestText)
#include "TextTest.moc"
