#include "DatabaseFile.h"

#include "Database.h"
#include "DatabasePath.h"
#include "PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <sqlite3.h>

namespace store {

namespace {

const QString databaseFileName = QStringLiteral("kfd.db");
const QStringList requiredTables = {QStringLiteral("folders"), QStringLiteral("users"), QStringLiteral("keys"),
                                    QStringLiteral("data")};

// A read-only handle that never creates the file it is asked for.
class ReadOnlyHandle {
public:
    explicit ReadOnlyHandle(const QString& path) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw DatabaseError(QStringLiteral("open"), rc, message);
        }
    }
    ~ReadOnlyHandle() { sqlite3_close_v2(db_); }
    ReadOnlyHandle(const ReadOnlyHandle&) = delete;
    ReadOnlyHandle& operator=(const ReadOnlyHandle&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Copies every page of `source` into the file at `targetPath`. A writer on
// another connection makes the backup start over; a lock held a moment
// makes it wait and try again.
void backupInto(sqlite3* source, const QString& targetPath) {
    Connection target(targetPath);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source, "main");
    if (!backup) target.fail(QStringLiteral("backup"), sqlite3_errcode(target.handle()));
    int rc = SQLITE_OK;
    constexpr int busyRetries = 200;
    for (int retry = 0; retry <= busyRetries; ++retry) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        sqlite3_sleep(25);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) target.fail(QStringLiteral("backup"), rc);
}

// Backs `source` up under a scratch name beside `target`, then puts it in
// place of `target` in one step.
void copyInto(sqlite3* source, const QString& target) {
    ScratchFile scratch(target);
    backupInto(source, scratch.path());
    scratch.replaceTarget();
}

QString notADatabaseMessage(const QString& file) {
    return QStringLiteral("The file \"%1\" is not a Korvane Keyfold database: it must be an SQLite database "
                          "holding the tables folders, users, keys and data. The current database was not "
                          "replaced.")
        .arg(QDir::toNativeSeparators(file));
}

QSet<QString> tableNames(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr);
    if (rc != SQLITE_OK) throw DatabaseError(QStringLiteral("prepare"), rc, QString::fromUtf8(sqlite3_errmsg(db)));
    QSet<QString> names;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        names.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))).toLower());
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) throw DatabaseError(QStringLiteral("step"), rc, message);
    return names;
}

// Opens `file` for reading once it is known to be a database of ours.
std::unique_ptr<ReadOnlyHandle> openKeyfoldDatabase(const QString& file) {
    if (!QFileInfo(file).isFile()) throw NotKeyfoldDatabase(notADatabaseMessage(file));
    try {
        auto handle = std::make_unique<ReadOnlyHandle>(file);
        const QSet<QString> names = tableNames(handle->get());
        for (const QString& table : requiredTables)
            if (!names.contains(table)) throw NotKeyfoldDatabase(notADatabaseMessage(file));
        return handle;
    } catch (const DatabaseError&) {
        throw NotKeyfoldDatabase(notADatabaseMessage(file));
    }
}

}  // namespace

NotKeyfoldDatabase::NotKeyfoldDatabase(const QString& message) : std::runtime_error(message.toStdString()) {}

QString exportDatabaseTo(const QString& folder) {
    const QString target = QDir(folder).filePath(databaseFileName);
    ReadOnlyHandle source(databasePath());
    copyInto(source.get(), target);
    return QDir::toNativeSeparators(target);
}

void importDatabaseFrom(const QString& file) {
    const std::unique_ptr<ReadOnlyHandle> source = openKeyfoldDatabase(file);
    copyInto(source->get(), databasePath());
}

}  // namespace store
