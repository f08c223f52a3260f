/*
 * Writes the program's files so that a new one is owner-only and a replaced one keeps its mode.
 * Plain bytes go through QSaveFile. A database is built in a ScratchFile beside its target and
 * then either replaces the target or moves into a free place. The scratch file is removed unless a
 * move succeeds and turns off its auto-removal.
 */
#include "PrivateFile.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#endif

namespace store {

namespace {

bool somethingLiesAt(const QString& path) {
    const QFileInfo info(path);
    // exists() follows a link, so a dangling link reads as absent; isSymLink() still counts it.
    return info.exists() || info.isSymLink();
}

}  // namespace

bool giveModeFor(QFileDevice& file, const QString& target) {
    const QFileInfo existing(target);
    // A new file gets owner read and write only, whatever the umask.
    return file.setPermissions(existing.exists() ? existing.permissions()
                                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Each step runs only if the ones before succeeded. Without commit(), QSaveFile drops its
    // temporary copy and the old file stays as it was.
    const bool written = file.open(QIODevice::WriteOnly) && giveModeFor(file, path) &&
                         file.write(bytes) == bytes.size() && file.commit();
    if (!written && error) *error = file.errorString();
    return written;
}

// True at once when anything, even a dangling link, lies at `path`, and that file is left
// untouched.
bool createPrivateFile(const QString& path) { return somethingLiesAt(path) || writePrivateFile(path, {}); }

// For the target "dir/kfd.db" this gives "dir/kfd-XXXXXX.new", with XXXXXX filled in by
// QTemporaryFile. Being in the same directory keeps the later move within one file system.
ScratchFile::ScratchFile(const QString& target)
    : file_(QFileInfo(target).dir().filePath(QFileInfo(target).completeBaseName() + QStringLiteral("-XXXXXX.new"))),
      target_(target) {
    if (!file_.open()) throw DatabaseError(QStringLiteral("create"), SQLITE_CANTOPEN, file_.errorString());
    // SQLite writes it by its name.
    file_.close();
}

void ScratchFile::replaceTarget() {
    // The result is not checked, so a mode that cannot be set does not stop the move.
    giveModeFor(file_, target_);
#ifdef Q_OS_WIN
    const bool moved = MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path()).utf16()),
                                   reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target_).utf16()),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // On POSIX, rename replaces an existing target in one step.
    const bool moved = std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(target_).constData()) == 0;
#endif
    if (!moved)
        throw DatabaseError(QStringLiteral("rename"), SQLITE_CANTOPEN, QStringLiteral("cannot replace ") + target_);
    // Only after a successful move; a failed one leaves the scratch file to be removed.
    file_.setAutoRemove(false);
}

bool ScratchFile::moveToFreeTarget() {
    giveModeFor(file_, target_);
#ifdef Q_OS_WIN
    const bool moved = MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path()).utf16()),
                                   reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target_).utf16()),
                                   MOVEFILE_WRITE_THROUGH) != 0;
#else
    const QByteArray source = QFile::encodeName(path());
    const QByteArray target = QFile::encodeName(target_);
    // link fails with EEXIST when anything lies at the target, so it never replaces it. Unlinking
    // the scratch name afterwards leaves the file at the target only.
    bool moved = ::link(source.constData(), target.constData()) == 0;
    if (moved) {
        ::unlink(source.constData());
    } else if (errno != EEXIST && !somethingLiesAt(target_)) {
        // File systems without hard links (FAT on a removable stick): rename,
        // after one more look, since it would replace an existing file.
        moved = ::rename(source.constData(), target.constData()) == 0;
    }
#endif
    // A failed move keeps auto-removal on, so the scratch file goes with the object.
    if (moved) file_.setAutoRemove(false);
    return moved;
}

}  // namespace store
