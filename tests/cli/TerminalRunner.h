#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs keyfold-cli on a pseudo terminal, as a person at a keyboard would:
// each answer is typed only once its prompt shows.
namespace cli::test {

struct TerminalRun {
    int exitCode = -1;
    QByteArray screen;  // everything the terminal showed, echo included
};

// `beforeAnswer(i)` runs when prompt i has shown, before its answer is typed.
inline TerminalRun runOnTerminal(const QStringList& arguments, const QList<QPair<QByteArray, QByteArray>>& answers,
                                 const std::function<void(int)>& beforeAnswer = {}) {
    std::vector<QByteArray> storage{QByteArray(KEYFOLD_CLI)};
    for (const QString& argument : arguments) storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& item : storage) argv.push_back(item.data());
    argv.push_back(nullptr);

    TerminalRun run;
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) return run;
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    qsizetype answered = 0;  // the screen up to here has had its answer
    int next = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000) {
        if (next < answers.size() && run.screen.indexOf(answers[next].first, answered) >= 0) {
            answered = run.screen.size();
            if (beforeAnswer) beforeAnswer(next);
            const QByteArray& typed = answers[next++].second;
            if (write(terminal, typed.constData(), size_t(typed.size())) != typed.size()) break;
            continue;
        }
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 200) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;  // EIO once the tool has ended
        run.screen.append(buffer, got);
    }
    close(terminal);
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 1000 && ended == 0; ++tries) {
        ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0) usleep(10000);
    }
    if (ended != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return run;
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace cli::test
