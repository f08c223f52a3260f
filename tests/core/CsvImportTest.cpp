// CSV files of browsers and password managers read, planned and stored,
// then read back through the store; hostile files refused with nothing
// stored; duplicates; the export read back as the same tree.

#include "core/CsvExport.h"
#include "core/CsvFormats.h"
#include "core/CsvReader.h"
#include "core/CsvRecords.h"
#include "core/ImportPlan.h"
#include "store/Backups.h"
#include "store/BulkOps.h"
#include "store/ExportTarget.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/FileModes.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QFile>
#include <QtTest>
#include <memory>

namespace {

// The two accounts each sign in with their own key through signIn, so one test can export from one
// account and import into another.
const QString alice = QStringLiteral("alice");
const QString bob = QStringLiteral("bob");
const QString aliceKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString bobKey = QStringLiteral("fedcba9876543210fedcba9876543210");

// Gives the path of a file in the csv folder under the test data directory set at build time.
QString fixture(const QString& name) { return QStringLiteral(KEYFOLD_TEST_DATA "/csv/") + name; }

// Picks the layout from the header alone and throws if no known format matches, so the import
// helpers only take files of a recognised format. Other files need a layout built by hand, as in
// chosenColumnsReadAnyFile.
core::CsvRecords recordsOf(const core::CsvTable& table) {
    const auto format = core::recogniseFormat(table.header);
    if (!format) throw std::runtime_error("format not recognised");
    return core::readRecords(table, format->layout);
}

// The whole import as the window and keyfold-cli run it.
core::ImportPlan importTable(const QString& user, const core::CsvTable& table, core::ImportChoice choice = {}) {
    const core::CsvRecords records = recordsOf(table);
    // The ground is read from the store before planning, so the plan sees the folders, key files
    // and credentials already there. Reuse of existing places and duplicate counting in the later
    // tests depend on this.
    const core::ImportGround ground = core::readImportGround(user, records.records, choice.openKeyId);
    core::ImportPlan plan = core::planImport(records, ground, choice);
    // Only the batch is written. The plan is returned so tests can check its counts, such as
    // emptyRows, duplicates and targets.
    store::storeImport(user, plan.batch);
    return plan;
}

// Goes through readCsvFile, which checks the file size before reading; other tests hand bytes to
// parseCsv directly.
core::ImportPlan importFile(const QString& user, const QString& path, core::ImportChoice choice = {}) {
    return importTable(user, core::readCsvFile(path), choice);
}

// Every stored credential of the account as "key file path|user|password|
// address|description|favourite", key files in tree order.
QStringList landing(const QString& user, bool withFavourite = true) {
    // Folders and key files of the account are shaped into one tree, and below() walks it in
    // order, so the returned lines follow the tree and not the storage order.
    const core::TreeShape tree(core::planTree(store::readFolders(user), store::readKeys(user)));
    QStringList lines;
    for (int index : tree.below()) {
        // Only key files hold credentials; folders are passed over here but still give the path
        // through names().
        if (!tree.node(index).isKey) continue;
        for (const store::Credential& c : store::readCredentials(user, tree.node(index).id))
            lines << QStringList{tree.names(index).join(u'/'), c.user, c.password, c.url, c.description}.join(u'|') +
                         (withFavourite ? u'|' + c.fav : QString());
    }
    return lines;
}

// A folder's path ends in '/' and a key file's does not, so a folder and a key file of the same
// name stay apart, as in "Social/" and "Social/Media".
QStringList treePaths(const QString& user) {
    const core::TreeShape tree(core::planTree(store::readFolders(user), store::readKeys(user)));
    QStringList paths;
    for (int index : tree.below()) paths << tree.names(index).join(u'/') + (tree.node(index).isKey ? "" : "/");
    return paths;
}

}  // namespace

// Each test gets a fresh temporary database with alice signed in. Tests compare the stored rows or
// the read-back credentials, not the plan alone.
class CsvImportTest : public QObject {
    Q_OBJECT
    std::unique_ptr<store::test::TempDatabase> db_;
    // The signed-in session. It is dropped before the database in cleanup and replaced in signIn.
    std::unique_ptr<store::test::SessionScope> session_;

