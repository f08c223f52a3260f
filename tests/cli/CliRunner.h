/*
 * Runs the built keyfold-cli in a child process, as a script would, and keeps its exit code and
 * both output streams for the tests to check. runCli starts the program found at KEYFOLD_CLI with
 * the given arguments and environment. It writes all of the input, closes standard input, and
 * waits up to four minutes for the program to end. CliResult holds the outcome: lines() splits
 * standard output into lines, and message() gives standard error trimmed.
 */
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the built keyfold-cli as its own process, as a script would, and
// keeps what it wrote and how it ended.
namespace cli::test {

// exitCode stays -1 when the program did not start, ran past the time limit, or crashed. In the
// first two cases out and err stay empty.
struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QStringList lines() const {
        // Splits on line feed only, so a carriage return stays part of its line.
        QStringList all = QString::fromUtf8(out).split(u'\n');
        // Drops the one empty piece a final line break leaves: "a\nb\n" gives a and b, and empty
        // output gives an empty list rather than one empty line.
        if (!all.isEmpty() && all.last().isEmpty()) all.removeLast();
        return all;
    }
    // Standard error as text, with surrounding blanks and line breaks removed.
    QString message() const { return QString::fromUtf8(err).trimmed(); }
};

inline CliResult runCli(const QStringList& arguments, const QByteArray& input = {},
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // KEYFOLD_CLI must be a string literal naming the program, since QStringLiteral takes only
    // literals.
    process.setProgram(QStringLiteral(KEYFOLD_CLI));
    process.setArguments(arguments);
    process.start();
    CliResult result;
    if (!process.waitForStarted()) return result;
    process.write(input);
    // Closing standard input lets the program see the end of input after the given bytes; with
    // empty input it sees the end at once.
    process.closeWriteChannel();
    // The limit is 240000 ms, which is four minutes.
    if (!process.waitForFinished(240000)) {
        // The program is killed and reaped, and the run counts as failed: exitCode -1 and no
        // output kept.
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash also gives -1, so it can never pass as an expected exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read only after the process has ended, so each holds everything written.
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

}  // namespace cli::test
