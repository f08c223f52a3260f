#include "DatabaseFile.h"

#include "Database.h"
#include "DatabasePath.h"
#include "ExportTarget.h"
#include "OnlineBackup.h"
#include "PrivateFile.h"
#include "Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <sqlite3.h>

namespace store {

namespace {

const QString databaseFileName = QStringLiteral("kfd.db");

QString notADatabaseMessage(const QString& file) {
    return QStringLiteral("The file \"%1\" is not a Korvane Keyfold database: it must be an SQLite database "
                          "holding the tables folders, users, keys and data. The current database was not "
                          "replaced.")
        .arg(QDir::toNativeSeparators(file));
}

QStringList firstColumn(Connection& connection, const QString& sql, const QStringList& values = {}) {
    Statement statement(connection, sql);
    QStringList texts;
    statement.forEach(values, [&texts](const Statement& row) { texts << row.column(0); });
    return texts;
}

QStringList tablesOf(Connection& connection) {
    return firstColumn(connection,
                       QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
}

QStringList columnsOf(Connection& connection, const QString& table) {
    return firstColumn(connection, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
}

QSet<QString> lowerCase(const QStringList& names) {
    QSet<QString> lower;
    for (const QString& name : names) lower.insert(name.toLower());
    return lower;
}

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString quotedList(const QStringList& names) {
    QStringList quotedNames;
    for (const QString& name : names) quotedNames << quoted(name);
    return quotedNames.join(QStringLiteral(", "));
}

// Opens the file offered for import for reading. Whatever code it holds
// (views, triggers, defaults, generated columns) is not trusted to call
// functions with side effects while its rows are read.
std::unique_ptr<Connection> openOffered(const QString& file) {
    if (!QFileInfo(file).isFile()) throw NotKeyfoldDatabase(notADatabaseMessage(file));
    try {
        auto source = std::make_unique<Connection>(file, Connection::Access::ReadOnly);
        sqlite3_db_config(source->handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        tablesOf(*source);  // a file that is not a database fails here
        return source;
    } catch (const DatabaseError&) {
        throw NotKeyfoldDatabase(notADatabaseMessage(file));
    }
}

// Whether the offered file holds `table` with every one of `columns`.
bool holdsTable(Connection& source, const QString& table, const QStringList& columns) {
    return lowerCase(tablesOf(source)).contains(table.toLower()) &&
           lowerCase(columnsOf(source, table)).contains(lowerCase(columns));
}

// Copies the rows of `table` from the offered file, value for value, into
// the same table of the program's own making. The names in the statements
// come from that table, never from the file.
void copyRows(Connection& source, Connection& target, const QString& table, const QString& file) {
    const auto refused = [&file] { return NotKeyfoldDatabase(notADatabaseMessage(file)); };
    const QStringList columns = columnsOf(target, table);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    Statement write(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quoted(table), quotedList(columns), marks.join(QStringLiteral(", "))));
    // A failure of the new database is the program's own (a full disk, say);
    // any other is the file's.
    bool targetFailed = false;
    try {
        if (!holdsTable(source, table, columns)) throw refused();
        Statement read(source, QStringLiteral("SELECT %1 FROM %2").arg(quotedList(columns), quoted(table)));
        read.forEach({}, [&](const Statement& row) {
            try {
                write.runWithRowOf(row);
            } catch (const DatabaseError& error) {
                // Rows the program's tables refuse, such as two accounts of one id.
                if (error.code() == SQLITE_CONSTRAINT) throw refused();
                targetFailed = true;
                throw;
            }
        });
    } catch (const DatabaseError&) {
        if (targetFailed) throw;
        throw refused();  // the file cannot be read to its end
    }
}

}  // namespace

NotKeyfoldDatabase::NotKeyfoldDatabase(const QString& message) : std::runtime_error(message.toStdString()) {}

QString exportDatabaseTo(const QString& folder) {
    const QString target = QDir(folder).filePath(databaseFileName);
    // Into its own folder the copy would take the place of the database.
    checkExportTarget(target);
    Connection source(databasePath(), Connection::Access::ReadOnly);
    ScratchFile scratch(target);
    copyDatabasePages(source.handle(), scratch.path());
    scratch.replaceTarget();
    return QDir::toNativeSeparators(target);
}

void importDatabaseFrom(const QString& file) {
    const std::unique_ptr<Connection> source = openOffered(file);
    ScratchFile scratch(databasePath());
    {
        Connection target(scratch.path());
        // A scratch file that fails half-way is thrown away, never rolled
        // back from disk: its journal needs no file of its own.
        target.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        Transaction transaction(target);
        createTables(target);
        for (const QString& table : tablesOf(target)) copyRows(*source, target, table, file);
        transaction.commit();
    }
    scratch.replaceTarget();
}

}  // namespace store
