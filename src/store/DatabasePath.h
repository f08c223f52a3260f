#pragma once

#include <QString>

namespace store {

// The database lies next to the executable whatever the working directory is.
// Fixed once at start-up; tests point it at a folder of their own.
void setDatabaseFolder(const QString& folder);  // the file is "kfd.db" in it, config.ini beside it
// The folders start-up chose: kfd.db in `dataFolder`, config.ini in `configFolder`.
void setDataFolders(const QString& dataFolder, const QString& configFolder);
// A database file of any name, for tools that are pointed at one.
void setDatabaseFile(const QString& file);
QString databaseFolder();  // with its trailing separator
QString configFolder();    // with its trailing separator; the database's folder unless set apart
QString configFilePath();  // configFolder() + "config.ini"
QString databasePath();    // databaseFolder() + the file's name, "kfd.db" unless set

}  // namespace store
