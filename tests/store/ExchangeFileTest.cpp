/*
 * Tests the exchange file format. A file is a BEGIN line, a body, an END line and a digest line.
 * The body is the record text in percent-hex, wrapped at 69 characters per line, and the digest
 * line is md5Text of that text. Stored known answers fix what exchangeFileText writes.
 * readExchangeFile must read its own output, foreign line breaks, byte-order marks, any header
 * text and lower-case body hex. It must refuse a bad digest or body with ExchangeFileError.
 * Records are compared as text built by show. writeExchangeFile must replace a file with ASCII
 * text that only its owner can read.
 */
#include "store/Cipher.h"
#include "store/Digest.h"
#include "store/ExchangeFile.h"
#include "store/Text.h"
#include "support/core/FileModes.h"
#include "support/core/KnownAnswers.h"
#include "support/core/TestRegistry.h"

#include <QtTest>

using namespace store;

using Records = std::vector<ExchangeRecord>;
// Registers Records as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(Records)

namespace {

// Flattens the records to "user|password|url|description" strings joined by " / ". This makes a
// failed comparison show the fields side by side.
QString show(const Records& records) {
    QStringList parts;
    for (const ExchangeRecord& r : records) parts << QStringList{r.user, r.password, r.url, r.description}.join(u'|');
    return parts.join(QStringLiteral(" / "));
}

// Each JSON element is an array of four strings, in the record's field order.
Records recordsFromJson(const QJsonArray& array) {
    Records records;
    for (const QJsonValue& value : array) {
        const QJsonArray f = value.toArray();
        records.push_back({f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString()});
    }
    return records;
}

// A file around any record text, as a foreign writer might make it.
QString fileAround(const QString& recordText, const QString& digest) {
    // Lets a test frame record text that exchangeFileText would never write, and give it any
    // digest it chooses.
    return QStringLiteral("----- BEGIN KORVANE KEYFOLD FILE -----\r\n") +
           wrapText(percentHexEncode(recordText.toUtf8()), 69) +
           QStringLiteral("\r\n----- END KORVANE KEYFOLD FILE -----\r\n") + digest + QStringLiteral("\r\n");
}
QString fileAround(const QString& recordText) { return fileAround(recordText, md5Text(recordText)); }

// Used on exchange file text, which holds only ASCII, so toLatin1 gives the file's exact bytes.
QByteArray ascii(const QString& text) { return text.toLatin1(); }

}  // namespace

class TestExchangeFile : public QObject {
    Q_OBJECT

private slots:
    void knownAnswers_data() {
        QTest::addColumn<Records>("records");
        QTest::addColumn<QString>("fileText");
        const auto answers = test::loadKnownAnswers(test::testDataFolder(), "exchangeFile");
        QVERIFY(!answers.empty());
        for (size_t i = 0; i < answers.size(); ++i)
            QTest::addRow("exchangeFile #%zu", i) << recordsFromJson(answers[i].args[0].toArray())
                                                   << answers[i].expected.toString();
    }
    void knownAnswers() {
        QFETCH(Records, records);
        QFETCH(QString, fileText);
        QCOMPARE(exchangeFileText(records), fileText);
        // Reading the known file text back must also give the same records.
        QCOMPARE(show(readExchangeFile(ascii(fileText))), show(records));
    }

    void readerAcceptsItsOwnOutput_data() {
        QTest::addColumn<Records>("records");
        QTest::newRow("none") << Records{};
        // 6 + 15 + 2 = 23 bytes: one full body line, then an empty one.
        QTest::newRow("23 bytes") << Records{{"a", "b", "c", "fifteen chars.."}};
        QTest::newRow("46 bytes") << Records{{"a", "b", "c", "fifteen chars.."}, {"a", "b", "c", "fifteen chars.."}};
        // A bar inside the description must survive the round trip. When reading, every bar after
        // the third stays in the description.
        QTest::newRow("bar in description") << Records{{"u", "p", "w", "a | b"}};
        // A description with a line break, which the reader turns back into CR LF.
        QTest::newRow("two-line description") << Records{{"u", "p", "w", "one\r\ntwo"}};
        // Characters outside a single-byte code page must come back unchanged.
        QTest::newRow("beyond code page") << Records{{"\u4e2d", "\u00e9\u20ac", "", "\u2603"}};
    }
    void readerAcceptsItsOwnOutput() {
        QFETCH(Records, records);
        QCOMPARE(show(readExchangeFile(ascii(exchangeFileText(records)))), show(records));
    }

