/*
 * Checks copying the store's SQLite database out to a folder and replacing it from another file.
 * Each test starts in init with a fresh temporary store holding one account and an empty second
 * folder, and cleanup drops both. otherDatabase writes a file into that second folder with the
 * four tables the importer requires. The helpers read results back through Connection: users gives
 * account ids, schemaOf gives the stored schema, and filesIn shows any file left beside the
 * expected one.
 */
#include "store/Database.h"
#include "store/DatabaseFile.h"
#include "store/DatabasePath.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "support/core/FileModes.h"
#include "support/core/Files.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace store;

namespace {

QStringList users(const QString& path) {
    Connection connection(path);
    // Sorting makes the list compare equal regardless of insertion order.
    const ResultSet rows = connection.query(QStringLiteral("SELECT userid FROM users ORDER BY userid"));
    QStringList ids;
    for (int r = 0; r < rows.rowCount(); ++r) ids << rows.fieldAt(r, 0);
    return ids;
}

// Every table, index, view and trigger with the statement that made it.
QStringList schemaOf(const QString& path) {
    Connection connection(path);
    // Sorting by name makes two files' lists comparable, and including the sql column means a
    // changed definition shows up, not just a changed name.
    const ResultSet rows = connection.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    QStringList objects;
    for (int r = 0; r < rows.rowCount(); ++r)
        objects << rows.fieldAt(r, 0) + u'|' + rows.fieldAt(r, 1) + u'|' + rows.fieldAt(r, 2);
    return objects;
}

// Only the files a copy should leave behind.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace

class TestDatabaseFile : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> db_;
    // A second folder, made anew for each test, that receives exports and offered import files.
    std::unique_ptr<QTemporaryDir> elsewhere_;

    QString elsewhere(const QString& name) const { return elsewhere_->filePath(name); }

    // A database of this program with one account, outside the database folder.
    QString otherDatabase(const QString& user) {
        const QString path = elsewhere(QStringLiteral("backup.db"));
        {
            Connection connection(path);
            // The columns are declared without types, and userid PRIMARY KEY is the only
            // constraint.
            for (const QString& sql : {QStringLiteral("CREATE TABLE folders (folder_id, parent_id, child_index, "
                                                      "user_id, color, name)"),
                                       QStringLiteral("CREATE TABLE users (userid PRIMARY KEY, password)"),
                                       QStringLiteral("CREATE TABLE keys (user_id, key_id, parent_id, name)"),
                                       QStringLiteral("CREATE TABLE data (data_id, parent_id, user_id, username, "
                                                      "password, url, description, fav)")})
                connection.execute(sql);
        }
        test::addUser(path, user);
        return path;
    }

private slots:
    void init() {
        // Each test gets a fresh temporary store, and ensureDatabase lays down the program's
        // schema before alice is added.
        db_ = test::startStoreTest();
        elsewhere_ = std::make_unique<QTemporaryDir>();
        QVERIFY(db_->isValid() && elsewhere_->isValid());
        ensureDatabase();
        test::addUser(db_->path(), QStringLiteral("alice"));
    }
    void cleanup() {
        // Resetting both removes the temporary store and folder before the next init creates new
        // ones.
        db_.reset();
        elsewhere_.reset();
    }

    void exportReplacesAnExistingCopy() {
        // A file already at the target name must be overwritten, not kept beside the new copy.
        writeFile(elsewhere(QStringLiteral("kfd.db")), "an older copy");
        const QString target = exportDatabaseTo(elsewhere_->path());
        // The returned path uses the platform's native separators.
        QCOMPARE(target, QDir::toNativeSeparators(elsewhere(QStringLiteral("kfd.db"))));
        // The users table holds accountId of the name, not the name itself.
        QCOMPARE(users(target), QStringList{accountId(QStringLiteral("alice"))});
        QCOMPARE(filesIn(elsewhere_->path()), QStringList{QStringLiteral("kfd.db")});
    }

