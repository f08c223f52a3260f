#include "app/Startup.h"

#include "app/Forms.h"
#include "app/SecondStart.h"
#include "store/DataLocation.h"
#include "store/DatabaseLock.h"
#include "store/DatabasePath.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "ui/Guard.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QApplication>
#include <QFont>
#include <QLockFile>

namespace app {
namespace {

QString lockPath() { return runtimeFolder() + QStringLiteral("/KORVANE-KEYFOLD.lock"); }

void applyLook(QApplication& application) {
    QFont font = application.font();
    font.setPixelSize(11);  // the windows are laid out for an 8-point face
    application.setFont(font);
}

}  // namespace

void showFatalDatabaseError() {
    ui::showMessage(QStringLiteral("Fatal Error"),
                    QStringLiteral("Could not create the local database, please try again with administrator rights"),
                    ui::Icon::Error);
    ui::endProcess(0);
}

std::unique_ptr<QLockFile> acquireLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // only a dead owner makes a lock stale
    if (lock->tryLock(0)) return lock;
    if (lock->error() == QLockFile::LockFailedError && lock->removeStaleLockFile() && lock->tryLock(0)) return lock;
    return nullptr;
}

std::unique_ptr<QLockFile> acquireSingleInstance() { return acquireLock(lockPath()); }

std::unique_ptr<store::DatabaseLock> acquireDatabaseLock() {
    auto lock = std::make_unique<store::DatabaseLock>(store::databasePath());
    lock->tryLock();
    return lock;
}

int run(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const store::DataFolders folders = store::chooseDataFolders(QCoreApplication::applicationDirPath());
    store::setDataFolders(folders.data, folders.config);
    // The runtime-folder lock keeps one copy per desktop session; the lock
    // beside the database keeps other sessions (or other users sharing the
    // folder) from writing back over this copy's tree.
    std::unique_ptr<QLockFile> instanceLock = acquireSingleInstance();
    std::unique_ptr<store::DatabaseLock> databaseLock = instanceLock ? acquireDatabaseLock() : nullptr;
    // A folder that takes no lock file takes no database either.
    if (databaseLock && databaseLock->refusal() == store::DatabaseLock::Refusal::CannotWrite) {
        showFatalDatabaseError();
        return 0;
    }
    if (!databaseLock || !databaseLock->isLocked()) {
        ui::showMessage(QStringLiteral("Already in memory"),
                        QStringLiteral("Korvane Keyfold is already active in your system, check your system tray "
                                       "(next to the windows clock) !"),
                        ui::Icon::Error);
        askRunningCopyToShow(secondStartSocketPath());
        return 0;
    }
    SecondStartListener secondStarts;
    secondStarts.listen(secondStartSocketPath());
    ui::addShutdownStep([&instanceLock, &databaseLock, &secondStarts] {
        secondStarts.close();
        databaseLock->unlock();
        instanceLock->unlock();
    });
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Korvane Software - Keyfold"));
    // Lets the desktop match the windows to the installed launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.korvane.Keyfold"));
    QApplication::setQuitOnLastWindowClosed(false);
    applyLook(application);
    store::setFatalDatabaseHandler(showFatalDatabaseError);

    Forms windows;
    // The lock holds the file itself from the start: kfd.db is made here, as
    // the sign-in window would make it. An import or restore puts a new file
    // in its place; the next session holds that one.
    store::ensureDatabase();
    databaseLock->followFile();
    QObject::connect(&store::Session::instance(), &store::Session::opened, &application,
                     [&databaseLock] { databaseLock->followFile(); });
    QObject::connect(&secondStarts, &SecondStartListener::showRequested, &application,
                     [&windows] { ui::guarded([&windows] { windows.bringToFront(); }); });
    windows.showSignIn();
    const int code = QApplication::exec();
    ui::endProcess(code);
    return code;
}

}  // namespace app
