/*
 * Tests the store's database layer. It checks that ensureDatabase builds the schema in a new file,
 * leaves an existing file untouched, and runs the fatal handler when creation fails, also when
 * called from a worker thread. It also covers DatabaseError messages, ResultSet and Statement
 * reads, text binding, rollback of unfinished transactions, execStatement, and how the database
 * path is built. test::TempDatabase gives each test its own folder and database path. Each test
 * reads the file back through its own queries.
 */
#include "store/Database.h"
#include "store/DatabasePath.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/FileModes.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QThread>
#include <QtTest>
#include <memory>
#include <stdexcept>

using namespace store;

namespace {

// Lets a test catch the fatal path as an exception, so the test process does not end.
struct FatalHandlerRan : std::runtime_error {
    FatalHandlerRan() : std::runtime_error("fatal handler ran") {}
};

// Turns each row of SQLite's table_info into "name type[ NOT NULL][ KEY]". It reads field 1 for
// the name, 2 for the declared type, 3 for the notnull flag and 5 for the pk flag. For example, a
// NOT NULL primary key varchar gives "userid varchar NOT NULL KEY". The type is lowercased, so the
// case used in the schema does not matter.
QStringList columnsOf(const test::TempDatabase& db, const QString& table) {
    const ResultSet info = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QStringList columns;
    for (int row = 0; row < info.rowCount(); ++row) {
        const QString notNull = info.fieldAt(row, 3) == QLatin1String("1") ? QStringLiteral(" NOT NULL") : QString();
        const QString key = info.fieldAt(row, 5) == QLatin1String("1") ? QStringLiteral(" KEY") : QString();
        columns << info.fieldAt(row, 1) + u' ' + info.fieldAt(row, 2).toLower() + notNull + key;
    }
    return columns;
}

// Includes hidden and system entries, so a leftover journal or scratch file whose name starts with
// a dot still shows up.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden); }

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // QtTest calls init before every test function, so a handler that one test replaces does
        // not carry over into the next.
        setFatalDatabaseHandler([] { throw FatalHandlerRan(); });
    }

    void ensureDatabaseCreatesFourTablesInOrder() {
        test::TempDatabase db;
        ensureDatabase();
        // Ordering by sqlite_master's rowid gives the order in which the tables were created.
        const ResultSet tables = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        QStringList names;
        for (int row = 0; row < tables.rowCount(); ++row) names << tables.fieldAt(row, 0);
        QCOMPARE(names, (QStringList{"folders", "users", "keys", "data"}));
        // Counts indexes, triggers and views that carry SQL text. SQLite's automatic primary-key
        // indexes have NULL sql, so they are not counted.
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type <> 'table' AND sql IS NOT NULL")).fieldAt(0, 0),
                 QStringLiteral("0"));
        QCOMPARE(filesIn(db.folder()), QStringList{"kfd.db"});  // no scratch file left behind
    }

#ifdef Q_OS_UNIX
    void aNewDatabaseIsForItsOwnerOnly() {
        const test::UsualUmask umask;
        test::TempDatabase db;
        ensureDatabase();
        QCOMPARE(test::fileMode(db.path()), QStringLiteral("0600"));
    }
