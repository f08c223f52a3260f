#pragma once

#include <QString>
#include <optional>

namespace cli {

// Standard input, read one line at a time; every reader in the process goes
// through here, so that the sign-in password and a credential's password
// are taken from the same stream in turn.
class Terminal {
public:
    static bool inputIsTerminal();

    // The next line without its line break (LF or CR LF); nothing at the end
    // of the input.
    static std::optional<QString> readLine();

    // Asks on standard error and reads the answer from the terminal with
    // echo off. Throws a user error when standard input is not a terminal.
    static QString askSecret(const QString& prompt);
};

}  // namespace cli
