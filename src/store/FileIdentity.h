#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace store {

// Which file a path leads to, whatever it is called: a symbolic link and a
// hard link to the database are the database. Two paths name one file when
// their identities are equal.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path`, symbolic links followed; nothing when
// no file lies there.
std::optional<FileIdentity> fileIdentity(const QString& path);

// Where `path` leads through symbolic links, of the file itself or of its
// folders, also when the file is not made yet.
QString resolvedPath(const QString& path);

// Whether `a` and `b` name one file. A path that leads to no file yet names
// the same one as another when both lie in one folder under one name.
bool sameFile(const QString& a, const QString& b);

// A file held open, so that its identity stays its own: a POSIX system
// hands the identity of a file removed meanwhile to the next file made, and
// a file put in its place could carry it. Held without access to its
// contents where the system allows (O_PATH): closing such a handle leaves
// the locks SQLite holds on the same file alone.
class PinnedFile {
public:
    // Holds nothing when no file lies at `path`.
    explicit PinnedFile(const QString& path);
    ~PinnedFile();
    PinnedFile(const PinnedFile&) = delete;
    PinnedFile& operator=(const PinnedFile&) = delete;

    const QString& path() const { return path_; }
    // Whether a file was found, and the one at the path is still it.
    bool held() const { return identity_.has_value(); }
    bool stillAtItsPath() const { return held() && fileIdentity(path_) == identity_; }

private:
    QString path_;
    int handle_ = -1;
    std::optional<FileIdentity> identity_;
};

}  // namespace store