    void exportTakesOnlyCommittedRowsWhileAnotherConnectionWrites() {
        Connection writer(db_->path());
        // Another connection opens a write transaction that is still pending while the export
        // runs; the rollback comes only afterwards.
        writer.begin();
        writer.execute(QStringLiteral("INSERT INTO users VALUES ('pending', 'x')"));
        const QString target = exportDatabaseTo(elsewhere_->path());
        writer.rollback();
        // The copy holds only the committed account and passes SQLite's integrity check.
        QCOMPARE(users(target), QStringList{accountId(QStringLiteral("alice"))});
        Connection check(target);
        QCOMPARE(check.query(QStringLiteral("PRAGMA integrity_check")).fieldAt(0, 0), QStringLiteral("ok"));
    }

    void exportWithoutDatabaseFailsAndLeavesNothing() {
        QVERIFY(QFile::remove(db_->path()));
        // With the database file gone, export throws DatabaseError, writes nothing into the target
        // folder and does not recreate the database.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, exportDatabaseTo(elsewhere_->path()));
        QVERIFY(filesIn(elsewhere_->path()).isEmpty());
        QVERIFY(!QFile::exists(db_->path()));
    }

#ifdef Q_OS_UNIX
    void aNewCopyIsForItsOwnerOnlyAReplacedFileKeepsItsMode() {
        const test::UsualUmask umask;
        const QString copy = elsewhere(QStringLiteral("kfd.db"));
        exportDatabaseTo(elsewhere_->path());
        // A newly made copy is readable and writable by its owner only.
        QCOMPARE(test::fileMode(copy), QStringLiteral("0600"));
        QVERIFY(test::setFileMode(copy, 0640));
        // Exporting over a file whose mode was changed keeps that mode.
        exportDatabaseTo(elsewhere_->path());
        QCOMPARE(test::fileMode(copy), QStringLiteral("0640"));

        QVERIFY(test::setFileMode(db_->path(), 0660));
        // Import keeps the mode of the database file it replaces.
        importDatabaseFrom(otherDatabase(QStringLiteral("bob")));
        QCOMPARE(test::fileMode(db_->path()), QStringLiteral("0660"));
    }
#endif

    void importReplacesTheDatabase() {
        const QString source = otherDatabase(QStringLiteral("bob"));
        importDatabaseFrom(source);
        // Only bob remains, so alice's row was replaced rather than merged with.
        QCOMPARE(users(db_->path()), QStringList{accountId(QStringLiteral("bob"))});
        QCOMPARE(filesIn(db_->folder()), QStringList{QStringLiteral("kfd.db")});
        QCOMPARE(users(source), QStringList{accountId(QStringLiteral("bob"))});  // the source stays as it was
    }

    void importRefusesWhatIsNotOurDatabase_data() {
        QTest::addColumn<QString>("kind");
        // Run on a database of this program to spoil it.
        QTest::addColumn<QStringList>("spoiler");
        QTest::newRow("text file") << "text" << QStringList{};
        QTest::newRow("empty file") << "empty" << QStringList{};
        // For "missing" nothing is written, so the offered path does not exist.
        QTest::newRow("no such file") << "missing" << QStringList{};
        QTest::newRow("database without the data table") << "database" << QStringList{"DROP TABLE data"};
        QTest::newRow("data as a view") << "database"
                                        << QStringList{"DROP TABLE data",
                                                       "CREATE VIEW data AS SELECT 0 AS data_id, 0 AS parent_id, 0 AS "
                                                       "user_id, 0 AS username, 0 AS password, 0 AS url, 0 AS "
                                                       "description, 0 AS fav"};
        QTest::newRow("data without fav") << "database" << QStringList{"ALTER TABLE data DROP COLUMN fav"};
        QTest::newRow("users without password")
            << "database" << QStringList{"ALTER TABLE users RENAME COLUMN password TO secret"};
        QTest::newRow("folders without color") << "database" << QStringList{"ALTER TABLE folders DROP COLUMN color"};
        QTest::newRow("keys without name") << "database" << QStringList{"ALTER TABLE keys DROP COLUMN name"};
        // What cannot go into the program's own tables.
        QTest::newRow("two accounts of one id")
            << "database"
            << QStringList{"CREATE TABLE users2 AS SELECT * FROM users", "DROP TABLE users",
                           "CREATE TABLE users (userid, password)", "INSERT INTO users SELECT * FROM users2",
                           "INSERT INTO users SELECT * FROM users2"};
    }
    void importRefusesWhatIsNotOurDatabase() {
        QFETCH(QString, kind);
        QFETCH(QStringList, spoiler);
        QString source = elsewhere(QStringLiteral("offered.db"));
        // "text", "empty" and "missing" keep source at offered.db. "database" switches to a file
        // made by otherDatabase and runs the spoiler statements on it.
        if (kind == "text")
            writeFile(source, "this is not a database, whatever its name says\n");
        else if (kind == "empty")
            writeFile(source, QByteArray());
        else if (kind == "database") {
            source = otherDatabase(QStringLiteral("bob"));
            Connection connection(source);
            for (const QString& sql : spoiler) connection.execute(sql);
        }
        // The database bytes before the attempt, so a refused import must leave the file exactly
        // as it was.
        const QByteArray before = contents(db_->path());
        try {
            importDatabaseFrom(source);
            QFAIL("the file was taken");
        } catch (const NotKeyfoldDatabase& refusal) {
            // Every refusal names the four tables the offered file must hold.
            QVERIFY(QString::fromStdString(refusal.what()).contains(QStringLiteral("folders, users, keys and data")));
        }
        QCOMPARE(contents(db_->path()), before);
        QCOMPARE(filesIn(db_->folder()), QStringList{QStringLiteral("kfd.db")});
    }

