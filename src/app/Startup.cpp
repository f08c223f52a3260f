#include "app/Startup.h"

#include "accounts/TFrmLogin.h"
#include "app/Forms.h"
#include "store/DataLocation.h"
#include "store/DatabasePath.h"
#include "store/Schema.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace app {
namespace {

QString lockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/KORVANE-KEYFOLD.lock");
}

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

std::unique_ptr<QLockFile> acquireSingleInstance() {
    auto lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0);  // only a dead owner makes a lock stale
    if (lock->tryLock(0)) return lock;
    if (lock->error() == QLockFile::LockFailedError && lock->removeStaleLockFile() && lock->tryLock(0)) return lock;
    return nullptr;
}

int run(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const store::DataFolders folders = store::chooseDataFolders(QCoreApplication::applicationDirPath());
    store::setDataFolders(folders.data, folders.config);
    std::unique_ptr<QLockFile> instanceLock = acquireSingleInstance();
    if (!instanceLock) {
        ui::showMessage(QStringLiteral("Already in memory"),
                        QStringLiteral("Korvane Keyfold is already active in your system, check your system tray "
                                       "(next to the windows clock) !"),
                        ui::Icon::Error);
        return 0;
    }
    ui::addShutdownStep([&instanceLock] { instanceLock->unlock(); });
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Korvane Software - Keyfold"));
    QApplication::setQuitOnLastWindowClosed(false);
    applyLook(application);
    store::setFatalDatabaseHandler(showFatalDatabaseError);

    createForms();
    forms().login->centreOver(nullptr);
    forms().login->show();
    const int code = QApplication::exec();
    ui::endProcess(code);
    return code;
}

}  // namespace app
