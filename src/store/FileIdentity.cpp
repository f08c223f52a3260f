/*
 * Identifies files by device and file number, from GetFileInformationByHandle on Windows and stat
 * elsewhere, and builds sameFile, resolvedPath and PinnedFile on that identity. On POSIX,
 * PinnedFile keeps a handle open for its lifetime, so its file number cannot pass to a new file
 * while held.
 */
#include "FileIdentity.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace store {

std::optional<FileIdentity> fileIdentity(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
#ifdef Q_OS_WIN
    // Folders open only with backup semantics; no access right is needed to
    // read the file's index.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!read) return std::nullopt;
    // The 64-bit index is joined from its halves: high 1 and low 2 give 0x100000002.
    return FileIdentity{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat info {};
    // stat rather than lstat, so a symbolic link yields the identity of the file it leads to.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
#endif
}

// Windows needs no handle: it does not hand an identity on at once, and it
// would refuse to replace a file held open.
PinnedFile::PinnedFile(const QString& path) : path_(path) {
#ifndef Q_OS_WIN
#ifdef O_PATH
    // A failed open leaves handle_ at -1, and the destructor then closes nothing.
    handle_ = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
#else
    handle_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
#endif
#endif
    identity_ = fileIdentity(path);
}

PinnedFile::~PinnedFile() {
#ifndef Q_OS_WIN
    if (handle_ >= 0) ::close(handle_);
#endif
}

QString resolvedPath(const QString& path) {
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    // Follows only links that dangle, since the file would be made at their target; the 32-hop
    // bound ends a loop of links.
    for (int hops = 0; info.isSymLink() && !info.exists() && hops < 32; ++hops) info = QFileInfo(info.symLinkTarget());
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // When the folder does not exist either, canonicalFilePath is empty and the absolute path is
    // kept.
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

bool sameFile(const QString& a, const QString& b) {
    const std::optional<FileIdentity> first = fileIdentity(a);
    const std::optional<FileIdentity> second = fileIdentity(b);
    // Once either file exists, the two match only when both exist with equal identities.
    if (first || second) return first == second;
    const QFileInfo infoA(a), infoB(b);
    if (infoA.fileName() != infoB.fileName()) return false;
    const std::optional<FileIdentity> folderA = fileIdentity(infoA.absolutePath());
    return folderA && folderA == fileIdentity(infoB.absolutePath());
}

}  // namespace store
