/*
 * Copies the whole database out to a folder, or replaces it from a chosen file or a listed backup.
 * Both replacing paths ask for a countdown confirmation and then go through replaceDatabase. That
 * function first makes the caller release the database, then backs it up, and only then imports
 * the new file. Each path ends with a single message, either success or the error that stopped it.
 * A cancelled dialog or a refused confirmation ends it silently.
 */
#include "app/DatabaseCopy.h"

#include "accounts/CountdownConfirmation.h"
#include "app/RestoreBackupDialog.h"
#include "app/VaultBackup.h"
#include "store/DatabaseFile.h"
#include "store/DatabasePath.h"
#include "store/ExportTarget.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QLocale>

namespace app {

namespace {

const QString importWarning = QStringLiteral(
    "WARNING : This action will overwrite the entire database by the new one you will load. After that operation "
    "it will be impossible to recover your old database and restore your old accounts / data. Be sure the imported "
    "database contains the backup of your data. Are you sure ?");

const QString restoreTitle = QStringLiteral("Confirm the restore");

void showFailure(const QString& text) { ui::showMessage(QStringLiteral("Error"), text, ui::Icon::Error); }

QString takenAtText(const store::Backup& backup) {
    // The backup's time in the user's locale, in its short form.
    return QLocale().toString(backup.takenAt, QLocale::ShortFormat);
}

QString restoreWarning(const store::Backup& backup) {
    return QStringLiteral("WARNING : The whole database, every account in it, will be replaced by the backup of "
                          "%1 (%2). The database as it is now is backed up first. Are you sure ?")
        .arg(takenAtText(backup), backupReasonText(backup.reason));
}

// Replaces the database by `file` once whatever works on it has let go and
// the database as it was is backed up. The backup stays only when the
// database was replaced. False, with the reason shown, when it was not.
bool replaceDatabase(const QString& file, store::BackupReason reason, const std::function<void()>& letGoOfDatabase,
                     const QString& failureText) {
    // Called first, so nothing holds the database open while it is backed up and overwritten.
    letGoOfDatabase();
    std::optional<store::PendingBackup> backup = backUpBeforeVaultChange(reason);
    // Without a backup the database is left untouched.
    if (!backup) return false;
    try {
        store::importDatabaseFrom(file);
    } catch (const store::NotKeyfoldDatabase& refusal) {
        showFailure(QString::fromStdString(refusal.what()));
        return false;
    } catch (const std::exception&) {
        showFailure(failureText);
        return false;
    }
    backup->keep();
    return true;
}

}  // namespace

void exportDatabase() {
    const QString folder = ui::browseForFolder(QStringLiteral("Select destination path :"), QString(), true);
    // An empty folder means the dialog was cancelled, so nothing is written.
    if (folder.isEmpty()) return;
    QString target;
    try {
        // Returns the path of the written copy, which the success message shows.
        target = store::exportDatabaseTo(folder);
    } catch (const store::ExportRefused& refused) {
        showFailure(QString::fromUtf8(refused.what()));
        return;
    } catch (const std::exception&) {
        showFailure(QStringLiteral("Unknown error while exporting the database"));
        return;
    }
    ui::showMessage(QStringLiteral("Success"), QStringLiteral("Database successfully exported to\r\n") + target,
                    ui::Icon::Information);
}

void importDatabase(CountdownConfirmation& countdown, const std::function<void()>& letGoOfDatabase,
                    const std::function<std::optional<QString>()>& chooseFile) {
    // Confirmation comes before the file is chosen, so a refused countdown opens no dialog.
    if (!countdown.confirm(importWarning)) return;
    // An empty chooseFile falls back to the standard open dialog; if no file is chosen, the import
    // ends with nothing changed.
    const std::optional<QString> file = chooseFile ? chooseFile() : ui::chooseOpenFile();
    if (!file) return;
    if (!replaceDatabase(*file, store::BackupReason::DatabaseImport, letGoOfDatabase,
                         QStringLiteral("Unknown error while importing the database")))
        return;
    ui::showMessage(QStringLiteral("Success"),
                    QStringLiteral("Database successfully imported to\r\n") +
                        QDir::toNativeSeparators(store::databasePath()),
                    ui::Icon::Information);
}

void restoreBackup(CountdownConfirmation& countdown, const std::function<void()>& letGoOfDatabase,
                   const std::function<std::optional<store::Backup>(const std::vector<store::Backup>&)>& chooseBackup) {
    // Here the backup is chosen before confirming, because the warning names its time and reason.
    const std::optional<store::Backup> chosen = chooseBackup(store::listBackups());
    // No choice or a refused countdown ends the restore before the database is released.
    if (!chosen || !countdown.confirm(restoreWarning(*chosen), restoreTitle)) return;
    // The chosen backup's file goes through the same replacement as an import, and the current
    // database is backed up first under BackupReason::Restore.
    if (!replaceDatabase(chosen->path, store::BackupReason::Restore, letGoOfDatabase,
                         QStringLiteral("Unknown error while restoring the backup")))
        return;
    ui::showMessage(QStringLiteral("Success"),
                    QStringLiteral("The backup of %1 was restored.").arg(takenAtText(*chosen)),
                    ui::Icon::Information);
}

}  // namespace app
