#include "Backups.h"

#include "Database.h"
#include "DatabasePath.h"
#include "OnlineBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace store {
namespace {

const QString stampFormat = QStringLiteral("yyyy-MM-dd'T'HH-mm-ss");
const QString scratchPattern = QStringLiteral("kfd-XXXXXX.part");

const QRegularExpression& backupName() {
    static const QRegularExpression pattern(
        QStringLiteral("^kfd-(\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2})(?:-(\\d+))?\\.db$"));
    return pattern;
}

struct NamedBackup {
    Backup backup;
    int sameSecondIndex = 1;  // 1 for the plain name, then 2, 3 ...
};

bool newerFirst(const NamedBackup& a, const NamedBackup& b) {
    if (a.backup.takenAt != b.backup.takenAt) return a.backup.takenAt > b.backup.takenAt;
    return a.sameSecondIndex > b.sameSecondIndex;
}

std::vector<NamedBackup> namedBackups() {
    std::vector<NamedBackup> found;
    const QDir folder(backupFolder());
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
        const QRegularExpressionMatch match = backupName().match(file.fileName());
        if (!match.hasMatch()) continue;
        const QDateTime takenAt = QDateTime::fromString(match.captured(1), stampFormat);
        if (!takenAt.isValid()) continue;
        const int index = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        found.push_back({{file.absoluteFilePath(), takenAt, file.size()}, index});
    }
    std::sort(found.begin(), found.end(), newerFirst);
    return found;
}

// After the last backup of the same second, even when rotation has removed
// the first ones: a freed plain name would sort before the later ones.
QString freeName(const QDir& folder, const QDateTime& now) {
    const QString stamp = now.toString(stampFormat);
    int lastIndex = 0;
    for (const NamedBackup& named : namedBackups())
        if (named.backup.takenAt.toString(stampFormat) == stamp) lastIndex = std::max(lastIndex, named.sameSecondIndex);
    const QString name = lastIndex == 0 ? QStringLiteral("kfd-%1.db").arg(stamp)
                                        : QStringLiteral("kfd-%1-%2.db").arg(stamp).arg(lastIndex + 1);
    return folder.filePath(name);
}

// Copies cut short by a killed program; only one program works on a
// database at a time, so none of them is being written now.
void removeScratchFiles(const QDir& folder) {
    for (const QString& name : folder.entryList({QStringLiteral("kfd-*.part")}, QDir::Files))
        QFile::remove(folder.filePath(name));
}

void keepNewest(int keep) {
    const std::vector<NamedBackup> all = namedBackups();
    for (size_t i = size_t(std::max(keep, 1)); i < all.size(); ++i) QFile::remove(all[i].backup.path);
}

struct ReadOnlyDatabase {
    explicit ReadOnlyDatabase(const QString& path) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK) return;
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(QStringLiteral("open"), rc, message);
    }
    ~ReadOnlyDatabase() { sqlite3_close_v2(db); }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;
    sqlite3* db = nullptr;
};

QString failure(const QString& reason) {
    return QStringLiteral("The database could not be backed up into \"%1\": %2")
        .arg(QDir::toNativeSeparators(backupFolder()), reason);
}

// The copy is made under a scratch name and renamed once complete, so a
// backup's name always stands for a whole copy.
QString copyIntoFolder(const QDateTime& now) {
    QDir folder(backupFolder());
    if (!folder.exists()) {
        if (!folder.mkpath(QStringLiteral(".")))
            throw BackupError(failure(QStringLiteral("the folder cannot be created")));
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    removeScratchFiles(folder);
    // QTemporaryFile creates its file readable and writable by the owner only.
    QTemporaryFile scratch(folder.filePath(scratchPattern));
    if (!scratch.open()) throw BackupError(failure(scratch.errorString()));
    scratch.close();
    try {
        const ReadOnlyDatabase source(databasePath());
        copyDatabasePages(source.db, scratch.fileName());
    } catch (const DatabaseError& error) {
        throw BackupError(failure(QString::fromStdString(error.what())));
    }
    const QString target = freeName(folder, now);
    if (!QFile::rename(scratch.fileName(), target))
        throw BackupError(failure(QStringLiteral("the copy cannot be renamed to ") + QDir::toNativeSeparators(target)));
    scratch.setAutoRemove(false);
    return target;
}

}  // namespace

BackupError::BackupError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString backupFolder() { return databaseFolder() + QStringLiteral("backups/"); }

std::vector<Backup> listBackups() {
    std::vector<Backup> backups;
    for (NamedBackup& named : namedBackups()) backups.push_back(std::move(named.backup));
    return backups;
}

bool hasBackupFrom(const QDate& day) {
    const std::vector<Backup> backups = listBackups();
    return std::any_of(backups.begin(), backups.end(),
                       [&day](const Backup& backup) { return backup.takenAt.date() == day; });
}

QString backUpDatabase(int keep, const QDateTime& now) {
    const QString path = copyIntoFolder(now);
    keepNewest(keep);
    return path;
}

}  // namespace store
