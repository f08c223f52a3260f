#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <vector>

// Automatic copies of kfd.db in a "backups" folder beside it, taken before
// an operation that rewrites the whole vault and once a day.
namespace store {

// A backup could not be made; the message says where and why.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message);
};

struct Backup {
    QString path;
    QDateTime takenAt;  // local time, from the file name
    qint64 size = 0;    // bytes
};

QString backupFolder();  // databaseFolder() + "backups/"

// The complete backups in the folder, newest first. A copy cut short (the
// program killed in the middle) never carries a backup's name.
std::vector<Backup> listBackups();

bool hasBackupFrom(const QDate& day);

// Copies kfd.db with SQLite's online backup into backupFolder() as
// "kfd-YYYY-MM-DDTHH-MM-SS.db" (a "-2", "-3" ... before ".db" when that second
// is taken), readable and writable by the owner only, then deletes all but
// the newest `keep`. Returns the new backup's path. Throws BackupError; the
// database is never written.
QString backUpDatabase(int keep, const QDateTime& now = QDateTime::currentDateTime());

}  // namespace store
