#include "DatabaseLock.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace store {

// What a lock file takes on disk: one block.
constexpr qint64 lockFileRoom = 4096;

// An exclusive advisory lock on one file, held through a handle of its own.
// It belongs to the file (not to a name of it) and goes with the process.
// SQLite's own locks never meet it: on POSIX systems they are fcntl() byte
// ranges, which flock() does not see; on Windows they lie below the byte
// locked here.
class DatabaseLock::FileHold {
public:
    enum class Result { Held, HeldElsewhere, Unavailable };

    ~FileHold() { release(); }

    Result take(const QString& path) {
        release();
#ifdef Q_OS_WIN
        const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return Result::Unavailable;
        OVERLAPPED farByte{};
        farByte.OffsetHigh = 0x7FFFFFFF;
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &farByte)) {
            const bool held = GetLastError() == ERROR_LOCK_VIOLATION;
            CloseHandle(file);
            return held ? Result::HeldElsewhere : Result::Unavailable;
        }
        handle_ = file;
#else
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Result::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? Result::HeldElsewhere : Result::Unavailable;
        }
        fd_ = fd;
#endif
        identity_ = fileIdentity(path);
        return Result::Held;
    }

    void release() {
#ifdef Q_OS_WIN
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
#else
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
#endif
        identity_.reset();
    }

    bool holds(const std::optional<FileIdentity>& identity) const { return identity && identity == identity_; }

private:
#ifdef Q_OS_WIN
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    std::optional<FileIdentity> identity_;
};

namespace {

// QLockFile tells a refusal from other failures, and no more: a full disk
// is seen from the disk itself.
QString whyNotWritten(QLockFile::LockError error, const QString& lockPath) {
    if (error == QLockFile::PermissionError) return QStringLiteral("permission denied");
    const QStorageInfo disk(QFileInfo(lockPath).absolutePath());
    if (disk.isValid() && disk.isReadOnly()) return QStringLiteral("the disk is read-only");
    if (disk.isValid() && disk.bytesAvailable() < lockFileRoom) return QStringLiteral("the disk is full");
    return QStringLiteral("the system gave no reason");
}

}  // namespace

DatabaseLock::DatabaseLock(const QString& databasePath)
    : database_(resolvedPath(databasePath)), path_(database_ + QStringLiteral(".lock")), file_(path_),
      hold_(std::make_unique<FileHold>()) {
    // Age alone never makes the lock stale: the window program may run for
    // weeks. Only an owner that is no longer running does.
    file_.setStaleLockTime(0);
}

DatabaseLock::~DatabaseLock() = default;

QString DatabaseLock::lockPathFor(const QString& databasePath) {
    return resolvedPath(databasePath) + QStringLiteral(".lock");
}

void DatabaseLock::refuse(Refusal refusal, const QString& holderOrFailure) {
    refusal_ = refusal;
    (refusal == Refusal::HeldElsewhere ? holder_ : failure_) = holderOrFailure;
}

bool DatabaseLock::tryLock() {
    refusal_ = Refusal::None;
    holder_.clear();
    failure_.clear();
    if (!takeLockFile()) return false;
    if (holdDatabaseFile()) return true;
    file_.unlock();
    return false;
}

bool DatabaseLock::takeLockFile() {
    // QLockFile itself takes over a lock whose owner is no longer running.
    if (file_.tryLock(0)) return true;
    if (file_.error() != QLockFile::LockFailedError) {
        refuse(Refusal::CannotWrite, whyNotWritten(file_.error(), path_));
        return false;
    }
    qint64 pid = 0;
    QString host, application;
    if (file_.getLockInfo(&pid, &host, &application)) {
        refuse(Refusal::HeldElsewhere, application);
        return false;
    }
    // A lock file that names no owner was cut short when its writer died.
    // Removing it succeeds only while no process holds it open and locked.
    if (file_.removeStaleLockFile() && file_.tryLock(0)) return true;
    // A holder may be writing its name just now; what cannot even be read
    // as a file is no lock anyone holds.
    const QFileInfo lock(path_);
    if (lock.isFile() && lock.isReadable())
        refuse(Refusal::HeldElsewhere, QString());
    else
        refuse(Refusal::CannotWrite, QStringLiteral("something that is not a lock file lies there"));
    return false;
}

// A database not made yet has no file to hold: followFile() holds it later.
// Where the system offers no such lock, the lock file alone guards it.
bool DatabaseLock::holdDatabaseFile() {
    if (!QFileInfo::exists(database_)) return true;
    if (hold_->take(database_) != FileHold::Result::HeldElsewhere) return true;
    refuse(Refusal::HeldElsewhere, QString());
    return false;
}

void DatabaseLock::unlock() {
    hold_->release();
    file_.unlock();
}

bool DatabaseLock::isLocked() const { return file_.isLocked(); }

bool DatabaseLock::followFile() {
    if (!isLocked() || hold_->holds(fileIdentity(database_))) return true;
    hold_->release();
    return holdDatabaseFile();
}

}  // namespace store
