#include "cli/App.h"

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/SignIn.h"
#include "cli/Terminal.h"
#include "cli/Vault.h"
#include "store/Cipher.h"
#include "store/DataLocation.h"
#include "store/Database.h"
#include "store/DatabaseLock.h"
#include "store/DatabasePath.h"
#include "store/Schema.h"
#include "store/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <optional>

namespace cli {
namespace {

// --database names the file or a folder holding kfd.db (config.ini lies
// beside it); without it the tool uses the database and config.ini the
// window program would use from the same folder.
QString databaseFile(const std::optional<QString>& option) {
    if (!option) {
        const store::DataFolders folders = store::chooseDataFolders(QCoreApplication::applicationDirPath());
        store::setDataFolders(folders.data, folders.config);
        return store::databasePath();
    }
    const QFileInfo info(*option);
    return info.isDir() ? QDir(info.absoluteFilePath()).filePath(QStringLiteral("kfd.db")) : info.absoluteFilePath();
}

// The tool never creates a database: an account is made in the window.
void useDatabase(const QString& file) {
    if (!QFileInfo(file).isFile())
        throw userError(QStringLiteral("There is no Keyfold database at '%1'. Create an account in Keyfold first, "
                                       "or give the database with --database PATH.")
                            .arg(file));
    store::setDatabaseFile(file);
    store::setFatalDatabaseHandler([] {
        output::message(QStringLiteral("The database has gone and could not be made again."));
        std::_Exit(int(ExitCode::StoreError));
    });
}

// The window program holds the tree as its working copy and writes it back
// whole, so nothing else may write while it runs; another writing command
// holds the database for the length of its change.
void takeWriteLock(store::DatabaseLock& lock, const QString& file) {
    if (lock.tryLock()) return;
    if (lock.refusal() == store::DatabaseLock::Refusal::CannotWrite)
        throw CliError(ExitCode::StoreError,
                       QStringLiteral("Keyfold cannot write the lock file '%1' beside the database: %2.")
                           .arg(lock.path(), lock.failure()));
    if (lock.holder() == QCoreApplication::applicationName())
        throw CliError(ExitCode::DatabaseBusy,
                       QStringLiteral("Another keyfold-cli command is writing to the database '%1'; try again when "
                                      "it has finished.")
                           .arg(file));
    if (lock.holder().isEmpty())
        throw CliError(ExitCode::DatabaseBusy,
                       QStringLiteral("Another program is writing to the database '%1' under another of its names "
                                      "(Keyfold, or a keyfold-cli command); try again when it has finished. Reading "
                                      "commands work meanwhile.")
                           .arg(file));
    throw CliError(ExitCode::DatabaseBusy,
                   QStringLiteral("Keyfold is running with the database '%1' and holds it for writing; "
                                  "close it and try again. Reading commands work meanwhile.")
                       .arg(file));
}

QString accountPassword(const Invocation& invocation) {
    if (!invocation.passwordFromStdin)
        return Terminal::askSecret(QStringLiteral("Password for %1: ").arg(invocation.user));
    const std::optional<QString> line = Terminal::readLine();
    if (!line) throw userError(QStringLiteral("--password-stdin: standard input holds no line."));
    return *line;
}

QStringList commandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

const QString needsDesktop = QStringLiteral("'clip' needs the clipboard of a desktop session, and ");

// Qt ends the process when no display can be reached; the person is told
// what clip needs instead, and the platform's own warnings stay unsaid.
void refuseUnreachableDisplay(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    output::message(needsDesktop +
                    QStringLiteral("the display that DISPLAY or WAYLAND_DISPLAY names cannot be reached."));
    std::_Exit(int(ExitCode::UserError));
}

std::unique_ptr<QCoreApplication> desktopApplication(int& argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        throw userError(needsDesktop + QStringLiteral("there is none here (neither DISPLAY nor WAYLAND_DISPLAY is "
                                                      "set): run it in a terminal of your desktop."));
    const QtMessageHandler previous = qInstallMessageHandler(refuseUnreachableDisplay);
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return application;
}

// Only clip needs the clipboard, so only clip needs a display.
std::unique_ptr<QCoreApplication> applicationFor(const Invocation& invocation, int& argc, char* argv[]) {
    if (invocation.command == Command::Clip) return desktopApplication(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

ExitCode runCommand(const Invocation& invocation, const std::function<QString()>& password) {
    const QString file = databaseFile(invocation.database);
    useDatabase(file);

    // A writing command is refused before the password is asked for, but
    // holds the lock only once signed in: a prompt left open must not keep
    // the window program from starting.
    std::optional<store::DatabaseLock> lock;
    if (writes(invocation)) {
        lock.emplace(file);
        takeWriteLock(*lock, file);
        lock->unlock();
    }

    SessionGuard session;
    signIn(invocation.user, password());
    if (lock) takeWriteLock(*lock, file);
    const Vault vault(store::trimmed(invocation.user));
    switch (invocation.command) {
    case Command::List: listCommand(vault, invocation); break;
    case Command::Show: showCommand(vault, invocation); break;
    case Command::Search: searchCommand(vault, invocation); break;
    case Command::Export: exportCommand(vault, invocation); break;
    case Command::Import: importCommand(vault, invocation); break;
    case Command::Add: addCommand(vault, invocation); break;
    case Command::Remove: removeCommand(vault, invocation); break;
    case Command::Edit: editCommand(vault, invocation); break;
    case Command::Report: return reportCommand(vault, invocation);
    case Command::ImportCsv: importCsvCommand(vault, invocation); break;
    case Command::ExportCsv: exportCsvCommand(vault, invocation); break;
    case Command::Clip: clipCommand(vault, invocation); break;
    case Command::Help:
    case Command::Version:
    case Command::Generate: break;
    }
    return ExitCode::Success;
}

int run(int argc, char* argv[]) {
    // The application gets the program's name only: the rest of the command
    // line is ours, and Qt would take -platform or -display out of it.
    int applicationArgc = 1;
    std::unique_ptr<QCoreApplication> application;
    try {
        // Read before the application exists: which one it is depends on
        // the command.
        const Invocation invocation = parseArguments(commandLine(argc, argv));
        application = applicationFor(invocation, applicationArgc, argv);
        // The name its write lock carries, so that a second command can tell
        // the lock of another command from the window program's.
        QCoreApplication::setApplicationName(QStringLiteral("keyfold-cli"));
        if (invocation.command == Command::Help) {
            const QString text = invocation.helpTopic.isEmpty() ? usageText() : commandUsageText(invocation.helpTopic);
            output::line(text.chopped(1));
            return int(ExitCode::Success);
        }
        if (invocation.command == Command::Generate) {
            generateCommand(invocation);
            return int(ExitCode::Success);
        }
        if (invocation.command == Command::Version) {
            output::line(versionText());
            return int(ExitCode::Success);
        }
        return int(runCommand(invocation, [&invocation] { return accountPassword(invocation); }));
    } catch (const CliError& e) {
        output::message(QString::fromStdString(e.what()));
        return int(e.code());
    } catch (const store::DatabaseError& e) {
        output::message(QStringLiteral("Database error: ") + QString::fromStdString(e.what()));
    } catch (const store::ConversionError& e) {
        output::message(QStringLiteral("The database holds a damaged row: ") + QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        output::message(QString::fromStdString(e.what()));
    }
    return int(ExitCode::StoreError);
}

}  // namespace cli
