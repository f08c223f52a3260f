#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

class QFileDevice;

// Every file the program writes holds secrets: the database and its copies,
// exchange files with credentials in the clear, the settings. A file it
// creates is readable and writable by its owner only, whatever the umask; a
// file that already lies where it writes keeps the mode its owner gave it.
namespace store {

// Gives `file`, written under a scratch name and about to take the place of
// `target`, the mode that `target` keeps or that a new file gets.
bool giveModeFor(QFileDevice& file, const QString& target);

// Writes `bytes` to `path` in one step, replacing what lies there. Returns
// false, with the reason in `error`, when the file cannot be written.
bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Makes an empty file at `path` unless one lies there, so that a writer that
// keeps the mode of the file it replaces keeps this one's. False when it
// cannot be made.
bool createPrivateFile(const QString& path);

// A database file built under a scratch name beside its target and moved
// into place only when complete, so that nothing ever sees half of it. The
// scratch file is removed when it is not moved.
class ScratchFile {
public:
    // Throws DatabaseError when the scratch file cannot be made.
    explicit ScratchFile(const QString& target);
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    QString path() const { return file_.fileName(); }
    // Replaces the target in one step; throws DatabaseError on failure.
    void replaceTarget();
    // Moves into place only while nothing, not even a dangling link, lies at
    // the target, and never by copying. False when something lies there.
    bool moveToFreeTarget();

private:
    QTemporaryFile file_;
    QString target_;
};

}  // namespace store
