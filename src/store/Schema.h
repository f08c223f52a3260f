#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace store {

// Creates kfd.db with its four empty tables when no file lies at
// databasePath(). An existing file is used as it is. When the file cannot be
// created the fatal handler runs; it must not return.
void ensureDatabase();

// What ensureDatabase does when the database cannot be created. The program
// shows "Fatal Error" and ends; the default ends the process with code 0.
void setFatalDatabaseHandler(std::function<void()> handler);

// Runs one writing statement in a transaction of its own.
void execStatement(const QString& sql, const QStringList& values = {});

}  // namespace store
