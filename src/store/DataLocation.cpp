/*
 * Chooses where the database and the configuration live. They go beside the executable when the
 * copy is not installed and its folder accepts a new file. Otherwise they go in per-user folders
 * under the standard data and configuration locations.
 */
#include "DataLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace store {

namespace {

QString userFolder(QStandardPaths::StandardLocation base) {
    const QString folder = QStandardPaths::writableLocation(base) + u'/' + userFolderName;
    // The result of mkpath is not checked; the path is returned either way.
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

bool isInstalledCopy(const QString& executableFolder) {
    return QFileInfo::exists(executableFolder + QStringLiteral("/../share/applications/") + applicationId +
                             QStringLiteral(".desktop"));
}

bool folderAcceptsFiles(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(folder + QStringLiteral("/.keyfold-write-test-XXXXXX"));
    // The probe file is removed again when `probe` goes out of scope.
    return probe.open();
}

DataFolders chooseDataFolders(const QString& executableFolder) {
    if (!isInstalledCopy(executableFolder) && folderAcceptsFiles(executableFolder))
        return {executableFolder, executableFolder, true};
    return {userFolder(QStandardPaths::GenericDataLocation), userFolder(QStandardPaths::GenericConfigLocation), false};
}

}  // namespace store