    void bodyOfWholeLinesIsFollowedByEmptyLine() {
        const QString text = exchangeFileText({{"a", "b", "c", "fifteen chars.."}});
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 6);  // BEGIN, body, empty, END, digest, and "" after the last CR LF
        // A full body line is 69 characters, which is the wrap width.
        QCOMPARE(lines[1].size(), 69);
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[3], QStringLiteral("----- END KORVANE KEYFOLD FILE -----"));
    }

    void recordLinesAreParsed_data() {
        QTest::addColumn<QString>("recordText");
        QTest::addColumn<Records>("records");
        // The [crlf] marker is recognized in any letter case and becomes CR LF.
        QTest::newRow("marker in any case")
            << "u|p|w|a[crlf]b[CrLf]c\r\n" << Records{{"u", "p", "w", "a\r\nb\r\nc"}};
        QTest::newRow("extra bars stay in description") << "a|b|c|d|e\r\n" << Records{{"a", "b", "c", "d|e"}};
        // With fewer bars, the last field is always the description and the missing middle fields
        // are empty. So "a|b|c" has an empty url, and one bar leaves only the user and the
        // description.
        QTest::newRow("two bars") << "a|b|c\r\n" << Records{{"a", "b", "", "c"}};
        QTest::newRow("one bar") << "a|b[CRLF]\r\n" << Records{{"a", "", "", "b\r\n"}};
        QTest::newRow("no bar") << "just text\r\n" << Records{{"", "", "", "just text"}};
        // A lone CR or a lone LF ends a record just as CR LF does.
        QTest::newRow("lone CR and LF split records")
            << "u|p|w|x\ry\nz\r\n" << Records{{"u", "p", "w", "x"}, {"", "", "", "y"}, {"", "", "", "z"}};
        QTest::newRow("no final line break") << "u|p|w|d" << Records{{"u", "p", "w", "d"}};
    }
    void recordLinesAreParsed() {
        QFETCH(QString, recordText);
        QFETCH(Records, records);
        QCOMPARE(show(readExchangeFile(ascii(fileAround(recordText)))), show(records));
    }

    void fileLineBreaksAndHeaders_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = exchangeFileText({{"u", "p", "w", "d"}});
        QTest::newRow("lone LF") << ascii(QString(text).replace("\r\n", "\n"));
        QTest::newRow("lone CR") << ascii(QString(text).replace("\r\n", "\r"));
        QTest::newRow("no final break") << ascii(text.chopped(2));
        // Neither the BEGIN line's text nor the END line's text is checked.
        QTest::newRow("headers not compared")
            << ascii(QString(text).replace("BEGIN", "START").replace("----- END KORVANE KEYFOLD FILE -----", "x"));
        // Lower-cases the first body line, the second line of the file, so its hex digits become
        // lower-case.
        QTest::newRow("lower-case body hex") << ascii(text.section("\r\n", 0, 0) + "\r\n" +
                                                      text.section("\r\n", 1, 1).toLower() + "\r\n" +
                                                      text.section("\r\n", 2));
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF") + ascii(text);
        QByteArray le("\xFF\xFE");
        QByteArray be("\xFE\xFF");
        // Widens each ASCII character to a UTF-16 unit in the byte order its mark announces.
        for (const QChar c : text) {
            le += char(c.unicode() & 0xFF) + QByteArray(1, '\0');
            be += QByteArray(1, '\0') + char(c.unicode() & 0xFF);
        }
        QTest::newRow("UTF-16LE BOM") << le;
        QTest::newRow("UTF-16BE BOM") << be;
    }
    void fileLineBreaksAndHeaders() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(show(readExchangeFile(bytes)), QStringLiteral("u|p|w|d"));
    }

    void invalidFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = exchangeFileText({{"user", "pass", "web", "desc"}});
        QTest::newRow("empty") << QByteArray();
        // Two lines are too few. Even an empty file has a BEGIN, an END and a digest line.
        QTest::newRow("two lines") << QByteArray("a\r\nd41d8cd98f00b204e9800998ecf8427e\r\n");
        // The last 34 characters are the 32-digit digest and its CR LF. A digest in upper case is
        // refused.
        QTest::newRow("upper-case digest") << ascii(text.left(text.size() - 34) + text.right(34).toUpper());
        // Breaks the hex of the record text's first two characters, so the body no longer decodes.
        QTest::newRow("body not percent-hex") << ascii(QString(text).replace("%75%73", "%75%ZZ"));
        // The hex is still valid, but the first character changes, so the digest no longer
        // matches.
        QTest::newRow("changed first character") << ascii(QString(text).replace("%75%73", "%76%73"));
        // An FF FE mark before single-byte text makes the reader take it as UTF-16LE, pairing the
        // bytes into other characters.
        QTest::newRow("BOM turns text into nonsense") << QByteArray("\xFF\xFE") + ascii(text);
    }
    void invalidFilesAreRefused() {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(ExchangeFileError, readExchangeFile(bytes));
    }

    // The message quotes the two characters as the file's encoding reads
    // them: a byte without a byte-order mark is a Windows-1252 character.
    void badPairIsQuotedAsTheFileReadsIt_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("quoted");
        const QByteArray file = ascii(exchangeFileText({{"user", "pass", "web", "desc"}}));
        QByteArray ansi = file;
        // Without a mark, the byte 0x80 is read as Windows-1252, which is U+20AC, and the message
        // quotes it that way.
        ansi.replace("%75%73", "%75%7\x80");
        QTest::newRow("ANSI byte") << ansi << QStringLiteral("$7\u20ac");
        // After a UTF-8 mark, C2 80 decodes to U+0080, so the message quotes that character.
        QTest::newRow("UTF-8 after its mark") << QByteArray("\xEF\xBB\xBF") + QByteArray(file).replace("%75%73", "%75%7\xC2\x80")
                                              << QStringLiteral("$7\u0080");
        // The line break inside the pair is skipped, so the pair the message quotes is "7Z".
        QTest::newRow("split by a line break")
            << QByteArray(file).replace("%75%73", "%75%\r\n7Z") << QStringLiteral("$7Z");
    }
    void badPairIsQuotedAsTheFileReadsIt() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, quoted);
        try {
            readExchangeFile(bytes);
            QFAIL("no ExchangeFileError");
        } catch (const ExchangeFileError& e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("the body is not percent-hex: '%1' is not a valid integer value").arg(quoted));
        }
    }

    // Three lines hold no body: the digest is that of the empty text.
    void threeLinesAreAnEmptyFile() {
        QVERIFY(readExchangeFile("BEGIN\r\nEND\r\nd41d8cd98f00b204e9800998ecf8427e").empty());
        // The same three lines with a digest other than the empty text's are refused.
        QVERIFY_THROWS_EXCEPTION(ExchangeFileError,
                                 readExchangeFile("BEGIN\r\nEND\r\n0000000000000000000000000000000\r\n"));
    }

    // The digest covers only about the first half of the record text: a
    // change near its end is not noticed.
    void digestCoversFirstHalfOnly() {
        // Each record is 13 units, so the text is 26 units and 52 bytes. md5Text hashes the first
        // 26 bytes, which is the first record only.
        const QString recordText = QStringLiteral("first|p|w|d\r\nlast|p|w|tail\r\n");
        const QString changed = QString(recordText).replace("tail", "TAIL");
        QCOMPARE(md5Text(changed), md5Text(recordText));
        // The file holds the changed text with the digest of the unchanged text, and the reader
        // still accepts it.
        const auto records = readExchangeFile(ascii(fileAround(changed, md5Text(recordText))));
        QCOMPARE(records.back().description, QStringLiteral("TAIL"));
    }

    void writeReplacesFileWithAsciiText() {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.kfd");
        const Records records{{"u", "\u00e9", "w", "one\r\ntwo"}};
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is longer than the new file, so any bytes left over would show in the
        // comparison below.
        old.write(QByteArray(4096, 'x'));
        old.close();
        writeExchangeFile(path, records);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The file holds exactly the exchangeFileText output, so characters beyond ASCII reach it
        // only in encoded form.
        QCOMPARE(bytes, ascii(exchangeFileText(records)));
        QCOMPARE(show(readExchangeFile(bytes)), show(records));
    }

