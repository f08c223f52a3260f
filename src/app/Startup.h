#pragma once

#include <memory>

class QLockFile;
namespace store {
class DatabaseLock;
}  // namespace store

namespace app {

// One running instance per user session. Returns the held lock, or null
// when another instance holds it.
std::unique_ptr<QLockFile> acquireSingleInstance();

// One program per database, whoever runs it and under whatever name the
// file is reached. Returns the lock, held or refused (see its refusal()).
std::unique_ptr<store::DatabaseLock> acquireDatabaseLock();

// "Fatal Error": the database cannot be created; the process ends.
void showFatalDatabaseError();

// The whole start-up: returns the process's exit code.
int run(int argc, char* argv[]);

}  // namespace app
