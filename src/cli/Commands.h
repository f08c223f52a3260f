#pragma once

namespace cli {

enum class ExitCode;
struct Invocation;
class Vault;

// One function per command, run once signed in. Results go to standard
// output; failures are thrown as CliError or the store's own errors.
void listCommand(const Vault& vault, const Invocation& invocation);
void showCommand(const Vault& vault, const Invocation& invocation);
void searchCommand(const Vault& vault, const Invocation& invocation);
void exportCommand(const Vault& vault, const Invocation& invocation);
void exportCsvCommand(const Vault& vault, const Invocation& invocation);
// ProblemsFound when any credential has a problem, Success otherwise.
ExitCode reportCommand(const Vault& vault, const Invocation& invocation);

// The writing commands; the caller holds the database's write lock.
void importCommand(const Vault& vault, const Invocation& invocation);
void addCommand(const Vault& vault, const Invocation& invocation);
void removeCommand(const Vault& vault, const Invocation& invocation);
void editCommand(const Vault& vault, const Invocation& invocation);

// Signs out, copies one field of a credential through the clipboard guard
// and waits until the guard has cleared it (after --seconds, or
// config.ini's delay), another copy has replaced it, or Ctrl+C or SIGTERM
// asked to clear it at once; says what it copied and how it ended.
void clipCommand(const Vault& vault, const Invocation& invocation);

// Needs no account: prints a password from the window's generator.
void generateCommand(const Invocation& invocation);
// Holds the lock unless it is a dry run.
void importCsvCommand(const Vault& vault, const Invocation& invocation);

}  // namespace cli
