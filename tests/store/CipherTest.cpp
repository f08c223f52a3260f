/*
 * Checks the store's text cipher against fixed known answers and against an oracle built from its
 * separately tested parts: code-page narrowing and widening, UTF-8, percent-hex, plain hex and
 * RC4. The helpers in the anonymous namespace build that oracle and generate seeded random inputs.
 * The randomized tests compare the one-pass FieldCipher and encryptWithKey/decryptWithKey with the
 * oracle, either on the resulting text or, through outcome, on the ConversionError message. Tests
 * that call encryptText or decryptText open a SessionScope first, because those functions take
 * their key from Session::instance() on every call.
 */
#include "store/AnsiCodePage.h"
#include "store/Cipher.h"
#include "store/CipherDetail.h"
#include "store/FieldCipher.h"
#include "store/Session.h"
#include "support/core/KnownAnswers.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>
#include <atomic>
#include <iterator>
#include <thread>

using namespace store;

namespace {

// A 32-character ASCII key shared by several tests. Because it is plain ASCII, narrowing it and
// calling toLatin1 give the same bytes, which fieldCipherDecodesAnyUtf8AsQt relies on when it
// builds its input by hand.
const QString kKey = QStringLiteral("552898cf06c5d8f0291ee66339449770");

// The field cipher step by step, from the building blocks that have tests of
// their own: the oracle for the one-pass FieldCipher.
QString encryptStepByStep(const QString& text, const QString& key) {
    // An empty key or an empty text gives an empty result before any step runs, as the real cipher
    // is expected to do.
    if (key.isEmpty() || text.isEmpty()) return {};
    const QByteArray utf8 = widen(narrow(text)).toUtf8();
    // Each UTF-8 byte becomes three percent-hex characters, RC4 keeps that length, and hex
    // encoding doubles it, giving six output digits per byte: "abc" gives 18.
    return hexEncode(detail::rc4Transform(percentHexEncode(utf8).toLatin1(), narrow(key)));
}

QString decryptStepByStep(const QString& enciphered, const QString& key) {
    if (key.isEmpty() || enciphered.isEmpty()) return {};
    // Undoes the encrypt steps in reverse order. The stored text goes through the code page first,
    // so a character outside it becomes '?', a non-hex digit at which hexDecode stops. RC4 under
    // the same narrowed key then turns the decoded bytes back into percent-hex.
    const QByteArray percentHex = detail::rc4Transform(hexDecode(widen(narrow(enciphered))), narrow(key));
    // The percent-hex bytes are widened to text for percentHexDecode, which may throw
    // ConversionError. The resulting bytes are read as QString::fromUtf8 reads them and passed
    // through the code page once more, matching the encrypt side.
    return widen(narrow(QString::fromUtf8(percentHexDecode(widen(percentHex)))));
}

// The plain text, or the message of the ConversionError thrown instead.
template <typename Decrypt>
QString outcome(Decrypt decrypt) {
    // The "text:" and "error:" prefixes keep a returned string from ever matching an error
    // message. Two calls therefore compare equal only when both succeed with the same text or both
    // throw with the same message.
    try {
        return QStringLiteral("text:") + decrypt();
    } catch (const ConversionError& e) {
        return QStringLiteral("error:") + QString::fromStdString(e.what());
    }
}

// Characters of every kind the cipher treats apart: ASCII, Latin-1, the
// code page's own 0x80..0x9F, characters outside it, surrogates, the
// byte-order mark.
QString randomText(QRandomGenerator& random, int maxLength) {
    // 0xD83D drawn just before 0xDE00 forms a valid pair. Drawn alone, either one, like 0xDFFF, is
    // a lone surrogate, so the text need not be valid UTF-16.
    static const char16_t pool[] = {u'a', u'Z', u'0', u'%', u'|', u' ', u'\r', u'\n', u'\0', 0x7F,  0x80,
                                    0x81,  0x9D, 0xA0, 0xE9, 0xFF, 0x20AC, 0x0178, 0x0101, 0x4E2D, 0xFEFF,
                                    0xD83D, 0xDE00, 0xDFFF, 0xFFFD, 0x07FF, 0x0800};
    QString text;
    // The upper bound of bounded is exclusive, so the length runs from 0 to maxLength inclusive,
    // and empty texts do occur.
    const int length = int(random.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i) text += QChar(pool[random.bounded(int(std::size(pool)))]);
    return text;
}

// Bytes that are often not UTF-8: leads without continuations, overlong and
// surrogate forms, four-byte sequences, a byte-order mark.
QByteArray randomUtf8ish(QRandomGenerator& random, int maxLength) {
    static const char* const pieces[] = {"a", "\x7F", "\xC3\xA9", "\xC3", "\xA9", "\xC0\xAF", "\xC1\xBF",
                                         "\xE2\x82\xAC", "\xE2\x82", "\xE0\x80\xAF", "\xED\xA0\x80",
                                         "\xEF\xBB\xBF", "\xEF\xBF\xBF", "\xF0\x9F\x98\x80", "\xF4\x90\x80\x80",
                                         "\xF8\x88\x80\x80\x80", "\xFF", "\xC2\x81", "\xC2\x80"};
    QByteArray bytes;
    // This counts pieces, not bytes, so the byte length depends on which pieces are drawn.
    const int count = int(random.bounded(maxLength + 1));
    for (int i = 0; i < count; ++i) bytes += pieces[random.bounded(int(std::size(pieces)))];
    return bytes;
}

// Stored text as a damaged file may hold it: hex digits with some lower-case
// letters, other characters and odd lengths.
QString randomStoredText(QRandomGenerator& random, const QString& valid) {
    QString text = valid;
    static const char16_t damage[] = {u'a', u'f', u'Z', u' ', u'\0', 0xE9, 0x20AC, 0xD83D};
    // Makes zero to two changes, each overwriting or inserting one character at a random index. An
    // empty valid text stays empty, since the loop stops on empty and chop does nothing to an
    // empty string.
    const int changes = int(random.bounded(3));
    for (int i = 0; i < changes && !text.isEmpty(); ++i) {
        const QChar c(damage[random.bounded(int(std::size(damage)))]);
        const int at = int(random.bounded(int(text.size())));
        if (random.bounded(2) == 0)
            text[at] = c;
        else
            text.insert(at, c);
    }
    // One call in four also drops the last character, so stored lengths are not always multiples
    // of six, and odd lengths occur.
    if (random.bounded(4) == 0) text.chop(1);
    return text;
}

// Returns true for the empty string, since no character is there to fail the check.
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
        // Rows come from known-answer files in the test data folder. Requiring at least one row
        // keeps a missing or empty file from passing as a test with zero rows.
        QVERIFY(test::addTextKnownAnswerRows(test::testDataFolder(), "encryptWithKey") > 0);
    }
    void encryptWithKey() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // args holds the plain text first, then the key.
        QCOMPARE(store::encryptWithKey(args.at(0), args.at(1)), expected);
    }

    // Deciphers under the session key, the way every caller does.
    void decryptText_data() { QVERIFY(test::addTextKnownAnswerRows(test::testDataFolder(), "decryptText") > 0); }
    void decryptText() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // The row's second argument becomes the session key, because decryptText takes only the
        // enciphered text.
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
        QCOMPARE(detail::rc4Transform(plain, key).toHex().toUpper(), cipherHex);
        // Under one key RC4 is its own inverse, so feeding the cipher bytes back must give the
        // plain text.
        QCOMPARE(detail::rc4Transform(QByteArray::fromHex(cipherHex), key), plain);
    }

    void rc4KeyCountsWithFirst256BytesOnly() {
        QByteArray key256(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i) key256[i] = char(i);
        // Long enough to reach the state that the last key byte swaps.
        const QByteArray data(512, 'x');
        // Key bytes past the 256th leave the output unchanged, while the 255-byte prefix changes
        // it. So the key schedule reads exactly the first 256 bytes and no more.
        QCOMPARE(detail::rc4Transform(data, key256 + "tail"), detail::rc4Transform(data, key256));
        QVERIFY(detail::rc4Transform(data, key256.left(255)) != detail::rc4Transform(data, key256));
    }

    void encryptTextReadsSessionKeyAtEveryCall() {
        test::SessionScope session(QStringLiteral("alice"), kKey);
        const QString underFirst = encryptText(QStringLiteral("abc"));
        QCOMPARE(underFirst, store::encryptWithKey(QStringLiteral("abc"), kKey));
        // A new key set mid-scope must reach the next encryptText. If the first call's key were
        // cached, underSecond would equal underFirst.
        Session::instance().setKey(QStringLiteral("another key"));
        const QString underSecond = encryptText(QStringLiteral("abc"));
        QCOMPARE(underSecond, store::encryptWithKey(QStringLiteral("abc"), QStringLiteral("another key")));
        QVERIFY(underFirst != underSecond);
        // decryptText reads the same current key, so it recovers the text enciphered under the
        // second key.
        QCOMPARE(store::decryptText(underSecond), QStringLiteral("abc"));
    }

    void emptySessionKeyGivesEmptyText() {
        test::SessionScope session(QStringLiteral("alice"), QString());
        QCOMPARE(encryptText(QStringLiteral("abc")), QString());
        // While the session key is empty, even text enciphered under a real key deciphers to an
        // empty string rather than raising an error.
        QCOMPARE(store::decryptText(store::encryptWithKey(QStringLiteral("abc"), kKey)), QString());
    }

    void encipheredFormIsUpperHexSixPerUtf8Byte() {
        const QString once = store::encryptWithKey(QStringLiteral("abc"), kKey);
        QCOMPARE(once.size(), 18);
        QVERIFY(isUpperHex(once));
        // Enciphering the same text twice gives the same string, so nothing random enters the
        // output.
        QCOMPARE(store::encryptWithKey(QStringLiteral("abc"), kKey), once);
        QCOMPARE(store::encryptWithKey(QStringLiteral("\u00e9"), kKey).size(), 12);
    }

    void roundTripThroughCodePage_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("back");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ascii with bar") << QStringLiteral("P@ss|word 123") << QStringLiteral("P@ss|word 123");
        QTest::newRow("e acute kept") << QStringLiteral("caf\u00e9") << QStringLiteral("caf\u00e9");
        QTest::newRow("euro kept") << QStringLiteral("\u20ac5") << QStringLiteral("\u20ac5");
        // A character outside the code page comes back as '?'.
        QTest::newRow("snowman replaced") << QStringLiteral("a\u2603b") << QStringLiteral("a?b");
        // The emoji is two UTF-16 units, and each unit is narrowed on its own, so it becomes two
        // '?' characters.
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
        // Dropping one digit leaves 17, an odd length. hexDecode returns no bytes for an odd
        // length, so the result is empty rather than an error.
        QCOMPARE(decryptWithKey(enciphered.chopped(1), kKey), QString());
    }

    void wrongKeyRaisesConversionError() {
        // For this text, RC4 under the other key yields bytes that are not valid percent-hex, so
        // deciphering throws instead of returning text.
        const QString enciphered = store::encryptWithKey(QStringLiteral("jane.doe"), kKey);
        QVERIFY_THROWS_EXCEPTION(ConversionError,
                                 decryptWithKey(enciphered, QStringLiteral("0123456789abcdef0123456789abcdef")));
    }

    void percentHexDecode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("plain") << QStringLiteral("%61%62%63") << QByteArray("abc");
        // Input is read in groups of three. A trailing group shorter than three is dropped, and
        // the first character of each group is never looked at, so 'x' and 'Z' work as well as
        // '%'.
        QTest::newRow("two extra characters ignored") << QStringLiteral("%61%62%63%6") << QByteArray("abc");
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
        // The message quotes the rejected pair with a '$' prefix. A blank or a minus sign is
        // refused just like a letter.
        QTest::newRow("letters") << QStringLiteral("%ZZ") << QStringLiteral("'$ZZ' is not a valid integer value");
        QTest::newRow("second digit") << QStringLiteral("%61%6G") << QStringLiteral("'$6G' is not a valid integer value");
        QTest::newRow("blank") << QStringLiteral("% 1") << QStringLiteral("'$ 1' is not a valid integer value");
        QTest::newRow("sign") << QStringLiteral("%-1") << QStringLiteral("'$-1' is not a valid integer value");
    }
    void percentHexDecodeRefusesNonHexPair() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            store::percentHexDecode(text);
            // Reaching this line means nothing was thrown, which fails the row; the message itself
            // is compared in the catch.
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
        // An odd length gives no bytes at all. A non-hex pair ends decoding but keeps the full
        // output length with zeros after it, and lower-case hex counts as non-hex.
        QTest::newRow("odd length") << QStringLiteral("61626") << QByteArray();
        QTest::newRow("stops at non-hex, rest zero") << QStringLiteral("61ZZ63") << QByteArray("a\0\0", 3);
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
        // Both encoders turn empty input into an empty string.
        QCOMPARE(hexEncode({}), QString());
        QCOMPARE(percentHexEncode({}), QString());
    }

    void codePageNarrowing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("Az09") << QByteArray("Az09");
        QTest::newRow("euro") << QStringLiteral("\u20ac") << QByteArray("\x80");
        QTest::newRow("y diaeresis") << QStringLiteral("\u0178") << QByteArray("\x9F");
        // Bytes the code page leaves undefined map to and from the C1 control of the same value.
        // U+0080 has no byte of its own, because byte 0x80 stands for the euro sign.
        QTest::newRow("undefined byte as C1 control") << QStringLiteral("\u0081\u009d") << QByteArray("\x81\x9D");
        QTest::newRow("latin-1 range") << QStringLiteral("\u00a0\u00e9\u00ff") << QByteArray("\xA0\xE9\xFF");
        QTest::newRow("C1 control that 1252 redefines") << QStringLiteral("\u0080") << QByteArray("?");
        QTest::newRow("outside code page") << QStringLiteral("\u0101\u4e2d") << QByteArray("??");
    }
    void codePageNarrowing() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(narrow(text), bytes);
    }

    // The one-pass cipher against its steps done one after the other, on
    // texts of every kind and under keys of several lengths.
    void fieldCipherEnciphersAsItsSteps() {
        // A fixed seed repeats the same inputs on every run, so any failure can be reproduced.
        QRandomGenerator random(13);
        const QStringList keys = {kKey, QStringLiteral("k"), QString(300, u'\u00e9'), QStringLiteral("\u20ac\u4e2d")};
        for (int round = 0; round < 2000; ++round) {
            const QString& key = keys[round % keys.size()];
            const QString text = randomText(random, 12);
            const QString expected = encryptStepByStep(text, key);
            QCOMPARE(store::encryptWithKey(text, key), expected);
            // encryptToAscii returns bytes. Since the enciphered form is pure hex, the Latin-1
            // bytes of the expected string are exactly what it should give.
            QCOMPARE(FieldCipher(key).encryptToAscii(text), expected.toLatin1());
            // Deciphering the oracle's own output checks the one-pass decrypt on the same inputs.
            QCOMPARE(store::decryptWithKey(expected, key), decryptStepByStep(expected, key));
        }
    }

    // Whatever bytes the percent-hex holds once deciphered, the text is
    // what QString::fromUtf8 makes of them, through the code page.
    void fieldCipherDecodesAnyUtf8AsQt() {
        QRandomGenerator random(17);
        for (int round = 0; round < 3000; ++round) {
            const QByteArray bytes = randomUtf8ish(random, 6);
            const QString enciphered =
                hexEncode(detail::rc4Transform(percentHexEncode(bytes).toLatin1(), kKey.toLatin1()));
            const QString expected = widen(narrow(QString::fromUtf8(bytes)));
            QCOMPARE(store::decryptWithKey(enciphered, kKey), expected);
            QCOMPARE(FieldCipher(kKey).decryptUtf8(enciphered.toUtf8()), expected);
        }
    }

    // Damaged stored text gives the same text or the same error as the steps.
    void fieldCipherReadsDamagedTextAsItsSteps() {
        QRandomGenerator random(19);
        for (int round = 0; round < 3000; ++round) {
            // Starts from valid stored text for a random plain text of up to five characters, then
            // damages it.
            const QString stored = randomStoredText(random, encryptStepByStep(randomText(random, 5), kKey));
            QCOMPARE(outcome([&] { return store::decryptWithKey(stored, kKey); }),
                     outcome([&] { return decryptStepByStep(stored, kKey); }));
            // As SQLite hands it over: a character outside ASCII takes two
            // or three bytes, and the length that counts is in characters.
            const QByteArray utf8 = stored.toUtf8();
            // The reference decodes these same bytes rather than using stored. When the damage
            // inserted a lone surrogate, toUtf8 has already replaced it, so stored and utf8 no
            // longer hold the same text.
            QCOMPARE(outcome([&] { return FieldCipher(kKey).decryptUtf8(utf8); }),
                     outcome([&] { return decryptStepByStep(QString::fromUtf8(utf8), kKey); }));
        }
    }

    // More keys in turn than the cache keeps, and a session ending between
    // uses: every field is still enciphered under its own key.
    void keySchedulesFollowTheirKeys() {
        QStringList keys;
        // Nine keys, each one k written as 32 zero-padded decimal digits.
        for (int k = 0; k < 9; ++k) keys << QStringLiteral("%1").arg(k, 32, 10, QChar(u'0'));
        for (int round = 0; round < 3; ++round) {
            for (const QString& key : keys)
                QCOMPARE(store::encryptWithKey(QStringLiteral("abc"), key),
                         encryptStepByStep(QStringLiteral("abc"), key));
            test::SessionScope session(QStringLiteral("alice"), keys[round]);
            const FieldCipher held(keys[round]);
            // After clear() empties the session, held must still encipher under the key it was
            // built with, so a FieldCipher does not depend on the session once constructed.
            Session::instance().clear();
            QCOMPARE(held.encrypt(QStringLiteral("abc")), encryptStepByStep(QStringLiteral("abc"), keys[round]));
        }
    }

    // Workers encipher under their own keys at once; none sees another's.
    void keySchedulesAreSharedSafelyBetweenThreads() {
        std::vector<std::thread> workers;
        // Failures are counted rather than checked with QCOMPARE inside the workers. The count is
        // read only after every thread has joined.
        std::atomic<int> mismatches{0};
        for (int w = 0; w < 6; ++w) {
            workers.emplace_back([w, &mismatches] {
                // w % 5 gives workers 0 and 5 the same key, so two threads share one key while the
                // others each use their own.
                const QString key = QStringLiteral("worker key %1").arg(w % 5);
                const QString text = QStringLiteral("field of worker %1").arg(w);
                const QString expected = encryptStepByStep(text, key);
                for (int i = 0; i < 300; ++i)
                    if (store::encryptWithKey(text, key) != expected) ++mismatches;
            });
        }
        for (std::thread& t : workers) t.join();
        QCOMPARE(mismatches.load(), 0);
    }

    void everyByteWidensAndNarrowsBack() {
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i) all[i] = char(i);
        // All 256 byte values, including those the code page leaves undefined, survive widening
        // and then narrowing unchanged.
        QCOMPARE(narrow(widen(all)), all);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestCipher)
#include "CipherTest.moc"
