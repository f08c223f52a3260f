#include "cli/Terminal.h"

#include "cli/CliError.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace cli {
namespace {

// Turns echo off for its lifetime and restores the terminal as it was, also
// when the read fails.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= tcflag_t(ECHONL);
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

}  // namespace

bool Terminal::inputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::optional<QString> Terminal::readLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromStdString(line);
}

QString Terminal::askSecret(const QString& prompt) {
    if (!inputIsTerminal())
        throw userError(QStringLiteral("No terminal to ask for a password on; give it on standard input "
                                       "(--password-stdin for the account's password)."));
    std::optional<QString> answer;
    {
        // Echo goes off before the prompt shows, so that nothing typed in
        // answer to it is echoed or dropped: switching discards typeahead.
        EchoOff quiet;
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        answer = readLine();
    }
    if (!answer) throw userError(QStringLiteral("No password was typed."));
    return *answer;
}

}  // namespace cli