#endif

    void ensureDatabaseDeclaresExactColumns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("folders") << "folders"
                                 << QStringList{"folder_id varchar", "parent_id varchar", "child_index varchar",
                                                "user_id varchar", "color varchar", "name varchar"};
        QTest::newRow("users") << "users" << QStringList{"userid varchar NOT NULL KEY", "password varchar NOT NULL"};
        QTest::newRow("keys") << "keys"
                              << QStringList{"user_id varchar", "key_id varchar", "parent_id varchar", "name varchar"};
        QTest::newRow("data") << "data"
                              << QStringList{"data_id varchar", "parent_id varchar", "user_id varchar",
                                             "username varchar", "password varchar", "url varchar",
                                             "description text", "fav varchar"};
    }
    void ensureDatabaseDeclaresExactColumns() {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        test::TempDatabase db;
        ensureDatabase();
        QCOMPARE(columnsOf(db, table), columns);
        QCOMPARE(db.query(QStringLiteral("SELECT * FROM %1").arg(table)).rowCount(), 0);
    }

    void ensureDatabaseLeavesExistingFileAlone() {
        test::TempDatabase db;
        // An empty file at the database path counts as an existing database. ensureDatabase must
        // add no tables to it, so the size stays 0 and a later insert fails with SQLite's "no such
        // table".
        QFile empty(db.path());
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        ensureDatabase();
        QCOMPARE(QFileInfo(db.path()).size(), 0);
        try {
            insertKey(QStringLiteral("alice"), QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("k"));
            QFAIL("no DatabaseError");
        } catch (const DatabaseError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("no such table")), e.what());
        }
    }

    void uncreatableDatabaseRunsFatalHandler() {
        test::TempDatabase db;
        // Points the database at a folder that does not exist. ensureDatabase must not create that
        // folder, so the file cannot be made.
        setDatabaseFolder(db.folder() + QStringLiteral("missing"));
        QVERIFY_THROWS_EXCEPTION(FatalHandlerRan, ensureDatabase());

        // A handler that returns against its contract still stops the caller.
        int calls = 0;
        // A handler that only counts and returns, to check that the caller is still stopped by a
        // DatabaseError.
        setFatalDatabaseHandler([&calls] { ++calls; });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ensureDatabase());
        QCOMPARE(calls, 1);
        QVERIFY(!QFileInfo::exists(db.folder() + QStringLiteral("missing")));
    }

    // A worker must neither show the fatal box nor end the process while the
    // main thread may be waiting for it: its call fails as any database error
    // does, and the handler runs on the main thread once the worker has ended.
    void uncreatableDatabaseOnAWorkerRunsTheHandlerOnTheMainThread() {
        test::TempDatabase db;
        setDatabaseFolder(db.folder() + QStringLiteral("missing"));
        QThread* ranOn = nullptr;
        // Records which thread ran the handler, so the test can check it is not the worker.
        setFatalDatabaseHandler([&ranOn] { ranOn = QThread::currentThread(); });
        QString workerSaw;
        std::unique_ptr<QThread> worker(QThread::create([&workerSaw] {
            try {
                ensureDatabase();
                workerSaw = QStringLiteral("no error");
            } catch (const DatabaseError&) {
                workerSaw = QStringLiteral("DatabaseError");
            }
        }));
        worker->start();
        // Waits up to 10 seconds. A timeout here means the worker hung instead of failing with a
        // DatabaseError.
        QVERIFY(worker->wait(10000));
        QCOMPARE(workerSaw, QStringLiteral("DatabaseError"));
        QVERIFY(ranOn != worker.get());
        // QTRY_COMPARE keeps processing events until the comparison holds or it times out. This
        // gives a handler posted to the main thread the chance to run.
        QTRY_COMPARE(ranOn, QThread::currentThread());
    }

#ifdef Q_OS_UNIX
    // The new file is only moved into place complete; what lies there (here a
    // link to nowhere) is never replaced nor written through.
    void failedCreationLeavesNoFileBehind() {
        test::TempDatabase db;
        // Makes kfd.db a dangling symlink to nowhere.db. Writing through the link would create
        // nowhere.db, and replacing it would change kfd.db.
        QVERIFY(QFile::link(db.folder() + QStringLiteral("nowhere.db"), db.path()));
        QVERIFY_THROWS_EXCEPTION(FatalHandlerRan, ensureDatabase());
        // Only the link is left: no scratch file remains and the link itself was not swapped for a
        // file.
        QCOMPARE(filesIn(db.folder()), QStringList{"kfd.db"});
        QVERIFY(!QFileInfo::exists(db.folder() + QStringLiteral("nowhere.db")));
    }
