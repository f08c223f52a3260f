#include "store/Digest.h"
#include "support/core/KnownAnswers.h"
#include "support/core/TestRegistry.h"

#include <QCryptographicHash>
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
    // Texts handed over in pieces digest as the whole text does: lengths
    // around the 512-unit chunks the digest works in, pieces cut anywhere.
    void piecesDigestAsTheWholeText_data() {
        QTest::addColumn<int>("length");
        for (const int length : {0, 1, 2, 511, 512, 513, 1023, 1024, 1025, 3001})
            QTest::addRow("%d units", length) << length;
    }
    void piecesDigestAsTheWholeText() {
        QFETCH(int, length);
        QString text;
        for (int i = 0; i < length; ++i) text += QChar(char16_t(i % 3 == 0 ? 0x20AC + i : u'a' + i % 26));
        QByteArray littleEndian;
        for (const QChar c : text) littleEndian += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
        const QString expected = QString::fromLatin1(
            QCryptographicHash::hash(littleEndian.left(length), QCryptographicHash::Md5).toHex());

        QCOMPARE(store::md5Text(text), expected);
        for (const int cut : {1, 7, 300, 600}) {
            PiecewiseMd5Text digest(text.size());
            for (qsizetype at = 0; at < text.size(); at += cut) digest.add(QStringView(text).mid(at, cut));
            QCOMPARE(digest.result(), expected);
        }
    }

    void oddLengthDigestsLowByteOfLastHalfUnit() {
        QCOMPARE(store::md5Text(QString(QChar(0x01E9))), store::md5Text(QString(QChar(0x00E9))));
        QCOMPARE(store::md5Text(QStringLiteral("\u00e9")),
                 QString::fromLatin1(QCryptographicHash::hash("\xE9", QCryptographicHash::Md5).toHex()));
    }

    void digestOfDigestDependsOnFirstSixteenCharacters() {
        const QString head = QStringLiteral("70350f6027bce371");
        const QString digest = store::md5Text(head + QString(16, u'0'));
        QCOMPARE(store::md5Text(head + QString(16, u'f')), digest);
        QVERIFY(store::md5Text(QStringLiteral("80350f6027bce371") + QString(16, u'0')) != digest);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestDigest)
#include "DigestTest.moc"
