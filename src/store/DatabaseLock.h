#pragma once

#include <QLockFile>
#include <QString>

namespace store {

// The write lock of one database file: the window program holds it for its
// whole life, since its tree is a working copy that it writes back whole;
// any other writer takes it for the length of its change, and refuses to
// write while someone else holds it. Readers do not take it.
class DatabaseLock {
public:
    explicit DatabaseLock(const QString& databasePath);
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    static QString lockPathFor(const QString& databasePath);  // databasePath + ".lock"

    // Takes the lock without waiting. A lock left behind by a process that
    // is gone is removed and taken; false while a live process holds it.
    bool tryLock();
    void unlock();
    bool isLocked() const;
    QString path() const { return path_; }

private:
    QString path_;
    QLockFile file_;
};

}  // namespace store
