#pragma once

namespace app {

// Backs the database up before an operation that rewrites the whole vault
// (password change, database import, account deletion, exchange-file
// import), keeping as many backups as the settings say. When the backup
// fails it says why and returns false: the operation must not start.
bool backUpBeforeVaultChange();

// The first sign-in of a day backs the database up. A failure is shown;
// the session goes on.
void backUpOncePerDay();

}  // namespace app
