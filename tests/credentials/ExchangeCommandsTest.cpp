/*
 * Exports the open key file's list to the app's exchange file and imports such a file back, using
 * the list menu's Exporttofilekfd1 and Importfromfilekfd1 actions with the file choice fed in as a
 * queued chooser reply. Exported files are checked with store::readExchangeFile, and valid input
 * files are built with store::exchangeFileText. init adds a second key file, Other, as the target
 * of the round trip. Cleanup requires that every queued answer was used and that no message is
 * left unread, so each test that expects a message must read it.
 */
#include "CredentialFixture.h"

#include "store/Database.h"
#include "store/ExchangeFile.h"
#include "store/Schema.h"
#include "support/core/FileLinks.h"
#include "support/core/Files.h"
#include "support/core/TestRegistry.h"
#include "ui/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace credentials;

class ExchangeCommandsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;
    // Id of the second key file that init inserts at the root.
    const QString otherKey = QStringLiteral("1");

    // The app's folder is used as a prefix directly, so it must end in a separator.
    QString path(const QString& name) const { return f->app.folder() + name; }

    // The rows cover a two-line description with fav "1", a '|' inside the user name and the
    // description with an empty address, and an empty description. The fixture's key file is
    // opened last, so the list shows all three.
    void listThree() {
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"), QStringLiteral("ua"), QStringLiteral("l1\r\nl2"),
                      QStringLiteral("1"));
        f->storeEntry(QStringLiteral("b|x"), QStringLiteral("p b"), QString(), QStringLiteral("d|b"));
        f->storeEntry(QStringLiteral("c"), QStringLiteral("pc"), QStringLiteral("uc"), QString());
        f->open(f->keyId);
    }

    void exportTo(const QString& name) {
        ui::testing::queueChooserReply(name);
        f->action("Exporttofilekfd1")->trigger();
    }
    void importFrom(const QString& name) {
        ui::testing::queueChooserReply(name);
        f->action("Importfromfilekfd1")->trigger();
    }
    // A valid exchange file of three records.
    QByteArray threeRecordFile() {
        return store::exchangeFileText({{"x", "px", "ux", "dx"}, {"y", "py", "", ""}, {"z", "pz", "", "dz"}})
            .toLatin1();
    }

