#pragma once

#include <QString>
#include <functional>

namespace cli {

enum class ExitCode;
struct Invocation;

// The whole run of keyfold-cli: returns the process's exit code.
int run(int argc, char* argv[]);

// One command's work once its arguments are read: the database chosen, the
// write lock taken when the command writes, sign-in with the password that
// `password` gives (asked for only once the lock is held), the command.
// Throws as the commands do; returns the exit code of a command that ends
// well. The benchmark runs it in-process to see what is left once the
// process's start-up is gone.
ExitCode runCommand(const Invocation& invocation, const std::function<QString()>& password);

}  // namespace cli
