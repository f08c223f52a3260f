#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace store {

class Connection;

// Creates kfd.db with its four empty tables when no file lies at
// databasePath(). An existing file is used as it is. When the file cannot be
// created the fatal handler runs; it must not return. On any thread but the
// main one the call throws DatabaseError instead, and the handler runs on the
// main thread once that thread has finished.
void ensureDatabase();

// Creates the program's four empty tables in the empty database of
// `connection`, within the caller's transaction: the one definition of what
// a database holds.
void createTables(Connection& connection);

// What ensureDatabase does when the database cannot be created. The program
// shows "Fatal Error" and ends; the default ends the process with code 0.
// Runs on the main thread only (see ensureDatabase).
void setFatalDatabaseHandler(std::function<void()> handler);

// Runs one writing statement in a transaction of its own.
void execStatement(const QString& sql, const QStringList& values = {});

}  // namespace store
