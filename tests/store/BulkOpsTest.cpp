/*
 * Exercises the store's bulk operations on a fresh temporary database with alice's session open.
 * Covered are ordered reads of folders, keys and credentials, rewriting and moving a folder tree,
 * multi-row inserts, a whole import, and progress callbacks. init builds the database and the
 * session; cleanup drops them in the reverse order. Rows for bob and carol sit beside alice's to
 * show each operation touches only the named account. The failure tests use db_->refuseWhen to
 * make one row fail partway through, then compare table dumps taken before to show the operation
 * left nothing behind.
 */
#include "store/BulkOps.h"
#include "store/Cipher.h"
#include "store/Database.h"
#include "store/ExchangeFile.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QtTest>
#include <memory>

using namespace store;

namespace {

const QString kAlice = QStringLiteral("alice");
const QString kBob = QStringLiteral("bob");
const QString kKey = QStringLiteral("552898cf06c5d8f0291ee66339449770");

// A folder row: the leading false marks a folder, and the colour, its fifth field, is always "2",
// which is why "Child" later reads back parent plus colour as "32".
TreeRow folderRow(const QString& id, const QString& parentId, const QString& depth, const QString& name) {
    return {false, id, parentId, depth, QStringLiteral("2"), name};
}

// A key-file row: the leading true marks a key file, which has no depth or colour.
TreeRow keyRow(const QString& id, const QString& parentId, const QString& name) {
    return {true, id, parentId, QString(), QString(), name};
}

// Builds distinct values from user alone, e.g. credential("a", "1") gives a, a-pw, a.example,
// "a\r\nnotes" and favourite "1"; the id is left empty.
Credential credential(const QString& user, const QString& fav = QStringLiteral("0")) {
    return {QString(), user, user + "-pw", user + ".example", user + "\r\nnotes", fav};
}

QStringList folderNames(const std::vector<StoredFolder>& folders) {
    QStringList names;
    for (const StoredFolder& f : folders) names << f.name;
    return names;
}

}  // namespace

class TestBulkOps : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> db_;
    // Destroyed before db_ in cleanup, so the session never outlives its database.
    std::unique_ptr<test::SessionScope> session_;

    QStringList tableDump(const QString& table) const { return test::tableRows(db_->path(), table); }

