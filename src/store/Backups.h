#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <vector>

// Automatic copies of kfd.db in a "backups" folder beside it, taken before
// an operation that rewrites the whole vault and once a day.
//
// Each backup "kfd-YYYY-MM-DDTHH-MM-SS.db" has a record beside it
// ("....db.record") that says when it was taken, in which order and why.
// The record, never the name, decides which backups are the oldest: a name
// may come from a clock that once ran ahead, or from another machine.
namespace store {

// A backup could not be made; the message says where and why.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message);
};

enum class BackupReason {
    Unknown,  // no record: a copy from elsewhere, or from before records were kept
    FirstSignInOfDay,
    PasswordChange,
    AccountDeletion,
    DatabaseImport,
    Restore,
    ExchangeImport,
    CsvImport,
    CommandLineImport,
};

struct Backup {
    QString path;
    QDateTime takenAt;  // local time, from the record; else the file's last change
    qint64 size = 0;    // bytes
    BackupReason reason = BackupReason::Unknown;
};

QString backupFolder();  // databaseFolder() + "backups/"

// The complete backups in the folder, the last taken first: those with a
// record in the order they were taken, then any others by the time their
// files last changed. A copy cut short (the program killed in the middle)
// never carries a backup's name.
std::vector<Backup> listBackups();

bool hasBackupFrom(const QDate& day);

// A backup taken before an operation that may yet not happen. It counts as
// one of the backups kept only once the operation has gone ahead (keep());
// when it is dropped unkept (the operation was cancelled, refused or failed
// before it changed anything) it is removed again, so that it never takes
// the place of an older one.
class PendingBackup {
public:
    // Copies kfd.db with SQLite's online backup into backupFolder(), readable
    // and writable by the owner only, under a scratch name that becomes the
    // backup's once the copy and its record are whole; a "-2", "-3" ... before
    // ".db" when that second's name is taken. `kept` is how many backups
    // keep() leaves. Throws BackupError; the database is never written.
    PendingBackup(BackupReason reason, int kept, const QDateTime& now = QDateTime::currentDateTime());
    ~PendingBackup();
    PendingBackup(PendingBackup&& other) noexcept;
    // An unkept backup held here is removed first.
    PendingBackup& operator=(PendingBackup&& other) noexcept;
    PendingBackup(const PendingBackup&) = delete;
    PendingBackup& operator=(const PendingBackup&) = delete;

    const QString& path() const { return path_; }

    // The operation has changed the database: the backup stays, and all but
    // the last `kept` taken are removed; never this one, whatever the names
    // of the others say.
    void keep();

private:
    QString path_;
    int kept_;
};

// Takes a backup and keeps it at once; returns its path. Throws BackupError.
QString backUpDatabase(BackupReason reason, int kept, const QDateTime& now = QDateTime::currentDateTime());

}  // namespace store
