/*
 * Checks the cipher layer of store: enciphering text under a key into upper-case hex, deciphering
 * it under the session key, the RC4 transform beneath both, the hex and percent-hex codecs, and
 * narrowing between QString and single code-page bytes. Known-answer rows come from the data
 * folder's JSON file through test::addTextKnownAnswerRows, and other rows are written inline.
 * Tests that call encryptText or decryptText open a test::SessionScope first, because those two
 * read the key from Session::instance() at each call instead of taking it as an argument.
 * ConversionError is the failure that bad hex pairs and a wrong key must raise.
 */
#include "store/AnsiCodePage.h"
#include "store/Cipher.h"
#include "store/CipherDetail.h"
#include "store/Session.h"
#include "support/core/KnownAnswers.h"
#include "support/core/TempDatabase.h"

#include <QtTest>

using namespace store;

namespace {

// Every test here that needs one fixed explicit or session key uses this one, so results under it
// can be compared across calls.
const QString kKey = QStringLiteral("552898cf06c5d8f0291ee66339449770");

// True only when every character is 0-9 or A-F, so lower-case hex fails, and an empty text passes.
bool isUpperHex(const QString& text) {
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

}  // namespace

class TestCipher : public QObject {
    Q_OBJECT

private slots:
    void encryptWithKey_data() {
        // Requiring more than zero rows makes a missing or empty answer file fail instead of
        // silently running nothing.
        QVERIFY(test::addTextKnownAnswerRows(test::testDataFolder(), "encryptWithKey") > 0);
    }
    void encryptWithKey() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // args holds the plain text first and the key second.
        QCOMPARE(store::encryptWithKey(args.at(0), args.at(1)), expected);
    }