#ifdef Q_OS_UNIX
    // The file holds every credential in the clear: whoever could read the
    // file it replaced must not read this one.
    void theFileIsForItsOwnerOnlyAlsoWhenItReplacesOne() {
        const test::UsualUmask umask;
        QTemporaryDir dir;
        const QString fresh = dir.filePath("new.kfd");
        writeExchangeFile(fresh, Records{{"u", "p", "w", "d"}});
        QCOMPARE(test::fileMode(fresh), QStringLiteral("0600"));

        const QString existing = dir.filePath("existing.kfd");
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        // The existing file is group-readable. Writing over it must narrow its mode to 0600 and
        // still fill it.
        QVERIFY(test::setFileMode(existing, 0640));
        writeExchangeFile(existing, Records{{"u", "p", "w", "d"}});
        QCOMPARE(test::fileMode(existing), QStringLiteral("0600"));
        QVERIFY(QFileInfo(existing).size() > 0);
    }
#endif

    void writeToMissingFolderThrows() {
        QTemporaryDir dir;
        // The write into a folder that does not exist must throw a std::runtime_error or a type
        // derived from it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 writeExchangeFile(dir.filePath("missing/out.kfd"), Records{{"u", "p", "w", "d"}}));
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestExchangeFile)
#include "ExchangeFileTest.moc"
