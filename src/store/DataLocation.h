#pragma once

#include <QString>

namespace store {

// The name the program is known by to the desktop: its launcher, its icon
// and its AppStream entry all carry it.
inline const QString applicationId = QStringLiteral("com.korvane.Keyfold");
// The folder name under the per-user data and configuration folders.
inline const QString userFolderName = QStringLiteral("korvane-keyfold");

// Where kfd.db and config.ini live.
struct DataFolders {
    QString data;
    QString config;
    bool portable = false;  // both beside the executable
};

// A copy run from a folder it may write to is portable and keeps its files
// beside the executable. An installed copy, or one in a folder it cannot
// write, keeps them in the per-user data and configuration folders
// (created when missing), so that the window program and the command-line
// tool find the same database.
DataFolders chooseDataFolders(const QString& executableFolder);

// Installed copies lie in a bin folder whose share/applications holds the
// program's launcher: as root, /usr/bin is writable, yet an installed copy
// must not keep its data there.
bool isInstalledCopy(const QString& executableFolder);

// Whether a new file can be made in the folder, tried for real: permission
// bits say nothing for root, nor about read-only mounts.
bool folderAcceptsFiles(const QString& folder);

}  // namespace store
