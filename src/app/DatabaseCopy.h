#pragma once

namespace app {

// "Export Korvane DB": copies the database into a folder the user chooses.
void exportDatabase();
// "Import Korvane DB": after the countdown, replaces the database by a file
// the user chooses.
void importDatabase();

}  // namespace app