    // Every row of the database file. Tests compare this before and after a refused operation to
    // show nothing was written.
    QStringList allRows() const { return store::test::databaseRows(db_->path()); }
    void signIn(const QString& user, const QString& key) {
        // The old session is ended first, so two sessions never exist at once. Assigning alone
        // would build the new scope before the old one is destroyed.
        session_.reset();
        session_ = std::make_unique<store::test::SessionScope>(user, key);
    }

private slots:
    void init() {
        db_ = store::test::startStoreTest();
        QVERIFY(db_->isValid());
        // The schema must exist before signIn and before the tests' own inserts.
        store::ensureDatabase();
        signIn(alice, aliceKey);
    }
    void cleanup() {
        // The session goes before the database it works on.
        session_.reset();
        db_.reset();
    }

    void formatLandsWithItsFields_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        // The number of file rows that give nothing to store. Only the second format's fixture has
        // one.
        QTest::addColumn<int>("emptyRows");
        QTest::addColumn<QStringList>("expected");
        // Rows without a group land in a key file named Imported. The description is the title,
        // then CR LF, then the notes, and the last field 0 or 1 is the favourite flag. Quotes,
        // commas, leading spaces and non-ASCII text come through unchanged.
        QTest::newRow("Chrome") << "chrome.csv" << "chrome" << 0
                                << QStringList{
                                       "Imported|alice@example.com|pa\"ss,word|https://mail.example.com|Mail, personal|0",
                                       "Imported|alice|s3cret|https://bank.example|Bank\r\nBranch: Zürich\r\nPIN in the safe|0",
                                       "Imported|bob| spaced |https://café.example|Café|0"};
        QTest::newRow("Firefox") << "firefox.csv" << "firefox" << 1
                                 << QStringList{"Imported|fox|pw,1|https://www.example.com||0",
                                                "Imported|jörg|€uro|https://münchen.example||0",
                                                "Imported|||https://only-an-address.example||0"};
        // A group such as Social/Media becomes a folder Social holding a key file Media. A row
        // with no user, password or address still lands when it has a title or notes.
        QTest::newRow("Bitwarden")
            << "bitwarden.csv" << "bitwarden" << 0
            << QStringList{"Social/Media|tw_user|tw,pw|https://twitter.com|Twitter\r\nLine one\r\nLine two\r\n"
                           "TOTP: JBSWY3DPEHPK3PXP|1",
                           "Work|worker|say \"hi\"|https://intra.example|Intranet|0",
                           "Work||||Door code\r\n1234 then #|0",
                           "Imported|solo|pw3|https://nofolder.example|No folder|0"};
        // Notes keep their own bare LF inside the CR LF join, and a one-time code column is added
        // to the description as a "TOTP: " line.
        QTest::newRow("KeePassXC")
            << "keepassxc.csv" << "keepassxc" << 0
            << QStringList{"Email/Personal|me@gmail.com|g,pw|https://mail.google.com|Gmail|0",
                           "Email/Personal|me@outlook.com|o\"pw|https://outlook.com|Outlook\r\nRecovery:\nphone\r\n"
                           "TOTP: otpauth://totp/x?secret=ABC|0",
                           "Imported|top|tp||Top level\r\nnote only|0",
                           "Bank|€|x||Ünïcödé|0"};
        QTest::newRow("1Password")
            << "1password.csv" << "1password" << 0
            << QStringList{"Imported|octo|gh,pw|https://github.com|GitHub\r\nTwo\r\nlines\r\n"
                           "TOTP: otpauth://totp/GitHub?secret=ABC|1",
                           "Imported|françois|mdp|https://cafe.example|Café|0",
                           "Imported||1234||Bank|1"};
        // A note holding its own fields, "NoteType:Server" and the rest, is kept as text after the
        // title.
        QTest::newRow("LastPass") << "lastpass.csv" << "lastpass" << 0
                                  << QStringList{"Personal/Shopping|ann|a,pw|https://a.example|Alpha\r\nnote, with comma|1",
                                                 "Work|ben|bpw|https://b.example|Beta\r\nTOTP: KEY123|0",
                                                 "Imported|||http://sn|Gamma\r\nNoteType:Server\nHostname:x|0"};
    }
    void formatLandsWithItsFields() {
        QFETCH(QString, file);
        QFETCH(QString, format);
        QFETCH(int, emptyRows);
        QFETCH(QStringList, expected);
        const core::CsvTable table = core::readCsvFile(fixture(file));
        // The format name is checked on its own first, so a file read with the wrong layout fails
        // here rather than further down in the landing lines.
        QCOMPARE(core::recogniseFormat(table.header).value().name, format);
        const core::ImportPlan plan = importTable(alice, table);
        QCOMPARE(plan.emptyRows, emptyRows);
        QCOMPARE(landing(alice), expected);
    }

    // New folders get the depth of their place and colour "Normal"; every id
    // is the smallest free one, as the tree commands give them.
    void groupsMakeFoldersAndKeyFilesWithFreeIds() {
        store::insertFolder(alice, "1", "-1", "0", "Elsewhere", "5");
        store::insertKey(alice, "0", "1", "Somewhere");
        importFile(alice, fixture(QStringLiteral("keepassxc.csv")));
        const auto folders = store::readFolders(alice);
        // The existing folder plus one new folder Email. Personal goes under Email as a key file,
        // not as a second folder.
        QCOMPARE(folders.size(), size_t(2));
        // Id 1 was taken, so Email gets 0. Its parent -1 is the top of the tree, which gives depth
        // 0, and colour 0 is the one called Normal.
        QCOMPARE(QStringList({folders[1].id, folders[1].parentId, folders[1].depth, folders[1].colour, folders[1].name}),
                 QStringList({"0", "-1", "0", "0", "Email"}));
        QStringList keys;
        for (const auto& key : store::readKeys(alice)) keys << key.id + ':' + key.parentId + ':' + key.name;
        // Key id 0 was taken, so the new key files get 1, 2 and 3, in the order their groups come
        // in this file. Personal goes in the new folder 0, while Imported and Bank go at the top.
        QCOMPARE(keys, QStringList({"0:1:Somewhere", "1:0:Personal", "2:-1:Imported", "3:-1:Bank"}));
    }

    // A folder or key file of the same name at the same place is used again;
    // the same name elsewhere, or in other letters, is not.
    void existingFoldersAndKeyFilesAreReused() {
        store::insertFolder(alice, "0", "-1", "0", "Social", "2");
        store::insertKey(alice, "0", "0", "Media");
        store::insertKey(alice, "1", "-1", "Imported");
        store::insertKey(alice, "2", "0", "Work");
        store::insertKey(alice, "3", "-1", "work");
        const core::ImportPlan plan = importFile(alice, fixture(QStringLiteral("bitwarden.csv")));
        // Social already exists, so no folder is made. The one new key file is the top-level Work:
        // the Work under Social is elsewhere, and the top-level "work" differs in letter case.
        QCOMPARE(plan.batch.folders.size(), size_t(0));
        QCOMPARE(plan.batch.keyFiles.size(), size_t(1));
        QCOMPARE(plan.targets.size(), size_t(3));
        // The targets come as Social/Media, Work and Imported, and only the second is new.
        QVERIFY(!plan.targets[0].isNew && plan.targets[1].isNew && !plan.targets[2].isNew);
        QCOMPARE(treePaths(alice), QStringList({"Social/", "Social/Media", "Social/Work", "Imported", "work", "Work"}));
        QCOMPARE(store::readCredentials(alice, "0").size(), size_t(1));
        QCOMPARE(store::readCredentials(alice, "1").size(), size_t(1));
        // The new Work took id 4, the smallest free after 0 to 3, and holds both Work rows.
        QCOMPARE(store::readCredentials(alice, "4").size(), size_t(2));
    }

    void intoTheOpenKeyFileIgnoresGroups() {
        store::insertKey(alice, "4", "-1", "Open");
        // The second field of the choice is the id of the open key file. All three rows go there,
        // and although the file has groups, no folder or key file is made.
        const core::ImportPlan plan = importFile(alice, fixture(QStringLiteral("lastpass.csv")), {false, "4", false});
        QCOMPARE(plan.targets.size(), size_t(1));
        QCOMPARE(plan.targets[0].path, QStringList{"Open"});
        QCOMPARE(plan.targets[0].count, 3);
        QCOMPARE(treePaths(alice), QStringList{"Open"});
        QCOMPARE(store::readCredentials(alice, "4").size(), size_t(3));
    }

    // Each is refused as a whole, with the line where it goes wrong.
    void hostileFileIsRefusedWithNothingStored_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        const QByteArray header = "name,url,username,password\r\n";
        QTest::newRow("unbalanced quote") << header + "A,https://a,u,p\r\nB,https://b,u,\"open\r\nC,https://c,u,p\r\n"
                                          << 3 << "never closed";
        QTest::newRow("quote inside a field") << header + "A,https://a,u,p\"q\r\n" << 2 << "quote";
        QTest::newRow("quote after a closing quote")
            << header + "A,\"multi\nline\",u,p\r\nB,\"https://b\nc\"x,u,p\r\n" << 5 << "line 4";
        QTest::newRow("invalid UTF-8") << header + "A,https://a,u,p\r\nB,https://b,\xC3\x28,p\r\n" << 3 << "UTF-8";
        QTest::newRow("overlong UTF-8") << header + "A,https://a,\xC0\xAF,p\r\n" << 2 << "UTF-8";
        QTest::newRow("row wider than the header")
            << header + "A,https://a,u,p\r\nB,\"https://b\r\n\",u,p,extra\r\n" << 3 << "5 fields";
        QTest::newRow("NUL byte") << header + "A,https://a,u,p\r\n\r\nB,https://b,u" + QByteArray(1, '\0') + "p\r\n"
                                  << 4 << "NUL";
        QTest::newRow("no header: empty file") << QByteArray() << 1 << "no header";
        QTest::newRow("no header: blank lines") << QByteArray("\r\n\n\r\n") << 1 << "no header";
        QTest::newRow("no header: nameless columns") << QByteArray(" , ,\t\nA,b,c\n") << 1 << "names no column";
    }
    void hostileFileIsRefusedWithNothingStored() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, says);
        // An existing key file gives rows that a partial import could have added to, so unchanged
        // rows show the refusal was whole.
        store::insertKey(alice, "0", "-1", "Imported");
        const QStringList before = allRows();
        try {
            importTable(alice, core::parseCsv(bytes));
            QFAIL("the file was not refused");
        } catch (const core::CsvError& e) {
            QCOMPARE(e.line(), line);
            const QString message = QString::fromUtf8(e.what());
            // Each message starts with "Line N: ", with the same N as line().
            QVERIFY2(message.startsWith(QStringLiteral("Line %1: ").arg(line)), qPrintable(message));
            QVERIFY2(message.contains(says, Qt::CaseInsensitive), qPrintable(message));
        }
        QCOMPARE(allRows(), before);
    }

    // The size is looked at before a byte is read: the file is sparse.
    void fileOverTheLimitIsRefused() {
        const QString path = db_->folder() + QStringLiteral("huge.csv");
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.write("name,url,username,password\n") > 0);
        // The header and then zero bytes up to 65 × 1024 × 1024 bytes, made by resize without
        // writing. If the content were read first, the NUL bytes would be reported instead of the
        // size.
        QVERIFY(huge.resize(65 * 1024 * 1024));
        huge.close();
        const QStringList before = allRows();
        try {
            importFile(alice, path);
            QFAIL("the file was not refused");
        } catch (const core::CsvError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The file is larger than 64 MB, the most that can be imported."));
        }
        QCOMPARE(allRows(), before);
        // 64 MB itself is read.
        QVERIFY(huge.resize(core::maxCsvFileBytes));
        QVERIFY_THROWS_EXCEPTION(core::CsvError, core::readCsvFile(path));  // NUL bytes, but past the size check
    }

    // Same key file, user name, address and password: skipped and counted
    // unless kept; compared as the store gives text back.
    void duplicatesOfStoredCredentialsAreSkippedAndCounted() {
        store::insertKey(alice, "0", "-1", "Imported");
        // The first stored row matches a file row on key file, user, address and password and
        // differs only in description, which the comparison ignores. The second differs in
        // password, so its file row is new.
        store::insertEntries(alice, "0", {{{}, "alice", "s3cret", "https://bank.example", "other text", "0"},
                                          {{}, "bob", "other password", "https://café.example", "Café", "0"}});
        core::ImportPlan plan = importFile(alice, fixture(QStringLiteral("chrome.csv")));
        QCOMPARE(plan.duplicates, 1);
        // The one duplicate is skipped. The other two rows are stored, giving 2 + 2 = 4.
        QCOMPARE(plan.skipped(), 1);
        QCOMPARE(plan.targets[0].count, 2);
        QCOMPARE(store::readCredentials(alice, "0").size(), size_t(4));

        plan = importFile(alice, fixture(QStringLiteral("chrome.csv")));
        // Now every file row is already stored, so all three are duplicates and the batch is
        // empty.
        QCOMPARE(plan.duplicates, 3);
        QCOMPARE(plan.batch.entries.size(), size_t(0));
        QCOMPARE(store::readCredentials(alice, "0").size(), size_t(4));

        // The last field of the choice keeps duplicates. They are still counted, 3, but nothing is
        // skipped, and 4 + 3 = 7 credentials are stored.
        plan = importFile(alice, fixture(QStringLiteral("chrome.csv")), {true, {}, true});
        QCOMPARE(plan.duplicates, 3);
        QCOMPARE(plan.skipped(), 0);
        QCOMPARE(store::readCredentials(alice, "0").size(), size_t(7));

        // Text outside the code page is stored as '?': the second import
        // still knows the row.
        const QByteArray outside = "name,url,username,password\n日本,https://jp.example,ユーザー,パス\n";
        QCOMPARE(importTable(alice, core::parseCsv(outside)).batch.entries.size(), size_t(1));
        QCOMPARE(importTable(alice, core::parseCsv(outside)).duplicates, 1);
    }

    // Another file's columns, chosen by the person: nothing is guessed.
    void chosenColumnsReadAnyFile() {
        const core::CsvTable table = core::readCsvFile(fixture(QStringLiteral("other.csv")));
        QVERIFY(!core::recogniseFormat(table.header));
        core::CsvLayout layout;
        QVERIFY(!layout.givesText());
        // Columns are found by header name or given by index. The padded, upper-case " LOGIN "
        // still finds the user column, as the landed "forum_user" shows.
        layout.setColumn(core::CsvField::Title, core::headerColumn(table.header, "site"));
        layout.setColumn(core::CsvField::User, core::headerColumn(table.header, " LOGIN "));
        layout.setColumn(core::CsvField::Password, 2);
        layout.setColumn(core::CsvField::Url, 3);
        layout.setColumn(core::CsvField::Notes, 4);
        layout.setColumn(core::CsvField::Group, 5);
        const core::CsvRecords records = core::readRecords(table, layout);
        // Setting a Group column is what gives the records groups, so Hobby/Boards becomes a
        // folder and a key file.
        QVERIFY(records.hasGroups);
        store::storeImport(alice, core::planImport(records, core::readImportGround(alice, records.records, {}), {})
                                      .batch);
        QCOMPARE(landing(alice), QStringList({"Hobby/Boards|forum_user|fpw|https://forum.example|Forum\r\nlikes, cats|0",
                                              "Imported|shopper|spw|https://shop.example|Shop|0"}));
    }

    // Out in KeePassXC's columns, back in with the groups kept: the same
    // tree and the same credentials (favourites are not in those columns).
    void exportThenImportGivesTheSameTree() {
        store::insertFolder(alice, "0", "-1", "0", "Mail", "3");
        store::insertFolder(alice, "1", "0", "1", "Work", "1");
        // A folder named Root, while exported groups start with "Root/" as in
        // exportOfAFolderHoldsOnlyWhatIsBelowIt. The matching tree paths show it comes back as a
        // folder of that name.
        store::insertFolder(alice, "2", "-1", "0", "Root", "2");
        store::insertKey(alice, "0", "1", "Google");
        store::insertKey(alice, "1", "-1", "Bank");
        // Commas and quotes in a key file name, with a comma in one password, a quote in another,
        // and spaces around a third, all check the export's quoting.
        store::insertKey(alice, "2", "2", "Odd, \"quoted\"");
        store::insertKey(alice, "3", "0", "Inbox");
        store::insertEntries(alice, "0", {{{}, "a@work", "p,1", "https://mail.google.com", "Work mail\r\nline two\r\nthree", "0"},
                                          {{}, "b", "p\"2", "", "", "0"}});
        store::insertEntries(alice, "1", {{{}, "ünï", " sp ", "https://bank.example", "Title only", "0"}});
        store::insertEntries(alice, "2", {{{}, "x", "y", "", "\r\nno title", "0"}});
        store::insertEntries(alice, "3", {{{}, "in", "box", "", "t\r\n", "0"}});
        const QString path = db_->folder() + QStringLiteral("out.csv");
        // Empty options export the whole account.
        core::writeCsvExportFile(path, core::csvExportBytes(core::readExportRows(alice, {})));

        // Bob imports into his own, empty account, so his tree holds only what the file gave.
        signIn(bob, bobKey);
        const core::CsvTable table = core::readCsvFile(path);
        QCOMPARE(core::recogniseFormat(table.header).value().name, QStringLiteral("keepassxc"));
        importTable(bob, table);
        // Favourites are left out of the compared lines because they don't travel in these
        // columns.
        QStringList bobs = landing(bob, false);
        const QStringList bobsTree = treePaths(bob);
        signIn(alice, aliceKey);
        QStringList alices = landing(alice, false);
        QCOMPARE(bobsTree, treePaths(alice));
        // A description whose first line is empty, or that ends in a line
        // break, comes back without that break: the title and the notes
        // are both there, or only one of them.
        QVERIFY(alices.removeOne(QStringLiteral("Mail/Inbox|in|box||t\r\n")));
        QVERIFY(bobs.removeOne(QStringLiteral("Mail/Inbox|in|box||t")));
        QVERIFY(alices.removeOne(QStringLiteral("Root/Odd, \"quoted\"|x|y||\r\nno title")));
        QVERIFY(bobs.removeOne(QStringLiteral("Root/Odd, \"quoted\"|x|y||no title")));
        // Five credentials in all, less the two whose descriptions change, leaves three. These
        // must match alice's lines exactly.
        QCOMPARE(bobs.size(), 3);
        QCOMPARE(bobs, alices);
    }

    void exportOfAFolderHoldsOnlyWhatIsBelowIt() {
        store::insertFolder(alice, "0", "-1", "0", "Mail", "3");
        store::insertKey(alice, "0", "0", "Google");
        store::insertKey(alice, "1", "-1", "Bank");
        store::insertEntries(alice, "0", {{{}, "a", "p", "", "", "0"}});
        store::insertEntries(alice, "1", {{{}, "b", "q", "", "", "0"}});
        // Folder 0 holds only the key file Google. Bank, at the top, is left out, so one row.
        const auto rows = core::readExportRows(alice, {false, false, "0"});
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].group, QStringLiteral("Root/Mail/Google"));
        // With the second flag set, id 1 gives one row. Of the two key files, only Bank has id 1,
        // and it holds one credential.
        QCOMPARE(core::readExportRows(alice, {false, true, "1"}).size(), size_t(1));
        // Every field is quoted, and lines end in CR LF. The title is empty because the stored
        // description is.
        QCOMPARE(core::csvExportBytes(rows),
                 QByteArray("\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\r\n"
                            "\"Root/Mail/Google\",\"\",\"a\",\"p\",\"\",\"\"\r\n"));
    }

    // Every password in the clear: owner-only, also in place of a file that
    // others could read.
    void exportedFileIsOwnerOnly() {
        // A usual umask for the test, so the 0600 comes from the writer and not from a strict test
        // environment.
        const store::test::UsualUmask umask;
        const QString path = db_->folder() + QStringLiteral("out.csv");
        core::writeCsvExportFile(path, "a\r\n");
        QCOMPARE(store::test::fileMode(path), QStringLiteral("0600"));
        // The file is loosened to 0644 before it is written again. The second write must bring it
        // back to 0600 rather than keep the mode it found.
        QVERIFY(store::test::setFileMode(path, 0644));
        core::writeCsvExportFile(path, "b\r\n");
        QCOMPARE(store::test::fileMode(path), QStringLiteral("0600"));
    }

    // The CSV export is refused where any export is: it never takes the
    // place of the vault or of one of its backups.
    void exportOntoTheVaultIsRefused_data() {
        QTest::addColumn<bool>("intoBackups");
        QTest::newRow("the database") << false;
        QTest::newRow("a new file among the backups") << true;
    }
    void exportOntoTheVaultIsRefused() {
        QFETCH(bool, intoBackups);
        QString path = db_->path();
        if (intoBackups) {
            // A backup is made first so that the backup folder exists and has a file in it.
            store::backUpDatabase(store::BackupReason::FirstSignInOfDay, 10);
            // A file name that doesn't exist yet in the backup folder: the refusal covers the
            // folder, not only the files already in it.
            path = store::backupFolder() + QStringLiteral("out.csv");
        }
        const QStringList rowsBefore = allRows();
        QVERIFY_THROWS_EXCEPTION(store::ExportRefused, core::writeCsvExportFile(path, "a\r\n"));
        QCOMPARE(allRows(), rowsBefore);
        // The database file is still there, and the refused path among the backups was never made.
        QCOMPARE(QFile::exists(path), !intoBackups);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(CsvImportTest)
#include "CsvImportTest.moc"
