#include "app/VaultBackup.h"

#include "app/Settings.h"
#include "core/GuardSettings.h"
#include "store/Backups.h"
#include "ui/MessageBox.h"

#include <QDate>

namespace app {
namespace {

const QString failureTitle = QStringLiteral("Backup failed");

bool backUp(const QString& consequence) {
    try {
        store::backUpDatabase(readSettings(core::GuardSettings::from).backupsKept);
        return true;
    } catch (const store::BackupError& error) {
        ui::showMessage(failureTitle, QString::fromStdString(error.what()) + QStringLiteral("\r\n") + consequence,
                        ui::Icon::Error);
        return false;
    }
}

}  // namespace

bool backUpBeforeVaultChange() { return backUp(QStringLiteral("The operation was stopped; nothing was changed.")); }

void backUpOncePerDay() {
    if (store::hasBackupFrom(QDate::currentDate())) return;
    backUp(QStringLiteral("The next sign-in will try again."));
}

}  // namespace app
