/*
 * Copies a live database into a file with SQLite's online backup, waiting and retrying while a
 * lock blocks it.
 */
#include "OnlineBackup.h"

#include "Database.h"

#include <sqlite3.h>

namespace store {

void copyDatabasePages(sqlite3* source, const QString& targetPath) {
    Connection target(targetPath);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source, "main");
    if (!backup) target.fail(QStringLiteral("backup"), sqlite3_errcode(target.handle()));
    int rc = SQLITE_OK;
    constexpr int busyRetries = 200;
    // A step of -1 copies every remaining page. There are up to 201 steps 25 ms apart, about five
    // seconds, before a lock counts as failure.
    for (int retry = 0; retry <= busyRetries; ++retry) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        sqlite3_sleep(25);
    }
    // The handle is always released. The last step's code then decides success.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) target.fail(QStringLiteral("backup"), rc);
}

}  // namespace store
