#pragma once

#include "store/Backups.h"

#include <optional>

namespace app {

// Backs the database up before an operation that rewrites the whole vault
// (password change, database import or restore, account deletion,
// exchange-file import). The backup counts among the ones the settings keep
// once the operation calls keep(); dropped unkept, it is removed again. When
// the backup fails it says why and returns nothing: the operation must not
// start.
std::optional<store::PendingBackup> backUpBeforeVaultChange(store::BackupReason reason);

// The first sign-in of a day backs the database up. A failure is shown;
// the session goes on.
void backUpOncePerDay();

}  // namespace app
