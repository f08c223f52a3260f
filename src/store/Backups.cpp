/*
 * Keeps dated copies of the database in a backups folder. Each copy is made page by page from a
 * read-only connection into a scratch file, gets a record file giving its time, sequence and
 * reason, and only then takes its final name. Listing reads the records back and sorts newest
 * first. PendingBackup owns a fresh copy: keep() accepts it and prunes older backups beyond the
 * kept count, while dropping it unkept deletes the copy and its record. Each preparation of the
 * folder clears what an interrupted run left behind.
 */
#include "Backups.h"

#include "Database.h"
#include "DatabasePath.h"
#include "OnlineBackup.h"
#include "PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace store {
namespace {

// Hyphens stand in for the time's colons; backupName accepts exactly this stamp, with an optional
// "-N" suffix for names taken twice in one second.
const QString stampFormat = QStringLiteral("yyyy-MM-dd'T'HH-mm-ss");
// The name does not match backupName, so a copy still being written is never listed;
// removeLeftovers deletes such files later.
const QString scratchPattern = QStringLiteral("kfd-XXXXXX.part");
const QString recordSuffix = QStringLiteral(".record");
// readRecord refuses record files larger than this.
constexpr qint64 longestRecord = 4096;

const QRegularExpression& backupName() {
    static const QRegularExpression pattern(
        QStringLiteral("^kfd-\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2}(?:-\\d+)?\\.db$"));
    return pattern;
}

const struct {
    BackupReason reason;
    const char* code;
} reasonCodes[] = {
    {BackupReason::FirstSignInOfDay, "first-sign-in-of-day"},
    {BackupReason::PasswordChange, "password-change"},
    {BackupReason::AccountDeletion, "account-deletion"},
    {BackupReason::DatabaseImport, "database-import"},
    {BackupReason::Restore, "restore"},
    {BackupReason::ExchangeImport, "exchange-import"},
    {BackupReason::CsvImport, "csv-import"},
    {BackupReason::CommandLineImport, "command-line-import"},
};

QByteArray codeOf(BackupReason reason) {
    for (const auto& known : reasonCodes)
        if (known.reason == reason) return known.code;
    // A reason missing from the table, such as Unknown, is written as an empty code, which
    // reasonFor does not accept, so that backup is later listed as unrecorded.
    return {};
}

std::optional<BackupReason> reasonFor(const QByteArray& code) {
    for (const auto& known : reasonCodes)
        if (code == known.code) return known.reason;
    return std::nullopt;
}

// What the record beside a backup holds: when it was taken (UTC), its place
// in the order of taking, and why.
struct Record {
    QDateTime takenAt;
    qint64 sequence = 0;
    BackupReason reason = BackupReason::Unknown;
};

QByteArray recordText(const Record& record) {
    // Three lines such as "sequence=4" and "reason=restore"; the time is always written in UTC.
    return "taken=" + record.takenAt.toUTC().toString(Qt::ISODate).toLatin1() + "\nsequence=" +
           QByteArray::number(record.sequence) + "\nreason=" + codeOf(record.reason) + "\n";
}

// A record that cannot be read whole counts as none.
std::optional<Record> readRecord(const QString& backupPath) {
    QFile file(backupPath + recordSuffix);
    if (!file.open(QIODevice::ReadOnly) || file.size() > longestRecord) return std::nullopt;
    Record record;
    std::optional<BackupReason> reason;
    // Unknown keys and the empty piece after the final newline are ignored, and a repeated key
    // keeps its last value.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals), value = line.mid(equals + 1);
        if (key == "taken")
            record.takenAt = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
        else if (key == "sequence")
            record.sequence = value.toLongLong();
        else if (key == "reason")
            reason = reasonFor(value);
    }
    // All three fields must be present and valid; sequence numbers start at 1, so 0 or a negative
    // number rejects the record.
    if (!record.takenAt.isValid() || record.sequence <= 0 || !reason) return std::nullopt;
    record.reason = *reason;
    return record;
}

