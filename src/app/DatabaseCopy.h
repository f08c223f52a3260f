#pragma once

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

}  // namespace app
