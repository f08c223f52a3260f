#pragma once

#include "FileIdentity.h"

#include <QLockFile>
#include <QString>
#include <memory>

namespace store {

// The write lock of one database file: the window program holds it for its
// whole life, since its tree is a working copy that it writes back whole;
// any other writer takes it for the length of its change, and refuses to
// write while someone else holds it. Readers do not take it.
//
// It is two locks, so that a file reached under another name (a symbolic
// link, a hard link, a linked folder) is still one file with one writer:
// the lock file beside the file the path leads to, which works before the
// database exists and names its holder; and an advisory lock on the database
// file itself, which follows the file under every name it has.
class DatabaseLock {
public:
    explicit DatabaseLock(const QString& databasePath);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // The file the database's path leads to, symbolic links followed, with
    // ".lock" appended.
    static QString lockPathFor(const QString& databasePath);

    // Takes the lock without waiting. A lock left behind by a process that
    // is gone is removed and taken. False while another holds it or when the
    // lock file cannot be written; refusal() then says which.
    bool tryLock();
    // Like followFile(), only while no connection of this process has the
    // database open: closing any handle on a file drops the POSIX locks the
    // process holds on it, SQLite's included.
    void unlock();
    bool isLocked() const;
    QString path() const { return path_; }

    enum class Refusal { None, HeldElsewhere, CannotWrite };
    Refusal refusal() const { return refusal_; }
    // After HeldElsewhere: the program that holds the lock file, as it named
    // itself; empty when the holder reached the file under another name.
    QString holder() const { return holder_; }
    // After CannotWrite: what the system said.
    QString failure() const { return failure_; }

    // Holds the file that lies at the database's path now, when it was made
    // or replaced since the lock was taken. False when someone else holds it.
    // See unlock() for when it may be called.
    bool followFile();

private:
    bool takeLockFile();
    bool holdDatabaseFile();
    void refuse(Refusal refusal, const QString& holderOrFailure);

    QString database_;
    QString path_;
    QLockFile file_;
    Refusal refusal_ = Refusal::None;
    QString holder_;
    QString failure_;

    class FileHold;
    std::unique_ptr<FileHold> hold_;
};

}  // namespace store