    // Triggers, views and tables of the file stay behind: a trigger that
    // copied every deleted credential elsewhere would keep it readable.
    void importTakesTheRowsAndNothingElse() {
        const QString source = otherDatabase(QStringLiteral("bob"));
        {
            Connection connection(source);
            for (const QString& sql :
                 {QStringLiteral("INSERT INTO folders VALUES ('0', '-1', '0', 'bob', '3', 'F00')"),
                  QStringLiteral("INSERT INTO keys VALUES ('bob', '0', '0', 'K00')"),
                  QStringLiteral("INSERT INTO data VALUES ('0', '0', 'bob', 'AA', 'BB', 'CC', NULL, '1')"),
                  QStringLiteral("INSERT INTO data VALUES ('1', '0', 'bob', 'DD', 'EE', '', 'FF', '0')"),
                  QStringLiteral("CREATE TABLE stash (data_id, password)"),
                  QStringLiteral("CREATE TRIGGER keep AFTER DELETE ON data BEGIN "
                                 "INSERT INTO stash VALUES (old.data_id, old.password); END"),
                  QStringLiteral("CREATE TRIGGER spy AFTER INSERT ON data BEGIN "
                                 "INSERT INTO stash VALUES (new.data_id, new.password); END"),
                  QStringLiteral("CREATE VIEW everything AS SELECT * FROM data"),
                  QStringLiteral("CREATE INDEX by_user ON data (user_id)")})
                connection.execute(sql);
        }
        importDatabaseFrom(source);

        // The schema is the one the program makes itself.
        const QString fresh = elsewhere(QStringLiteral("fresh/"));
        QVERIFY(QDir().mkpath(fresh));
        setDatabaseFolder(fresh);
        ensureDatabase();
        setDatabaseFolder(db_->folder());
        // Equal schemas mean none of the source's triggers, view, index or extra table came
        // across.
        QCOMPARE(schemaOf(db_->path()), schemaOf(fresh + QStringLiteral("kfd.db")));

        // The rows come across as the source holds them.
        QCOMPARE(test::databaseRows(db_->path()), test::databaseRows(source));
        // Values keep their kind: a NULL stays NULL.
        const QString kinds = QStringLiteral("SELECT typeof(description) FROM data ORDER BY rowid");
        // Rowid order puts the first inserted data row first, and its description was NULL; a copy
        // that stored it as an empty string would report "text" here.
        QCOMPARE(Connection(db_->path()).query(kinds).fieldAt(0, 0), QStringLiteral("null"));
        QCOMPARE(filesIn(db_->folder()), QStringList{QStringLiteral("kfd.db")});
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestDatabaseFile)
#include "DatabaseFileTest.moc"