struct Found {
    Backup backup;
    qint64 sequence = 0;  // 0: no record
};

// Recorded backups by their order of taking, the last first; after them the
// unrecorded ones by the time their files last changed.
bool takenLater(const Found& a, const Found& b) {
    // Recorded backups (sequence 1 or more) sort before unrecorded ones (0): sequences 5, 2, 0, 0
    // come out in that order, the two zeros by time.
    if (a.sequence != b.sequence) return a.sequence > b.sequence;
    return a.backup.takenAt > b.backup.takenAt;
}

std::vector<Found> foundBackups() {
    std::vector<Found> found;
    const QDir folder(backupFolder());
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("kfd-*.db")}, QDir::Files)) {
        if (!backupName().match(file.fileName()).hasMatch()) continue;
        // Until a record is found, the file's last change stands for the time taken and the reason
        // is Unknown.
        Found backup{{file.absoluteFilePath(), file.lastModified(), file.size(), BackupReason::Unknown}, 0};
        if (const std::optional<Record> record = readRecord(backup.backup.path)) {
            // Records hold UTC; listing shows local time, as the file times do.
            backup.backup.takenAt = record->takenAt.toLocalTime();
            backup.backup.reason = record->reason;
            backup.sequence = record->sequence;
        }
        found.push_back(std::move(backup));
    }
    std::sort(found.begin(), found.end(), takenLater);
    return found;
}

qint64 nextSequence() {
    qint64 last = 0;
    // One more than the highest sequence on record, so the first recorded backup gets 1. It is
    // called before the rename, so the new copy is not yet counted.
    for (const Found& backup : foundBackups()) last = std::max(last, backup.sequence);
    return last + 1;
}

// The backup first, so that a record never outlives the copy it describes.
void removeBackup(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + recordSuffix);
}

// What a killed program leaves: copies cut short, and records whose backup
// never got its name or was removed before them. Only one program works on a
// database at a time, so none of them is being written now.
void removeLeftovers(const QDir& folder) {
    for (const QString& name : folder.entryList({QStringLiteral("kfd-*.part*")}, QDir::Files))
        QFile::remove(folder.filePath(name));
    for (const QString& name : folder.entryList({QStringLiteral("kfd-*.db") + recordSuffix}, QDir::Files)) {
        const QString backup = folder.filePath(name.chopped(recordSuffix.size()));
        // For "kfd-X.db.record", chopping the suffix gives "kfd-X.db"; the record goes only when
        // that file is missing.
        if (!QFileInfo::exists(backup)) QFile::remove(folder.filePath(name));
    }
}

bool nameIsFree(const QString& path) {
    // A symbolic link that points nowhere does not exist to QFileInfo::exists, so it is checked
    // apart; a leftover record also blocks the name.
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && !QFileInfo::exists(path + recordSuffix);
}

QString freeName(const QDir& folder, const QDateTime& now) {
    const QString stamp = now.toString(stampFormat);
    QString path = folder.filePath(QStringLiteral("kfd-%1.db").arg(stamp));
    // When the plain stamp is taken, the suffix counts up from 2: "-2", then "-3", until a name
    // and its record are both free.
    for (int index = 2; !nameIsFree(path); ++index) path = folder.filePath(QStringLiteral("kfd-%1-%2.db").arg(stamp).arg(index));
    return path;
}

