#pragma once

namespace bench {

// Importing a CSV file of N rows into N/100 new key files, beside the floor
// of parsing the same file with libcsv and inserting the same rows in one
// transaction.
void registerCsvImportBenchmarks();
// Throws when the floor does not store the same rows as the import.
void checkCsvImportFloor(int n);

}  // namespace bench
