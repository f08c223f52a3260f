#pragma once

#include <QString>

namespace store {

// The database lies next to the executable whatever the working directory is.
// Fixed once at start-up; tests point it at a folder of their own.
void setDatabaseFolder(const QString& folder);
QString databaseFolder();  // with its trailing separator
QString databasePath();    // databaseFolder() + "kfd.db"

}  // namespace store