struct ReadOnlyDatabase {
    explicit ReadOnlyDatabase(const QString& path) {
        // sqlite3_open_v2 may return a handle even when it fails; that handle carries the error
        // text and still has to be closed.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK) return;
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // sqlite3_close_v2 does nothing when given a null handle.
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

QDir preparedFolder() {
    QDir folder(backupFolder());
    if (!folder.exists()) {
        if (!folder.mkpath(QStringLiteral(".")))
            throw BackupError(failure(QStringLiteral("the folder cannot be created")));
        // Owner-only permissions are set only when the folder is created here; an existing folder
        // keeps its own.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    removeLeftovers(folder);
    return folder;
}

// The copy is made under a scratch name and renamed once it and its record
// are complete, so a backup's name always stands for a whole copy.
QString copyIntoFolder(BackupReason reason, const QDateTime& now) {
    const QDir folder = preparedFolder();
    // QTemporaryFile creates its file readable and writable by the owner only.
    QTemporaryFile scratch(folder.filePath(scratchPattern));
    if (!scratch.open()) throw BackupError(failure(scratch.errorString()));
    // Opening creates the file under a unique name; it is closed so that the page copy can write
    // to it by name.
    scratch.close();
    try {
        const ReadOnlyDatabase source(databasePath());
        // If this throws, scratch is still set to remove itself, so no partial copy is left
        // behind.
        copyDatabasePages(source.db, scratch.fileName());
    } catch (const DatabaseError& error) {
        throw BackupError(failure(QString::fromStdString(error.what())));
    }
    const QString target = freeName(folder, now);
    QString error;
    // The record goes first: if the rename then fails, the record has nothing to describe and is
    // removed at once.
    if (!writePrivateFile(target + recordSuffix, recordText({now, nextSequence(), reason}), &error))
        throw BackupError(failure(QStringLiteral("its record cannot be written: ") + error));
    // QFile::rename never replaces a file that lies there.
    if (!QFile::rename(scratch.fileName(), target)) {
        QFile::remove(target + recordSuffix);
        throw BackupError(failure(QStringLiteral("the copy cannot be renamed to ") + QDir::toNativeSeparators(target)));
    }
    // The copy now has its final name; scratch must not remove anything when it is destroyed.
    scratch.setAutoRemove(false);
    return target;
}

}  // namespace

// The message is converted to a std::string so that what() can return it.
BackupError::BackupError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString backupFolder() { return databaseFolder() + QStringLiteral("backups/"); }

std::vector<Backup> listBackups() {
    std::vector<Backup> backups;
    for (Found& found : foundBackups()) backups.push_back(std::move(found.backup));
    return backups;
}

bool hasBackupFrom(const QDate& day) {
    const std::vector<Backup> backups = listBackups();
    // takenAt is local time, so the day is compared in the local calendar.
    return std::any_of(backups.begin(), backups.end(),
                       [&day](const Backup& backup) { return backup.takenAt.date() == day; });
}

PendingBackup::PendingBackup(BackupReason reason, int kept, const QDateTime& now)
    : path_(copyIntoFolder(reason, now)), kept_(std::max(kept, 1)) {}

PendingBackup::PendingBackup(PendingBackup&& other) noexcept : path_(std::move(other.path_)), kept_(other.kept_) {
    // An emptied path makes the moved-from object's destructor and keep() do nothing.
    other.path_.clear();
}

PendingBackup& PendingBackup::operator=(PendingBackup&& other) noexcept {
    if (this == &other) return *this;
    // A copy this object still holds, not kept, is deleted before the other's is taken over.
    if (!path_.isEmpty()) removeBackup(path_);
    path_ = std::move(other.path_);
    other.path_.clear();
    kept_ = other.kept_;
    return *this;
}

PendingBackup::~PendingBackup() {
    // A backup never kept is removed together with its record.
    if (!path_.isEmpty()) removeBackup(path_);
}

void PendingBackup::keep() {
    if (path_.isEmpty()) return;
    // The new copy takes one of the kept places: with kept_ 3, the two newest other backups stay
    // and every older one is removed.
    int others = kept_ - 1;
    for (const Found& found : foundBackups()) {
        if (found.backup.path == path_) continue;
        if (others > 0)
            --others;
        else
            removeBackup(found.backup.path);
    }
    // Clearing the path marks the copy as kept, so the destructor leaves it in place.
    path_.clear();
}

QString backUpDatabase(BackupReason reason, int kept, const QDateTime& now) {
    // If taking the copy throws, nothing is kept and the BackupError reaches the caller.
    PendingBackup backup(reason, kept, now);
    const QString path = backup.path();
    backup.keep();
    return path;
}

}  // namespace store
