#pragma once

#include <QString>
#include <stdexcept>

namespace cli {

// The process's exit codes; scripts rely on them.
enum class ExitCode {
    Success = 0,
    UserError = 1,     // bad arguments, path, file or password
    StoreError = 2,    // the database failed
    DatabaseBusy = 3,  // a writing command while another program holds the write lock
    ProblemsFound = 4,  // report: at least one credential has a problem
};

// A failure the command reports and ends on; its message goes to standard
// error as it is.
class CliError : public std::runtime_error {
public:
    CliError(ExitCode code, const QString& message) : std::runtime_error(message.toStdString()), code_(code) {}
    ExitCode code() const { return code_; }

private:
    ExitCode code_;
};

inline CliError userError(const QString& message) { return CliError(ExitCode::UserError, message); }

}  // namespace cli
