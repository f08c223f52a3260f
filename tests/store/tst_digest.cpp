/*
 * Checks the digest functions of store against rows from the known-answer file, passing each row's
 * args in order and comparing the returned text exactly. Two hand-built cases pin how md5Text
 * treats an odd number of bytes and how much of a longer text it actually reads.
 */
#include "store/Digest.h"
#include "support/core/KnownAnswers.h"

#include <QtTest>

using namespace store;

class TestDigest : public QObject {
    Q_OBJECT

private slots:
    void md5Text_data() { QVERIFY(test::addTextKnownAnswerRows(test::testDataFolder(), "md5Text") > 0); }
    void md5Text() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(store::md5Text(args.at(0)), expected);
    }

    void accountId_data() { QVERIFY(test::addTextKnownAnswerRows(test::testDataFolder(), "accountId") > 0); }
    void accountId() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(store::accountId(args.at(0)), expected);
    }

    void passwordHash_data() { QVERIFY(test::addTextKnownAnswerRows(test::testDataFolder(), "passwordHash") > 0); }
    void passwordHash() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(store::passwordHash(args.at(0)), expected);
    }

    void sessionKey_data() { QVERIFY(test::addTextKnownAnswerRows(test::testDataFolder(), "sessionKey") > 0); }
    void sessionKey() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(store::sessionKey(args.at(0), args.at(1)), expected);
    }

    // An odd count takes only the low byte of the middle code unit, so texts
    // that differ in its high byte alone share a digest.
    void oddLengthDigestsLowByteOfLastHalfUnit() {
        // U+01E9 and U+00E9 share the low byte 0xE9, so a one-unit text hashes only that byte and
        // both digests match.
        QCOMPARE(store::md5Text(QString(QChar(0x01E9))), store::md5Text(QString(QChar(0x00E9))));
        // The expected value is Qt's MD5 of the single byte 0xE9 in lower-case hex, so md5Text
        // gives lower-case hex too.
        QCOMPARE(store::md5Text(QStringLiteral("\u00e9")),
                 QString::fromLatin1(QCryptographicHash::hash("\xE9", QCryptographicHash::Md5).toHex()));
    }

    void digestOfDigestDependsOnFirstSixteenCharacters() {
        const QString head = QStringLiteral("70350f6027bce371");
        const QString digest = store::md5Text(head + QString(16, u'0'));
        // Only the first 16 of the 32 characters count, so the same head with a different tail
        // gives the same digest.
        QCOMPARE(store::md5Text(head + QString(16, u'f')), digest);
        // Changing the first character of the head, in contrast, changes the digest.
        QVERIFY(store::md5Text(QStringLiteral("80350f6027bce371") + QString(16, u'0')) != digest);
    }
};

QTEST_GUILESS_MAIN(TestDigest)
#include "tst_digest.moc"
