// Every writing store operation while another connection holds the write
// lock: it fails with a DatabaseError naming the step and SQLite's code, and
// leaves every table as it was.
#include "store/BulkOps.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QtTest>
#include <functional>
#include <memory>
#include <sqlite3.h>

using namespace store;
using Operation = std::function<void()>;
// Registers the callable type so QTest data rows can carry each operation in a column.
Q_DECLARE_METATYPE(Operation)

namespace {

const QString kUser = QStringLiteral("alice");
// Session key the SessionScope in init opens the session with; every operation runs under it.
const QString kKey = QStringLiteral("552898cf06c5d8f0291ee66339449770");

// Credentials built here differ only in their user field, which is enough to tell the rows apart
// in a dump.
Credential credential(const QString& user) { return {{}, user, "pw", "https://x.example", "note", "0"}; }

}  // namespace

// Each writing store operation is run twice against the same seeded database: first while a second
// connection holds an IMMEDIATE or EXCLUSIVE lock, where it must throw and leave every row alone,
// then with the lock released, where it must change something.
class LockedDatabaseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> db_;
    std::unique_ptr<test::SessionScope> session_;

    // Every row of every table of the temporary database; before and after are compared whole, so
    // any stray write shows.
    QStringList dump() const { return test::databaseRows(db_->path()); }

private slots:
    // Runs before every data row: a fresh database and session, a user row, two folders, two key
    // files and two credentials under key file 0, so that each operation finds rows to move,
    // rename or delete.
    void init() {
        db_ = test::startStoreTest();
        session_ = std::make_unique<test::SessionScope>(kUser, kKey);
        execStatement(QStringLiteral("INSERT INTO users VALUES ('u1', 'p1')"));
        rewriteTree(kUser, {{false, "0", "-1", "0", "2", "Bank"}, {false, "1", "0", "1", "3", "Cards"},
                            {true, "0", "0", {}, {}, "Mail"}, {true, "1", "1", {}, {}, "Visa"}});
        insertEntries(kUser, "0", {credential("one"), credential("two")});
    }
    // The session is ended before the database it works on is dropped.
    void cleanup() {
        session_.reset();
        db_.reset();
    }

    void writeFailsAndChangesNothing_data() {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<Operation>("operation");
        const QList<std::pair<const char*, Operation>> operations{
            {"insertFolder", [] { insertFolder(kUser, "2", "-1", "0", "New", "1"); }},
            {"moveFolder", [] { moveFolder(kUser, "1", "-1", "0"); }},
            {"updateFolder", [] { updateFolder(kUser, "0", "Renamed", "5"); }},
            {"deleteAllFolders", [] { deleteAllFolders(kUser); }},
            {"deleteAllKeys", [] { deleteAllKeys(kUser); }},
            {"insertKey", [] { insertKey(kUser, "2", "0", "New key"); }},
            {"moveKey", [] { moveKey(kUser, "0", "1"); }},
            {"renameKey", [] { renameKey(kUser, "0", "Renamed"); }},
            {"insertEntry", [] { insertEntry(kUser, "9", "0", {"u", "p", "url", "d"}); }},
            {"addFolder", [] { addFolder(kUser, "-1", "0", "New", "1"); }},
            {"addKey", [] { addKey(kUser, "0", "New key"); }},
            {"addEntry", [] { addEntry(kUser, "0", {"u", "p", "url", "d"}); }},
            {"setEntryFavourite", [] { setEntryFavourite(kUser, "0", "1"); }},
            {"deleteEntry", [] { deleteEntry(kUser, "0"); }},
            {"updateEntry", [] { updateEntry(kUser, "0", {"u", "p", "url", "d"}); }},
            {"deleteAccount", [] { deleteAccount(kUser); }},
            {"rewriteTree", [] { rewriteTree(kUser, {{false, "5", "-1", "0", "1", "Only"}}, {"0"}); }},
            {"moveFolderTree", [] { moveFolderTree(kUser, "1", "-1", {{"1", "0"}}); }},
            {"insertEntries", [] { insertEntries(kUser, "1", {credential("three")}); }},
            {"execStatement", [] { execStatement("INSERT INTO users VALUES ('u2', 'p2')"); }},
        };
        // A writer that has begun (reserved lock: reading still works) and one
        // that is committing or holds the file alone (nothing works).
        for (const char* lock : {"IMMEDIATE", "EXCLUSIVE"})
            for (const auto& [name, operation] : operations)
                QTest::addRow("%s, %s", lock, name) << QString::fromLatin1(lock) << operation;
    }
    // The lock is taken on a separate Connection, so the store's own connection meets SQLite's
    // lock just as another process's lock would.
    void writeFailsAndChangesNothing() {
        QFETCH(QString, lock);
        QFETCH(Operation, operation);
        const QStringList before = dump();
        {
            Connection holder(db_->path());
            holder.execute("BEGIN " + lock);
            try {
                operation();
                QFAIL("the operation wrote past another connection's lock");
            } catch (const DatabaseError& error) {
                // SQLITE_BUSY is the result code 5 that the message must also name, together with
                // the quoted step name.
                QCOMPARE(error.code(), SQLITE_BUSY);
                const QString message = QString::fromUtf8(error.what());
                QVERIFY2(message.contains(QRegularExpression(R"(step "\w+")")) &&
                             message.contains("SQLite result code 5"),
                         qPrintable(message));
            }
            // Rolling back drops the lock before holder closes, so the dump below reads the file
            // as it was.
            holder.rollback();
        }
        QCOMPARE(dump(), before);
        // A second run proves the failure came from the lock and not from the operation itself,
        // and dump() differing shows that it writes.
        operation();  // the same operation goes through once the lock is gone
        QVERIFY(dump() != before);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(LockedDatabaseTest)
#include "LockedDatabaseTest.moc"
