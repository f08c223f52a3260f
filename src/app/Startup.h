#pragma once

#include <memory>

class QLockFile;

namespace app {

// One running instance per user session. Returns the held lock, or null
// when another instance holds it.
std::unique_ptr<QLockFile> acquireSingleInstance();

// One program per database, whoever runs it: the lock file sits beside
// kfd.db. Returns the held lock, or null when another program holds it.
std::unique_ptr<QLockFile> acquireDatabaseLock();

// "Fatal Error": the database cannot be created; the process ends.
void showFatalDatabaseError();

// The whole start-up: returns the process's exit code.
int run(int argc, char* argv[]);

}  // namespace app
