/*
 * Takes the automatic backup before a command-line import, handing the store's pending backup
 * config.ini's backupsKept setting.
 */
#include "cli/ImportBackup.h"

#include "cli/CliError.h"
#include "core/GuardSettings.h"

namespace cli {

std::optional<store::PendingBackup> backUpBeforeImport() {
    try {
        return store::PendingBackup(store::BackupReason::CommandLineImport,
                                    core::GuardSettings::fromConfigFile().backupsKept);
    } catch (const store::BackupError& error) {
        // Exit code 2, not 1: the store failed, not the person's input.
        throw CliError(ExitCode::StoreError, QString::fromUtf8(error.what()) + QStringLiteral(" Nothing was imported."));
    }
}

}  // namespace cli
