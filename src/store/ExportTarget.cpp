/*
 * Decides whether an export may go to a path, then writes it. checkExportTarget resolves the path
 * through symbolic links, and whyRefused compares the result by file identity with the open
 * database, its lock and journal files and the backups folder. writeExportFile runs that check,
 * lets the caller fill an owner-only QSaveFile beside the target, and commits it only when no
 * write failed.
 */
#include "ExportTarget.h"

#include "Backups.h"
#include "DatabaseLock.h"
#include "DatabasePath.h"
#include "FileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace store {
namespace {

QString refusal(const QString& path, const QString& reason) {
    return QStringLiteral("Nothing was exported to \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason);
}

// Walks from the folder holding `path` up to the root, comparing each folder's identity with
// `folder`'s; cdUp fails at the root, which ends the walk. A folder that does not exist holds
// nothing.
bool liesIn(const QString& path, const QString& folder) {
    const std::optional<FileIdentity> folderIdentity = fileIdentity(folder);
    if (!folderIdentity) return false;
    for (QDir parent = QFileInfo(path).absoluteDir();; ) {
        if (fileIdentity(parent.absolutePath()) == folderIdentity) return true;
        if (!parent.cdUp()) return false;
    }
}

// Catches another name for an existing backup file, such as a hard link outside the folder, by
// comparing identities with every file in the backups folder, hidden ones included.
bool isABackup(const QString& path) {
    const std::optional<FileIdentity> identity = fileIdentity(path);
    if (!identity) return false;
    const QDir folder(backupFolder());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (fileIdentity(folder.filePath(name)) == identity) return true;
    return false;
}

std::optional<QString> whyRefused(const QString& target) {
    const QFileInfo info(target);
    // A target that does not exist yet passes this test; a folder, pipe or device is refused.
    if (info.exists() && !info.isFile()) return QStringLiteral("it is not a regular file");
    const QString database = databasePath();
    const struct {
        QString path;
        const char* reason;
    } guarded[] = {
        {database, "it is the open database"},
        {DatabaseLock::lockPathFor(database), "it is the open database's lock file"},
        {database + QStringLiteral("-journal"), "it is the open database's journal"},
        {database + QStringLiteral("-wal"), "it is the open database's journal"},
        {database + QStringLiteral("-shm"), "it is the open database's journal"},
    };
    for (const auto& file : guarded)
        if (sameFile(target, file.path)) return QString::fromLatin1(file.reason);
    // liesIn also catches a file not made yet inside the backups folder, which has no identity for
    // isABackup to compare.
    if (liesIn(target, backupFolder()) || isABackup(target)) return QStringLiteral("it lies among the backups");
    return std::nullopt;
}

QString writeFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write the file \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

// QSaveFile reports a failed flush without the system's reason.
QString reasonOf(const QSaveFile& file, int systemError) {
    if (systemError != 0) return QString::fromLocal8Bit(std::strerror(systemError));
    return file.errorString();
}

}  // namespace

ExportRefused::ExportRefused(const QString& message) : std::runtime_error(message.toStdString()) {}

QString checkExportTarget(const QString& path) {
    const QString target = resolvedPath(path);
    if (const std::optional<QString> reason = whyRefused(target)) throw ExportRefused(refusal(path, *reason));
    return target;
}

void writeExportFile(const QString& path, const std::function<void(QIODevice& out)>& write) {
    const QString target = checkExportTarget(path);
    QSaveFile file(target);
    // Never written through to the target: that is what a refused target
    // would have let happen.
    file.setDirectWriteFallback(false);
    // Cleared so that a value left by earlier calls is not given as the reason.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(writeFailure(path, reasonOf(file, errno)).toStdString());
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error(writeFailure(path, file.errorString()).toStdString());
    write(file);
    errno = 0;
    // An exception from `write` skips the commit, and the uncommitted QSaveFile's destructor drops
    // the scratch file, so the target stays as it was.
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw std::runtime_error(writeFailure(path, reasonOf(file, errno)).toStdString());
}

}  // namespace store