    // Deciphers under the session key, the way every caller does.
    void decryptText_data() { QVERIFY(test::addTextKnownAnswerRows(test::testDataFolder(), "decryptText") > 0); }
    void decryptText() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // The key in args.at(1) becomes the session key for this scope, because decryptText takes
        // no key of its own.
        test::SessionScope session(QStringLiteral("alice"), args.at(1));
        QCOMPARE(store::decryptText(args.at(0)), expected);
    }

    void rc4PublishedVectors_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipherHex");
        QTest::newRow("Key") << QByteArray("Key") << QByteArray("Plaintext") << QByteArray("BBF316E8D940AF0AD3");
        QTest::newRow("Wiki") << QByteArray("Wiki") << QByteArray("pedia") << QByteArray("1021BF0420");
        QTest::newRow("Secret") << QByteArray("Secret") << QByteArray("Attack at dawn")
                                << QByteArray("45A01F645FC35B383552544B9BF5");
    }
    void rc4PublishedVectors() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipherHex);
        // Both directions are checked: RC4 XORs the data with a keystream, so the same call turns
        // the cipher bytes back into the plain ones.
        QCOMPARE(detail::rc4Transform(plain, key).toHex().toUpper(), cipherHex);
        QCOMPARE(detail::rc4Transform(QByteArray::fromHex(cipherHex), key), plain);
    }

    void rc4KeyCountsWithFirst256BytesOnly() {
        QByteArray key256(256, Qt::Uninitialized);
        // key256 holds the bytes 0 to 255 in order and so exactly fills RC4's 256-step key
        // schedule.
        for (int i = 0; i < 256; ++i) key256[i] = char(i);
        // Long enough to reach the state that the last key byte swaps.
        const QByteArray data(512, 'x');
        // The RC4 key schedule reads key byte i modulo the key length for i below 256, so with 260
        // bytes the four bytes after the 256th are never read.
        QCOMPARE(detail::rc4Transform(data, key256 + "tail"), detail::rc4Transform(data, key256));
        // With 255 bytes, step 255 reads key byte 0 instead of byte 255, so the keystream and the
        // output must differ.
        QVERIFY(detail::rc4Transform(data, key256.left(255)) != detail::rc4Transform(data, key256));
    }

    void encryptTextReadsSessionKeyAtEveryCall() {
        test::SessionScope session(QStringLiteral("alice"), kKey);
        const QString underFirst = encryptText(QStringLiteral("abc"));
        QCOMPARE(underFirst, store::encryptWithKey(QStringLiteral("abc"), kKey));
        // Changing the key inside the scope must change the next result, which shows encryptText
        // does not keep the first key it saw.
        Session::instance().setKey(QStringLiteral("another key"));
        const QString underSecond = encryptText(QStringLiteral("abc"));
        QCOMPARE(underSecond, store::encryptWithKey(QStringLiteral("abc"), QStringLiteral("another key")));
        QVERIFY(underFirst != underSecond);
        // decryptText also reads the current key, so it reverses text enciphered under the second
        // key.
        QCOMPARE(store::decryptText(underSecond), QStringLiteral("abc"));
    }

    void emptySessionKeyGivesEmptyText() {
        test::SessionScope session(QStringLiteral("alice"), QString());
        // Under an empty session key both directions give an empty text instead of enciphering or
        // throwing.
        QCOMPARE(encryptText(QStringLiteral("abc")), QString());
        QCOMPARE(store::decryptText(store::encryptWithKey(QStringLiteral("abc"), kKey)), QString());
    }

    void encipheredFormIsUpperHexSixPerUtf8Byte() {
        const QString once = store::encryptWithKey(QStringLiteral("abc"), kKey);
        // Three ASCII characters are three UTF-8 bytes, and 18 hex characters for them means six
        // per byte.
        QCOMPARE(once.size(), 18);
        QVERIFY(isUpperHex(once));
        // A second call gives the same text, so enciphering under a given key is deterministic.
        QCOMPARE(store::encryptWithKey(QStringLiteral("abc"), kKey), once);
        // é takes two bytes in UTF-8, so it gives 2 × 6 = 12 characters.
        QCOMPARE(store::encryptWithKey(QStringLiteral("\u00e9"), kKey).size(), 12);
    }

    void roundTripThroughCodePage_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("back");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ascii with bar") << QStringLiteral("P@ss|word 123") << QStringLiteral("P@ss|word 123");
        QTest::newRow("e acute kept") << QStringLiteral("caf\u00e9") << QStringLiteral("caf\u00e9");
        QTest::newRow("euro kept") << QStringLiteral("\u20ac5") << QStringLiteral("\u20ac5");
        // A character the code page cannot hold comes back as '?', so the back column holds what
        // survives narrowing, not always the input.
        QTest::newRow("snowman replaced") << QStringLiteral("a\u2603b") << QStringLiteral("a?b");
        // A character outside the BMP, written here as four UTF-8 bytes, is two UTF-16 units, and
        // each unit becomes its own '?'.
        QTest::newRow("surrogate pair replaced per unit")
            << QString::fromUtf8("x\xF0\x9F\x98\x80") << QStringLiteral("x??");
        QTest::newRow("line break kept") << QStringLiteral("one\r\ntwo") << QStringLiteral("one\r\ntwo");
    }
    void roundTripThroughCodePage() {
        QFETCH(QString, plain);
        QFETCH(QString, back);
        test::SessionScope session(QStringLiteral("alice"), kKey);
        QCOMPARE(store::decryptText(encryptText(plain)), back);
    }

    void oddLengthDecipheresToEmpty() {
        const QString enciphered = store::encryptWithKey(QStringLiteral("abc"), kKey);
        // Removing one hex digit leaves an odd count, which deciphers to an empty text rather than
        // raising.
        QCOMPARE(decryptWithKey(enciphered.chopped(1), kKey), QString());
    }

    void wrongKeyRaisesConversionError() {
        const QString enciphered = store::encryptWithKey(QStringLiteral("jane.doe"), kKey);
        // Deciphering under a different key must raise ConversionError rather than return some
        // other text.
        QVERIFY_THROWS_EXCEPTION(ConversionError,
                                 decryptWithKey(enciphered, QStringLiteral("0123456789abcdef0123456789abcdef")));
    }

    void percentHexDecode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("plain") << QStringLiteral("%61%62%63") << QByteArray("abc");
        // Input is read in groups of three characters, and the trailing '%6' is an incomplete
        // group that is dropped.
        QTest::newRow("two extra characters ignored") << QStringLiteral("%61%62%63%6") << QByteArray("abc");
        // The first character of each group is never examined, so 'x' and 'Z' in that place decode
        // the same as '%'.
        QTest::newRow("first of triple unexamined") << QStringLiteral("x61Z62%63") << QByteArray("abc");
        QTest::newRow("either letter case") << QStringLiteral("%c3%A9") << QByteArray("\xC3\xA9");
        QTest::newRow("all values") << QStringLiteral("%00%7F%80%FF") << QByteArray("\x00\x7F\x80\xFF", 4);
    }
    void percentHexDecode() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(store::percentHexDecode(text), bytes);
    }

    void percentHexDecodeRefusesNonHexPair_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The message puts '$' before the two characters where the input has '%', and these rows
        // pin that wording.
        QTest::newRow("letters") << QStringLiteral("%ZZ") << QStringLiteral("'$ZZ' is not a valid integer value");
        QTest::newRow("second digit") << QStringLiteral("%61%6G") << QStringLiteral("'$6G' is not a valid integer value");
        QTest::newRow("blank") << QStringLiteral("% 1") << QStringLiteral("'$ 1' is not a valid integer value");
        // Blanks and signs are refused just like letters, so each pair must be two hex digits.
        QTest::newRow("sign") << QStringLiteral("%-1") << QStringLiteral("'$-1' is not a valid integer value");
    }
    void percentHexDecodeRefusesNonHexPair() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            store::percentHexDecode(text);
            QFAIL("no ConversionError");
        } catch (const ConversionError& e) {
            QCOMPARE(QString::fromStdString(e.what()), message);
        }
    }

    void hexDecode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("plain") << QStringLiteral("6162FF") << QByteArray("ab\xFF");
        // An odd length gives an empty array, not a shortened one.
        QTest::newRow("odd length") << QStringLiteral("61626") << QByteArray();
        // Decoding stops at the first pair that is not upper-case hex, but the output keeps the
        // full length with zeros from there: six characters give three bytes, 'a' and then two
        // zeros, although '63' is valid.
        QTest::newRow("stops at non-hex, rest zero") << QStringLiteral("61ZZ63") << QByteArray("a\0\0", 3);
        // Lower-case digits stop decoding here too, unlike percentHexDecode, which takes either
        // case.
        QTest::newRow("lower case stops too") << QStringLiteral("61ab63") << QByteArray("a\0\0", 3);
    }
    void hexDecode() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(store::hexDecode(text), bytes);
    }

    void encodersWriteUpperCase() {
        const QByteArray bytes("\x00\x0F\xab\xFF", 4);
        QCOMPARE(hexEncode(bytes), QStringLiteral("000FABFF"));
        QCOMPARE(percentHexEncode(bytes), QStringLiteral("%00%0F%AB%FF"));
        // Empty input encodes to an empty text in both forms.
        QCOMPARE(hexEncode({}), QString());
        QCOMPARE(percentHexEncode({}), QString());
    }

    void codePageNarrowing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("Az09") << QByteArray("Az09");
        QTest::newRow("euro") << QStringLiteral("\u20ac") << QByteArray("\x80");
        QTest::newRow("y diaeresis") << QStringLiteral("\u0178") << QByteArray("\x9F");
        // Bytes the code page leaves undefined map to and from the C1 control with the same value,
        // so they still survive a round trip.
        QTest::newRow("undefined byte as C1 control") << QStringLiteral("\u0081\u009d") << QByteArray("\x81\x9D");
        QTest::newRow("latin-1 range") << QStringLiteral("\u00a0\u00e9\u00ff") << QByteArray("\xA0\xE9\xFF");
        // Byte 0x80 already belongs to the euro sign, so U+0080 has no byte of its own and narrows
        // to '?'.
        QTest::newRow("C1 control that 1252 redefines") << QStringLiteral("\u0080") << QByteArray("?");
        QTest::newRow("outside code page") << QStringLiteral("\u0101\u4e2d") << QByteArray("??");
    }
    void codePageNarrowing() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(narrow(text), bytes);
    }

    void everyByteWidensAndNarrowsBack() {
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i) all[i] = char(i);
        // Widening and then narrowing all 256 byte values must give them back, so widen never
        // yields a character that narrow would replace.
        QCOMPARE(narrow(widen(all)), all);
    }
};

QTEST_GUILESS_MAIN(TestCipher)
#include "tst_cipher.moc"
