#include "DatabaseLock.h"

namespace store {

DatabaseLock::DatabaseLock(const QString& databasePath) : path_(lockPathFor(databasePath)), file_(path_) {
    // Age alone never makes the lock stale: the window program may run for
    // weeks. Only an owner that is no longer running does.
    file_.setStaleLockTime(0);
}

QString DatabaseLock::lockPathFor(const QString& databasePath) { return databasePath + QStringLiteral(".lock"); }

bool DatabaseLock::tryLock() {
    // QLockFile itself takes over a lock whose owner is no longer running.
    if (file_.tryLock(0)) return true;
    if (file_.error() != QLockFile::LockFailedError) return false;
    // A lock file that names no owner was cut short when its writer died.
    // Removing it succeeds only while no process holds it open and locked.
    qint64 pid = 0;
    QString host, application;
    if (file_.getLockInfo(&pid, &host, &application)) return false;
    return file_.removeStaleLockFile() && file_.tryLock(0);
}

void DatabaseLock::unlock() { file_.unlock(); }

bool DatabaseLock::isLocked() const { return file_.isLocked(); }

}  // namespace store
