#include "DatabasePath.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace store {

namespace {

QMutex folderMutex;
QString chosenFolder;  // empty until set: then the executable's folder

QString withTrailingSeparator(const QString& folder) {
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder;
    return folder + u'/';
}

}  // namespace

void setDatabaseFolder(const QString& folder) {
    QMutexLocker lock(&folderMutex);
    chosenFolder = withTrailingSeparator(folder);
}

QString databaseFolder() {
    {
        QMutexLocker lock(&folderMutex);
        if (!chosenFolder.isEmpty()) return chosenFolder;
    }
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString databasePath() { return databaseFolder() + QStringLiteral("kfd.db"); }

}  // namespace store
