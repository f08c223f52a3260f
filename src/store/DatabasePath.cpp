/*
 * Keeps the chosen database folder, database file name and config folder in globals that one mutex
 * guards, and builds paths from them. The setters replace those values. The readers fall back to
 * the executable's folder when no folder was chosen, and to the database's folder when no config
 * folder was chosen.
 */
#include "DatabasePath.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace store {

namespace {

QMutex folderMutex;
QString chosenFolder;  // empty until set: then the executable's folder
QString chosenFileName = QStringLiteral("kfd.db");
QString chosenConfigFolder;  // empty: the database's folder

// Paths are later joined by plain concatenation, so "/tmp/x" becomes "/tmp/x/"; a folder already
// ending in either slash is kept as is.
QString withTrailingSeparator(const QString& folder) {
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder;
    return folder + u'/';
}

}  // namespace

void setDatabaseFolder(const QString& folder) {
    QMutexLocker lock(&folderMutex);
    chosenFolder = withTrailingSeparator(folder);
    chosenFileName = QStringLiteral("kfd.db");
    chosenConfigFolder.clear();
}

void setDataFolders(const QString& dataFolder, const QString& configFolder) {
    setDatabaseFolder(dataFolder);
    QMutexLocker lock(&folderMutex);
    chosenConfigFolder = withTrailingSeparator(configFolder);
}

// The config folder is kept as it was. A bare "kfd.db" has the path ".", so the folder becomes
// "./".
void setDatabaseFile(const QString& file) {
    const QFileInfo info(file);
    QMutexLocker lock(&folderMutex);
    chosenFolder = withTrailingSeparator(info.path());
    chosenFileName = info.fileName();
}

QString databaseFolder() {
    {
        QMutexLocker lock(&folderMutex);
        if (!chosenFolder.isEmpty()) return chosenFolder;
    }
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString configFolder() {
    {
        QMutexLocker lock(&folderMutex);
        if (!chosenConfigFolder.isEmpty()) return chosenConfigFolder;
    }
    return databaseFolder();
}

QString configFilePath() { return configFolder() + QStringLiteral("config.ini"); }

// databaseFolder() takes the mutex itself, and QMutex is not recursive, so it runs before the lock
// is taken here.
QString databasePath() {
    const QString folder = databaseFolder();
    QMutexLocker lock(&folderMutex);
    return folder + chosenFileName;
}

}  // namespace store