private slots:
    void init() {
        db_ = test::startStoreTest();
        QVERIFY(db_->isValid());
        session_ = std::make_unique<test::SessionScope>(kAlice, kKey);
    }
    void cleanup() {
        session_.reset();
        db_.reset();
    }

    void readFoldersOrdersDepthAsWholeNumberStably() {
        // Depths are stored as text. The expected order is numeric and stable: "10" comes last
        // though it sorts first as text, and the two "9"s keep their insert order, F1 before F5.
        // Bob's folder is left out.
        const QStringList depths{"10", "9", "1", "2", "0", "9"};
        for (int i = 0; i < depths.size(); ++i)
            insertFolder(kAlice, QString::number(i), "-1", depths[i], "F" + QString::number(i), "4");
        insertFolder(kBob, "9", "-1", "0", "other", "0");
        const auto folders = readFolders(kAlice);
        QCOMPARE(folderNames(folders), (QStringList{"F4", "F2", "F3", "F1", "F5", "F0"}));
        QCOMPARE(folders.front().id, QStringLiteral("4"));
        QCOMPARE(folders.front().parentId, QStringLiteral("-1"));
        QCOMPARE(folders.front().depth, QStringLiteral("0"));
        QCOMPARE(folders.front().colour, QStringLiteral("4"));
    }

    // Keys come back in insert order, not id order: id 5 before id 1.
    void readKeysAndCredentialsInStoredOrder() {
        insertKey(kAlice, "5", "-1", "Second");
        insertKey(kBob, "0", "-1", "Bob's");
        insertKey(kAlice, "1", "0", "First");
        const auto keys = readKeys(kAlice);
        QCOMPARE(keys.size(), size_t(2));
        QCOMPARE(keys[0].id + keys[0].parentId + keys[0].name, QStringLiteral("5-1Second"));
        QCOMPARE(keys[1].id + keys[1].parentId + keys[1].name, QStringLiteral("10First"));

        insertEntry(kAlice, "3", "5", {"u3", "p3", "", "line\r\nline"});
        insertEntry(kAlice, "1", "6", {"elsewhere", "p", "", ""});
        insertEntry(kBob, "0", "5", {"bob", "p", "", ""});
        insertEntry(kAlice, "0", "5", {"u0", "p0", "w0", ""});
        setEntryFavourite(kAlice, "0", "1");
        // Only alice's entries under key 5 come back, in insert order (id 3, then id 0). The last
        // check reads id 0, user u0, url w0 and favourite 1, the last set by setEntryFavourite.
        const auto entries = readCredentials(kAlice, "5");
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE((QStringList{entries[0].id, entries[0].user, entries[0].password, entries[0].url,
                              entries[0].description, entries[0].fav}),
                 (QStringList{"3", "u3", "p3", "", "line\r\nline", "0"}));
        QCOMPARE(entries[1].id + entries[1].user + entries[1].url + entries[1].fav, QStringLiteral("0u0w01"));
    }

    void rewriteTreeReplacesTheAccountsTree() {
        insertFolder(kAlice, "0", "-1", "0", "Old", "0");
        insertKey(kAlice, "0", "0", "Old key");
        insertKey(kAlice, "1", "0", "Kept key");
        insertFolder(kBob, "0", "-1", "0", "Bob's", "0");
        insertEntry(kAlice, "0", "0", {"gone", "p", "", ""});
        insertEntry(kAlice, "1", "1", {"kept", "p", "", ""});
        insertEntry(kBob, "2", "0", {"bob's", "p", "", ""});

        // The third argument lists key ids whose entries go too: "gone" under key 0 is removed,
        // "kept" under key 1 stays. Bob's folder and entry are untouched.
        rewriteTree(kAlice,
                    {folderRow("3", "-1", "0", "Root"), keyRow("1", "3", "Kept key"),
                     folderRow("4", "3", "1", "Child")},
                    {"0"});

        const auto folders = readFolders(kAlice);
        QCOMPARE(folderNames(folders), (QStringList{"Root", "Child"}));
        QCOMPARE(folders[1].parentId + folders[1].colour, QStringLiteral("32"));
        QVERIFY(nameExists(kAlice, "3", "Child", table::folders));
        QVERIFY(nameExists(kAlice, "3", "Kept key", table::keys));
        QCOMPARE(readKeys(kAlice).size(), size_t(1));
        QCOMPARE(db_->count("data", kAlice), 1);
        QCOMPARE(readCredentials(kAlice, "1").front().user, QStringLiteral("kept"));
        QCOMPARE(db_->count("data", kBob), 1);
        QCOMPARE(db_->count("folders", kBob), 1);
    }

    void failingRewriteChangesNothing() {
        insertFolder(kAlice, "0", "-1", "0", "Old", "0");
        insertKey(kAlice, "0", "0", "Old key");
        insertEntry(kAlice, "0", "0", {"u", "p", "", ""});
        const QStringList before = tableDump("folders") + tableDump("keys") + tableDump("data");
        // The refused key insert comes after the folder row is written, so equal dumps show the
        // whole rewrite is undone.
        db_->refuseWhen("keys", "INSERT", "NEW.key_id = '9'");
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 rewriteTree(kAlice, {folderRow("1", "-1", "0", "New"), keyRow("9", "1", "Bad")}, {"0"}));
        QCOMPARE(tableDump("folders") + tableDump("keys") + tableDump("data"), before);
    }

    void moveFolderTreeSetsParentAndDepths() {
        insertFolder(kAlice, "0", "-1", "0", "A", "0");
        insertFolder(kAlice, "1", "-1", "0", "B", "0");
        insertFolder(kAlice, "2", "1", "1", "B1", "0");
        insertFolder(kBob, "1", "-1", "0", "Bob's", "0");
        // Moves folder 1 under folder 0 and sets each listed folder's depth. Rows read id, parent,
        // depth: "101" is folder 1 under 0 at depth 1, and "212" is its child at depth 2.
        moveFolderTree(kAlice, "1", "0", {{"1", "1"}, {"2", "2"}});
        const auto moved = db_->query("SELECT folder_id, parent_id, child_index FROM folders "
                                      "WHERE user_id = 'alice' ORDER BY rowid");
        QStringList rows;
        for (int r = 0; r < moved.rowCount(); ++r) rows << moved.fieldAt(r, 0) + moved.fieldAt(r, 1) + moved.fieldAt(r, 2);
        QCOMPARE(rows, (QStringList{"0-10", "101", "212"}));
        QCOMPARE(db_->query("SELECT parent_id || child_index FROM folders WHERE user_id = 'bob'").fieldAt(0, 0),
                 QStringLiteral("-10"));
    }

    void failingMoveChangesNothing() {
        insertFolder(kAlice, "0", "-1", "0", "A", "0");
        insertFolder(kAlice, "1", "-1", "0", "B", "0");
        insertFolder(kAlice, "2", "1", "1", "B1", "0");
        const QStringList before = tableDump("folders");
        db_->refuseWhen("folders", "UPDATE", "NEW.folder_id = '2'");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, moveFolderTree(kAlice, "1", "0", {{"1", "1"}, {"2", "2"}}));
        QCOMPARE(tableDump("folders"), before);
    }

    // The ids must be those that calling nextFreeId before every insert gives.
    void insertEntriesTakesSmallestFreeIds() {
        for (const QString& user : {kAlice, kBob})
            for (const char* id : {"0", "2", " 5 "}) insertEntry(user, id, "7", {"old", "p", "", ""});
        insertEntry("carol", "1", "7", {"other account", "p", "", ""});

        const std::vector<Credential> entries{credential("a", "1"), credential("b"), credential("c"), credential("d")};
        const QStringList ids = insertEntries(kAlice, "7", entries);

        QStringList oneByOne;
        for (const Credential& entry : entries) {
            oneByOne << nextFreeId(kBob, table::data, column::dataId);
            insertEntry(kBob, oneByOne.back(), "7", {entry.user, entry.password, entry.url, entry.description});
        }
        QCOMPARE(ids, oneByOne);
        QCOMPARE(ids, (QStringList{"1", "3", "4", "6"}));

        const auto stored = readCredentials(kAlice, "7");
        // Three old rows plus four new ones. stored[3] is the first new row, and its favourite
        // reads "0" though the credential carried "1".
        QCOMPARE(stored.size(), size_t(7));
        QCOMPARE((QStringList{stored[3].id, stored[3].user, stored[3].password, stored[3].url, stored[3].description,
                              stored[3].fav}),
                 (QStringList{"1", "a", "a-pw", "a.example", "a\r\nnotes", "0"}));
    }

    // Existing id 0 makes the new ids 1, 2 and 3, so the trigger fails the second insert. A stored
    // id "x" under another key breaks the id count instead.
    void failingInsertEntriesChangesNothing_data() {
        QTest::addColumn<QString>("breakIt");
        QTest::newRow("refused row") << "trigger";
        QTest::newRow("stored id not a number") << "bad id";
    }
    void failingInsertEntriesChangesNothing() {
        QFETCH(QString, breakIt);
        insertEntry(kAlice, "0", "7", {"old", "p", "", ""});
        if (breakIt == QLatin1String("trigger"))
            db_->refuseWhen("data", "INSERT", "NEW.data_id = '2'");
        else
            insertEntry(kAlice, "x", "8", {"bad", "p", "", ""});
        const QStringList before = tableDump("data");
        try {
            insertEntries(kAlice, "7", {credential("a"), credential("b"), credential("c")});
            QFAIL("no error");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(tableDump("data"), before);
    }

    // An import's rows are byte for byte what the single-row operations
    // write, with the ids nextFreeId would give one after the other.
    void storeImportWritesAsTheSingleRowOperations() {
        // Ids already taken: folders 0 and 2, key 1 and entry 0 for alice; bob's entry 1 does not
        // count.
        insertFolder(kAlice, "0", "-1", "0", "Mail", "3");
        insertFolder(kAlice, "2", "-1", "0", "Other", "1");
        insertKey(kAlice, "1", "0", "Inbox");
        insertEntry(kAlice, "0", "1", {"old", "p", "", ""});
        insertEntry(kBob, "1", "1", {"bob's", "p", "", ""});

        ImportBatch batch;
        // In each item an index refers to an earlier item of the batch and -1 means the given
        // stored id is used instead. "Deep" goes under "Work", whose new id is 1; entries 0, -1
        // and 1 go to Google (id 0), stored key 1 and Bank (id 2).
        batch.folders = {{"Work", -1, "0", "1"}, {"Deep", 0, {}, "2"}, {"Top", -1, "-1", "0"}};
        batch.keyFiles = {{"Google", 1, {}}, {"Bank", -1, "-1"}};
        batch.entries = {{0, {}, credential("a", "1")}, {-1, "1", credential("b")}, {1, {}, credential("c")}};
        const ImportedIds ids = storeImport(kAlice, batch);
        // Free ids taken one after the other: folders 1, 3, 4; keys 0, 2; entries 1, 2, 3.
        QCOMPARE(ids.folderIds, (QStringList{"1", "3", "4"}));
        QCOMPARE(ids.keyIds, (QStringList{"0", "2"}));
        QCOMPARE(ids.dataIds, (QStringList{"1", "2", "3"}));
        const QStringList imported = test::databaseRows(db_->path());

        // Clears alice's rows and replays the same result with single-row calls, including the
        // favourite set separately.
        for (const char* table : {"folders", "keys", "data"})
            db_->execute(QStringLiteral("DELETE FROM %1 WHERE user_id = ?").arg(QLatin1String(table)), {kAlice});
        insertFolder(kAlice, "0", "-1", "0", "Mail", "3");
        insertFolder(kAlice, "2", "-1", "0", "Other", "1");
        insertKey(kAlice, "1", "0", "Inbox");
        insertEntry(kAlice, "0", "1", {"old", "p", "", ""});
        insertFolder(kAlice, "1", "0", "1", "Work", "0");
        insertFolder(kAlice, "3", "1", "2", "Deep", "0");
        insertFolder(kAlice, "4", "-1", "0", "Top", "0");
        insertKey(kAlice, "0", "3", "Google");
        insertKey(kAlice, "2", "-1", "Bank");
        const auto add = [](const QString& id, const QString& keyId, const Credential& c) {
            insertEntry(kAlice, id, keyId, {c.user, c.password, c.url, c.description});
        };
        add("1", "0", credential("a"));
        setEntryFavourite(kAlice, "1", "1");
        add("2", "1", credential("b"));
        add("3", "2", credential("c"));
        // Rows of other accounts stay where they were; compare the account's.
        const auto alicesRows = [](QStringList rows) {
            rows.removeIf([](const QString& row) { return !row.contains(kAlice); });
            rows.sort();
            return rows;
        };
        QCOMPARE(alicesRows(imported), alicesRows(test::databaseRows(db_->path())));
    }

    void failingImportStoresNothing() {
        insertEntry(kAlice, "0", "7", {"old", "p", "", ""});
        // Entry ids would be 1 and 2, so the second entry fails after the folder and key are
        // already written. Unchanged rows show the import is all or nothing.
        db_->refuseWhen("data", "INSERT", "NEW.data_id = '2'");
        const QStringList before = test::databaseRows(db_->path());
        ImportBatch batch;
        batch.folders = {{"Work", -1, "-1", "0"}};
        batch.keyFiles = {{"Google", 0, {}}};
        batch.entries = {{0, {}, credential("a")}, {0, {}, credential("b")}};
        QVERIFY_THROWS_EXCEPTION(DatabaseError, storeImport(kAlice, batch));
        QCOMPARE(test::databaseRows(db_->path()), before);
    }

    void readCredentialsOfKeyFilesReadsOnlyThose() {
        insertEntries(kAlice, "1", {credential("a"), credential("b")});
        insertEntries(kAlice, "2", {credential("c")});
        insertEntries(kAlice, "3", {credential("d")});
        insertEntries(kBob, "1", {credential("bob")});
        // The result is keyed by key id; key 9 has no entries and gets no slot, and bob's entry
        // under key 1 is excluded.
        const auto found = readCredentialsOfKeyFiles(kAlice, {"1", "3", "9"});
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.value("1").size(), size_t(2));
        QCOMPARE(found.value("1")[1].user, QStringLiteral("b"));
        QCOMPARE(found.value("3")[0].description, QStringLiteral("d\r\nnotes"));
        QVERIFY(readCredentialsOfKeyFiles(kAlice, {}).isEmpty());
    }

    // The window that shows a long operation moves only when it hears of
    // rows: the bulk operations report each one, the file every line too.
    void progressHearsOfEveryRow() {
        int heard = 0;
        const RowProgress count = [&heard] { ++heard; };
        const std::vector<Credential> entries{credential("a"), credential("b"), credential("c")};
        insertEntries(kAlice, "7", entries, count);
        QCOMPARE(heard, 3);
        heard = 0;
        QCOMPARE(readCredentials(kAlice, "7", count).size(), size_t(3));
        QCOMPARE(heard, 3);
        heard = 0;
        const QByteArray file = exchangeFileText(exchangeRecords(entries)).toLatin1();
        QCOMPARE(readExchangeFile(file, count).size(), size_t(3));
        // Reading the file reports once per CRLF line ending plus once per record.
        QCOMPARE(heard, int(file.count("\r\n")) + 3);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestBulkOps)
#include "BulkOpsTest.moc"