#endif

    void errorNamesStepCodeAndMessage() {
        test::TempDatabase db;
        ensureDatabase();
        Connection connection(db.path());
        try {
            // Code 1 is SQLite's generic error code. The message must name the step that failed
            // (prepare), the code and SQLite's own text.
            connection.execute(QStringLiteral("SELECT * FROM nothing_here"));
            QFAIL("no DatabaseError");
        } catch (const DatabaseError& e) {
            const QString message = QString::fromUtf8(e.what());
            QCOMPARE(e.code(), 1);
            QVERIFY2(message.contains(QLatin1String("prepare")) && message.contains(QLatin1String("1")) &&
                         message.contains(QLatin1String("no such table: nothing_here")),
                     e.what());
        }
        try {
            // Committing with no transaction open fails, and the message names the commit step.
            connection.commit();
            QFAIL("no DatabaseError");
        } catch (const DatabaseError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("commit")), e.what());
        }
    }

    void resultSetReadsFieldsByNameInAnyCase() {
        test::TempDatabase db;
        ensureDatabase();
        Connection connection(db.path());
        // UNION ALL yields two rows. The first row's Empty column is SQL NULL, which reads back as
        // a null QString.
        ResultSet rows = connection.query(QStringLiteral("SELECT 'a' AS Name, NULL AS Empty UNION ALL SELECT 'b', 'x'"));
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.field(QStringLiteral("NAME")), QStringLiteral("a"));
        QCOMPARE(rows.field(QStringLiteral("empty")), QString());
        rows.next();
        QCOMPARE(rows.field(QStringLiteral("name")), QStringLiteral("b"));
        // An unknown column name throws. So does reading a field once eof is reached.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, rows.field(QStringLiteral("missing")));
        rows.next();
        QVERIFY(rows.eof());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, rows.field(QStringLiteral("name")));
    }

    void valuesAreBoundAsTextNeverNull() {
        test::TempDatabase db;
        ensureDatabase();
        Connection connection(db.path());
        // A null QString still binds as text, never as SQL NULL. '007' is compared as text, so it
        // matches only the exact text '007', not the number 7.
        const ResultSet row = connection.query(QStringLiteral("SELECT typeof(?), typeof(?), ? = '007'"),
                                               {QString(), QStringLiteral("7"), QStringLiteral("007")});
        QCOMPARE(row.fieldAt(0, 0), QStringLiteral("text"));
        QCOMPARE(row.fieldAt(0, 1), QStringLiteral("text"));
        QCOMPARE(row.fieldAt(0, 2), QStringLiteral("1"));
    }

    void closingRollsBackOpenTransaction() {
        test::TempDatabase db;
        ensureDatabase();
        {
            Connection connection(db.path());
            // Begins a transaction without committing it. Destroying the Connection must roll the
            // insert back.
            connection.begin();
            QVERIFY(connection.inTransaction());
            connection.execute(QStringLiteral("INSERT INTO users VALUES (?, ?)"), {"id", "hash"});
        }
        {
            Connection connection(db.path());
            // The Transaction guard is never committed, so leaving the scope must roll back the
            // second insert too.
            Transaction transaction(connection);
            connection.execute(QStringLiteral("INSERT INTO users VALUES (?, ?)"), {"id2", "hash"});
        }
        QCOMPARE(db.query(QStringLiteral("SELECT * FROM users")).rowCount(), 0);
    }

    void statementRunsAgainWithNewValues() {
        test::TempDatabase db;
        ensureDatabase();
        Connection connection(db.path());
        // The statement is prepared once and run three times, rebinding new values each time.
        Statement insert(connection, QStringLiteral("INSERT INTO keys VALUES (?, ?, ?, ?)"));
        for (const char* id : {"0", "1", "2"}) insert.run({"alice", id, "-1", "name"});
        // The column is selected as Key_Id, and columnIndex("key_id") still finds it, so name
        // lookup ignores case.
        Statement select(connection, QStringLiteral("SELECT Key_Id FROM keys WHERE user_id = ? ORDER BY rowid"));
        QStringList ids;
        select.forEach({"alice"}, [&](const Statement& row) { ids << row.column(row.columnIndex("key_id")); });
        QCOMPARE(ids, (QStringList{"0", "1", "2"}));
        ids.clear();
        // The same statement runs again with a value that matches nothing, so the callback is
        // never called.
        select.forEach({"bob"}, [&](const Statement& row) { ids << row.column(0); });
        QVERIFY(ids.isEmpty());
    }

    void execStatementCommitsOrThrows() {
        test::TempDatabase db;
        // ensureDatabase is not called first: execStatement must create the database file itself
        // before it inserts and commits.
        execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"), {"id", "hash"});
        QVERIFY(QFileInfo::exists(db.path()));
        QCOMPARE(db.query(QStringLiteral("SELECT password FROM users WHERE userid = 'id'")).fieldAt(0, 0),
                 QStringLiteral("hash"));
        // The second insert repeats the primary key "id", so it throws, and the first row keeps
        // its password.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"), {"id", "other"}));
        QCOMPARE(db.query(QStringLiteral("SELECT * FROM users")).rowCount(), 1);
    }

    void databasePathEndsInKfdDb() {
        setDatabaseFolder(QStringLiteral("/some/folder"));
        // setDatabaseFolder adds a trailing separator when one is missing, and does not double one
        // that is already there.
        QCOMPARE(databaseFolder(), QStringLiteral("/some/folder/"));
        QCOMPARE(databasePath(), QStringLiteral("/some/folder/kfd.db"));
        setDatabaseFolder(QStringLiteral("/other/"));
        QCOMPARE(databasePath(), QStringLiteral("/other/kfd.db"));
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestDatabase)
#include "DatabaseTest.moc"
