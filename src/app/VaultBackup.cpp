/*
 * Creates backups and turns a backup failure into an error message instead of an exception. Both
 * entry points go through backUp, which takes the number of backups to keep from the stored guard
 * settings and adds a line saying what the failure means for the caller.
 */
#include "app/VaultBackup.h"

#include "app/Settings.h"
#include "core/GuardSettings.h"
#include "ui/MessageBox.h"

#include <QDate>

namespace app {
namespace {

const QString failureTitle = QStringLiteral("Backup failed");

// The pending backup comes back unkept; the caller decides whether to keep it.
std::optional<store::PendingBackup> backUp(store::BackupReason reason, const QString& consequence) {
    try {
        return store::PendingBackup(reason, readSettings(core::GuardSettings::from).backupsKept);
    } catch (const store::BackupError& error) {
        ui::showMessage(failureTitle, QString::fromStdString(error.what()) + QStringLiteral("\r\n") + consequence,
                        ui::Icon::Error);
        return std::nullopt;
    }
}

}  // namespace

std::optional<store::PendingBackup> backUpBeforeVaultChange(store::BackupReason reason) {
    return backUp(reason, QStringLiteral("The operation was stopped; nothing was changed."));
}

void backUpOncePerDay() {
    if (store::hasBackupFrom(QDate::currentDate())) return;
    if (std::optional<store::PendingBackup> backup =
            backUp(store::BackupReason::FirstSignInOfDay, QStringLiteral("The next sign-in will try again.")))
        backup->keep();
}

}  // namespace app
