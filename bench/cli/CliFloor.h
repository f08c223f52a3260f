#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace bench::cli {

// Our own floor for one keyfold-cli command: the same work the tool does
// once its process is up (database, lock, sign-in, tree, the command, its
// output), run again and again inside this one process, so that process
// start-up, dynamic linking, Qt's start and every first-use cost are left
// out: one untimed run comes first.
struct FloorRun {
    QStringList arguments;  // keyfold-cli's arguments, without the program
    QString password;
    int runs = 7;
    // Copied over `to` before every run, untimed, for commands that change
    // the database.
    struct Restore {
        QString from, to;
    };
    std::optional<Restore> restore;
};

// Medians over the runs, in milliseconds: wall time, and the process's CPU
// time (user and system), which a shared machine's load moves less.
struct FloorTimes {
    double wall = 0;
    double cpu = 0;
};

// Throws when the command fails, with its message.
FloorTimes floorMilliseconds(const FloorRun& run);

}  // namespace bench::cli
