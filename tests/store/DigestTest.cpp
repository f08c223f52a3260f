/*
 * Tests the store's digest functions against answers stored in test data files. Each digest kind
 * has its own list of answers, and the test picks the function under test by that kind's name. It
 * also checks that md5Text gives the same result for a text handed over in pieces as for the whole
 * text. Further tests cover how it treats odd lengths and that it depends on only the first part
 * of its input.
 */
#include "store/Digest.h"
#include "support/core/KnownAnswers.h"
#include "support/core/TestRegistry.h"

#include <QCryptographicHash>
#include <QHash>
#include <QtTest>

using namespace store;

class TestDigest : public QObject {
    Q_OBJECT

private slots:
    // Each digest of the account against the answers computed independently
    // of this program.
    void digestsGiveTheKnownAnswers_data() {
        QTest::addColumn<QString>("digest");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        for (const char* kind : {"md5Text", "accountId", "passwordHash", "sessionKey"}) {
            const std::vector<test::KnownAnswer> answers =
                test::loadKnownAnswers(test::testDataFolder(), QString::fromLatin1(kind));
            QVERIFY2(!answers.empty(), kind);
            // Each stored answer becomes a row named "kind #index". Its JSON arguments are turned
            // into strings for the digest call.
            for (size_t i = 0; i < answers.size(); ++i) {
                QStringList args;
                for (const QJsonValue& arg : answers[i].args) args << arg.toString();
                QTest::addRow("%s #%d", kind, int(i)) << QString::fromLatin1(kind) << args << answers[i].expected.toString();
            }
        }
    }
    void digestsGiveTheKnownAnswers() {
        QFETCH(QString, digest);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        using Digest = QString (*)(const QStringList&);
        // Maps each kind name to a call on the row's arguments. sessionKey takes the first two
        // arguments; the other kinds take the first one.
        static const QHash<QString, Digest> digests{
            {QStringLiteral("md5Text"), [](const QStringList& a) { return store::md5Text(a.at(0)); }},
            {QStringLiteral("accountId"), [](const QStringList& a) { return store::accountId(a.at(0)); }},
            {QStringLiteral("passwordHash"), [](const QStringList& a) { return store::passwordHash(a.at(0)); }},
            {QStringLiteral("sessionKey"), [](const QStringList& a) { return store::sessionKey(a.at(0), a.at(1)); }},
        };
        QCOMPARE(digests.value(digest)(args), expected);
    }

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
        // Every third unit lies above 0xFF, so its high byte is not zero; the rest are lower-case
        // letters. The mix makes any wrong byte order change the digest.
        for (int i = 0; i < length; ++i) text += QChar(char16_t(i % 3 == 0 ? 0x20AC + i : u'a' + i % 26));
        QByteArray littleEndian;
        // The expected value is plain MD5 over the UTF-16 little-endian bytes, cut to length
        // bytes, which is half of them. For example, 3 units make 6 bytes, and only the first 3
        // are hashed.
        for (const QChar c : text) littleEndian += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
        const QString expected = QString::fromLatin1(
            QCryptographicHash::hash(littleEndian.left(length), QCryptographicHash::Md5).toHex());

        QCOMPARE(store::md5Text(text), expected);
        for (const int cut : {1, 7, 300, 600}) {
            // PiecewiseMd5Text is given the total length before any piece arrives. Pieces of 1, 7,
            // 300 and 600 units cross the chunk edges at different points.
            PiecewiseMd5Text digest(text.size());
            for (qsizetype at = 0; at < text.size(); at += cut) digest.add(QStringView(text).mid(at, cut));
            QCOMPARE(digest.result(), expected);
        }
    }

    // An odd count takes only the low byte of the middle code unit, so texts
    // that differ in its high byte alone share a digest.
    void oddLengthDigestsLowByteOfLastHalfUnit() {
        // The two characters differ only in the high byte. A single unit hashes just 1 byte, the
        // low one, so their digests match.
        QCOMPARE(store::md5Text(QString(QChar(0x01E9))), store::md5Text(QString(QChar(0x00E9))));
        QCOMPARE(store::md5Text(QStringLiteral("\u00e9")),
                 QString::fromLatin1(QCryptographicHash::hash("\xE9", QCryptographicHash::Md5).toHex()));
    }

    void digestOfDigestDependsOnFirstSixteenCharacters() {
        const QString head = QStringLiteral("70350f6027bce371");
        // 32 characters make 64 bytes, and only the first 32 bytes are hashed, which is the first
        // 16 characters. Changing the last 16 characters therefore leaves the digest as it was,
        // while changing the first one alters it.
        const QString digest = store::md5Text(head + QString(16, u'0'));
        QCOMPARE(store::md5Text(head + QString(16, u'f')), digest);
        QVERIFY(store::md5Text(QStringLiteral("80350f6027bce371") + QString(16, u'0')) != digest);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestDigest)
#include "DigestTest.moc"
