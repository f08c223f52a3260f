#pragma once

#include "store/Backups.h"

#include <QString>
#include <functional>
#include <optional>

class CountdownConfirmation;

namespace app {

// "Export Korvane DB": copies the database into a folder the user chooses.
void exportDatabase();
// "Import Korvane DB": after the countdown, replaces the database by a file
// the user chooses. `letGoOfDatabase` runs first: whatever still works on the
// old file (an open session, a write-back pass, a password change) ends.
// `chooseFile` asks for the file (the file chooser unless given).
void importDatabase(CountdownConfirmation& countdown, const std::function<void()>& letGoOfDatabase,
                    const std::function<std::optional<QString>()>& chooseFile = {});
// "Restore a backup": the backup is chosen first (`chooseBackup` from the
// list of backups), then confirmed by a countdown of its own; the database
// is then replaced by it as by an import.
void restoreBackup(CountdownConfirmation& countdown, const std::function<void()>& letGoOfDatabase,
                   const std::function<std::optional<store::Backup>(const std::vector<store::Backup>&)>& chooseBackup);

}  // namespace app
