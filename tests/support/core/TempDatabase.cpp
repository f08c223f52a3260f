/*
 * Gives store tests a database file of their own and helpers that read and write it, each through
 * a new Connection on path(). startStoreTest installs a throwing fatal handler and then builds the
 * TempDatabase, whose constructor points the store's folder at its temporary directory. tableRows
 * and databaseRows render rows as text lines, so a test can compare snapshots taken before and
 * after an operation. SessionScope opens the session holder on construction and clears it on
 * destruction.
 */
#include "TempDatabase.h"

#include "store/DatabasePath.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/Session.h"

namespace store::test {

std::unique_ptr<TempDatabase> startStoreTest() {
    setFatalDatabaseHandler([] { throw std::logic_error("fatal database handler ran"); });
    return std::make_unique<TempDatabase>();
}

void addUser(const QString& databasePath, const QString& name) {
    Connection connection(databasePath);
    connection.execute(QStringLiteral("INSERT INTO users VALUES (?, ?)"), {accountId(name), passwordHash(name)});
}

TempDatabase::TempDatabase() {
    // When the temporary folder could not be made, the store's folder is left as it was; callers
    // check isValid() and skip.
    if (dir_.isValid()) setDatabaseFolder(dir_.path());
}

QString TempDatabase::folder() const { return dir_.path() + u'/'; }

QString TempDatabase::path() const { return folder() + QStringLiteral("kfd.db"); }

ResultSet TempDatabase::query(const QString& sql, const QStringList& values) const {
    Connection connection(path());
    return connection.query(sql, values);
}

void TempDatabase::execute(const QString& sql, const QStringList& values) const {
    Connection connection(path());
    connection.execute(sql, values);
}

int TempDatabase::count(const QString& table, const QString& userName) const {
    // The table name is pasted into the SQL text and only the user is bound as a value; the count
    // is aliased to n so field("n") can read it.
    return query(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE user_id = ?").arg(table), {userName})
        .field(QStringLiteral("n"))
        .toInt();
}

void TempDatabase::refuseWhen(const QString& table, const QString& event, const QString& condition) const {
    // The trigger is named refuse_<table>_<event>, so a second call with the same table and event
    // fails on the existing name. For example, refuseWhen("keys", "INSERT", "NEW.name = 'b'")
    // creates refuse_keys_INSERT. RAISE(ABORT) then fails only the statement that writes such a
    // row, which is how a bulk pass can be stopped part way.
    execute(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 WHEN %3 "
                           "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                .arg(table, event, condition));
}

QStringList tableRows(const QString& databasePath, const QString& table) {
    Connection connection(databasePath);
    // Ordering by rowid keeps two snapshots of an unchanged table line for line equal.
    const ResultSet rows = connection.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    QStringList lines;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < rows.columnCount(); ++c) fields << rows.fieldAt(r, c);
        lines << fields.join(u'|');
    }
    return lines;
}

int userRows(const QString& databasePath) { return int(tableRows(databasePath, QStringLiteral("users")).size()); }

QStringList databaseRows(const QString& databasePath) {
    QStringList rows;
    // The table order is fixed, so two dumps of the same file list their rows in the same order.
    for (const QString table : {"users", "folders", "keys", "data"})
        for (const QString& row : tableRows(databasePath, table)) rows << table + u':' + row;
    return rows;
}

SessionScope::SessionScope(const QString& userName, const QString& key) {
    Session::instance().open(userName, key);
}

SessionScope::~SessionScope() { Session::instance().clear(); }

}  // namespace store::test