private slots:
    void init() {
        f = std::make_unique<CredentialFixture>();
        store::insertKey(f->user, otherKey, QStringLiteral("-1"), QStringLiteral("Other"));
    }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        QCOMPARE(shownTitlesAndTexts(), QStringList());
        f.reset();
    }

    void exportThenImportRoundTrip() {
        listThree();
        exportTo(path(QStringLiteral("out")));
        QVERIFY(QFile::exists(path(QStringLiteral("out.kfd"))));

        // The file is imported into Other, so the new rows do not mix with the originals.
        f->open(otherKey);
        importFrom(path(QStringLiteral("out.kfd")));
        QCOMPARE(f->rowCount(), 3);
        const auto stored = f->stored(otherKey);
        QCOMPARE(stored.size(), size_t(3));
        const QList<QStringList> expected{{"a", "pa", "ua", "l1\r\nl2"}, {"b|x", "p b", "", "d|b"}, {"c", "pc", "uc", ""}};
        // The "|" in the first user name shifts the later fields on import.
        QCOMPARE(stored[1].user, QStringLiteral("b"));
        QCOMPARE(stored[1].password, QStringLiteral("x"));
        QCOMPARE(stored[1].url, QStringLiteral("p b"));
        QCOMPARE(stored[1].description, QStringLiteral("|d|b"));
        QCOMPARE((QStringList{stored[0].user, stored[0].password, stored[0].url, stored[0].description}), expected[0]);
        QCOMPARE((QStringList{stored[2].user, stored[2].password, stored[2].url, stored[2].description}), expected[2]);
        // Imported credentials get fresh ids and are never favourites.
        QCOMPARE((QStringList{stored[0].id, stored[1].id, stored[2].id}), (QStringList{"3", "4", "5"}));
        for (const auto& entry : stored) QCOMPARE(entry.fav, QStringLiteral("0"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f->star(i), 30);
            QCOMPARE(f->shown(i, PasswordColumn), QStringLiteral("*******"));
            QCOMPARE(f->row(i).dataId, stored[size_t(i)].id);
            QCOMPARE(f->row(i).fields.password, stored[size_t(i)].password);
        }
        QCOMPARE(f->row(0).fields.description, QStringLiteral("l1\r\nl2"));
    }

    // Only a lowercase ".kfd" counts as the extension. Any other ending, ".KFD" included, gets
    // ".kfd" added, and a dot in a folder name is not mistaken for one.
    void exportNameGetsTheExtension_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("none") << "out" << "out.kfd";
        QTest::newRow(".kfd") << "out.kfd" << "out.kfd";
        QTest::newRow(".KFD") << "out.KFD" << "out.KFD.kfd";
        QTest::newRow(".txt") << "out.txt" << "out.txt.kfd";
        QTest::newRow("dot in a folder only") << "sub.d/out" << "sub.d/out.kfd";
    }
    void exportNameGetsTheExtension() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QVERIFY(QDir(f->app.folder()).mkpath(QStringLiteral("sub.d")));
        listThree();
        exportTo(path(chosen));
        QVERIFY(QFile::exists(path(written)));
        // When the extension is added, no file is created under the bare chosen name.
        if (chosen != written) QVERIFY(!QFile::exists(path(chosen)));
    }

    void cancelledOrBlankChoiceWritesNothing() {
        listThree();
        // std::nullopt stands for a cancelled chooser. Neither a cancel nor a blank name writes a
        // file or shows a message, and a cancelled import leaves the 3 rows alone.
        ui::testing::queueChooserReply(std::nullopt);
        f->action("Exporttofilekfd1")->trigger();
        exportTo(QStringLiteral("  "));
        QVERIFY(!QFile::exists(QStringLiteral("  .kfd")));
        ui::testing::queueChooserReply(std::nullopt);
        f->action("Importfromfilekfd1")->trigger();
        QCOMPARE(f->rowCount(), 3);
    }

    void exportWhileHiddenWritesPlainPasswordsAndReplacesTheFile() {
        listThree();
        // The old 10000-byte file is longer than the export, so reading three records back shows
        // that it was replaced, not written over in place.
        writeFile(path(QStringLiteral("out.kfd")), QByteArray(10000, 'x'));
        QVERIFY(f->action("ViewablePassword1")->isChecked());
        exportTo(path(QStringLiteral("out.kfd")));
        const auto records = store::readExchangeFile(contents(path(QStringLiteral("out.kfd"))));
        QCOMPARE(records.size(), size_t(3));
        // The passwords come out in plain text while the ViewablePassword1 action is checked.
        QCOMPARE(records[0].password, QStringLiteral("pa"));
        QCOMPARE(records[2].password, QStringLiteral("pc"));
    }

    // The save dialog's choice goes through the same refusal as every
    // export: the vault under another name, or what is not a regular file,
    // is left as it was and the person is told why.
    void exportOntoTheVaultOrANonFileIsRefused_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("a symbolic link to the database") << "link";
        QTest::newRow("a pipe") << "pipe";
    }
    void exportOntoTheVaultOrANonFileIsRefused() {
        QFETCH(QString, target);
        listThree();
        const QString chosen = path(target + QStringLiteral(".kfd"));
        // "link" makes a symbolic link to the database and "pipe" makes a FIFO, both under the
        // .kfd name the export would use.
        QVERIFY(target == "link" ? QFile::link(f->app.databaseFile(), chosen) : store::test::makeFifo(chosen));
        const QByteArray vault = contents(f->app.databaseFile());
        exportTo(chosen);
        const QStringList shown = shownTitlesAndTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(QStringLiteral("Cannot export")), qPrintable(shown[0]));
        // The database bytes are unchanged, the link is still a link, and the FIFO is still not a
        // regular file.
        QCOMPARE(contents(f->app.databaseFile()), vault);
        QCOMPARE(QFileInfo(chosen).isSymLink(), target == "link");
        QCOMPARE(QFileInfo(chosen).isFile(), target == "link");
    }

    void exportTakesTheRowsAsTheyNowAre() {
        listThree();
        f->select({2});
        ui::testing::queuePromptReply(QStringLiteral("edited"));
        // The password is changed through the Password2 action, whose prompt gets "edited". The
        // captions of that prompt are then taken so none are left over.
        f->action("Password2")->trigger();
        ui::testing::takePromptCaptions();
        exportTo(path(QStringLiteral("now")));
        const auto records = store::readExchangeFile(contents(path(QStringLiteral("now.kfd"))));
        QCOMPARE(records[2].password, QStringLiteral("edited"));
    }

    void importingTwiceAddsTwiceWithNewIds() {
        writeFile(path(QStringLiteral("in.kfd")), threeRecordFile());
        importFrom(path(QStringLiteral("in.kfd")));
        // Importing the same file twice adds all three records each time, with ids 0 to 5 in
        // order; row 3 is the first record of the second import.
        importFrom(path(QStringLiteral("in.kfd")));
        QCOMPARE(f->rowCount(), 6);
        const auto stored = f->stored();
        QCOMPARE(stored.size(), size_t(6));
        QStringList ids;
        for (const auto& entry : stored) ids << entry.id;
        QCOMPARE(ids, (QStringList{"0", "1", "2", "3", "4", "5"}));
        QCOMPARE(stored[3].user, QStringLiteral("x"));
    }

    void damagedFileIsRefusedAndStoresNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray changed = threeRecordFile();
        // Swaps the second character after the first '%' between '6' and '7', so the percent form
        // stays valid but the content no longer matches.
        changed[changed.indexOf('%') + 2] = changed.at(changed.indexOf('%') + 2) == '7' ? '6' : '7';
        QTest::newRow("changed body") << changed;
        QByteArray badHex = threeRecordFile();
        badHex[badHex.indexOf('%') + 1] = 'Z';
        QTest::newRow("not percent-hex") << badHex;
        QTest::newRow("two lines") << QByteArray("a\r\nb\r\n");
        QByteArray upperDigest = threeRecordFile();
        // lastIndexOf starts three bytes before the end so that it skips the final "\r\n" and
        // finds the break before the last line; only that last line is uppercased.
        QTest::newRow("digest in upper case") << upperDigest.left(upperDigest.lastIndexOf("\r\n", upperDigest.size() - 3))
                                                     + upperDigest.mid(upperDigest.lastIndexOf("\r\n", upperDigest.size() - 3)).toUpper();
    }
    void damagedFileIsRefusedAndStoresNothing() {
        QFETCH(QByteArray, bytes);
        writeFile(path(QStringLiteral("bad.kfd")), bytes);
        importFrom(path(QStringLiteral("bad.kfd")));
        // Every kind of damage gets the same message and adds nothing.
        QCOMPARE(shownTitlesAndTexts(),
                 QStringList{QStringLiteral(
                     "Wrong file / This file is not a valid Korvane Password File, please choose a valid file !")});
        QCOMPARE(f->rowCount(), 0);
        QVERIFY(f->stored().empty());
    }

    // The store refuses the second record: the first is rolled back with it
    // and no row is appended.
    void storeFailureMidwayStoresNothing() {
        // The trigger lets an insert through only while the data table is empty. The first record
        // is stored and the second aborts, so the empty table afterwards shows that the first
        // insert was rolled back with it.
        store::execStatement(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON data "
                                            "WHEN (SELECT count(*) FROM data) >= 1 "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                             {});
        writeFile(path(QStringLiteral("in.kfd")), threeRecordFile());
        importFrom(path(QStringLiteral("in.kfd")));
        QCOMPARE(shownTitlesAndTexts().size(), 1);
        QCOMPARE(f->rowCount(), 0);
        QVERIFY(f->stored().empty());
    }

    // A missing file shows no message, which cleanup checks, and adds no rows.
    void missingFileIsIgnoredSilently() {
        importFrom(path(QStringLiteral("nowhere.kfd")));
        QCOMPARE(f->rowCount(), 0);
    }

    void emptyListRoundTrip() {
        exportTo(path(QStringLiteral("empty")));
        // Even an empty list writes four "\r\n"-ended lines, and importing that file back adds
        // nothing.
        QCOMPARE(contents(path(QStringLiteral("empty.kfd"))).count("\r\n"), 4);
        importFrom(path(QStringLiteral("empty.kfd")));
        QCOMPARE(f->rowCount(), 0);
    }
};

KEYFOLD_TEST_MAIN(ExchangeCommandsTest)
#include "ExchangeCommandsTest.moc"
