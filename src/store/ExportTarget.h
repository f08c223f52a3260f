#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

class QIODevice;

// Every export of credentials in the clear goes through here: the exchange
// file of the window and of keyfold-cli, the CSV export. An export must never
// take the place of the vault or of what keeps it safe, nor write into a
// pipe or a device, and what it writes is for its owner's eyes only.
namespace store {

// An export refused before anything was written; the message names the file
// and says why.
class ExportRefused : public std::runtime_error {
public:
    explicit ExportRefused(const QString& message);
};

// The file an export to `path` writes: `path` itself, or the file a symbolic
// link there leads to. Throws ExportRefused when that is the open database,
// its lock or journal files, anything in the backups folder (each compared
// by file identity, so another name of one of them is refused too), or
// anything that is not a regular file.
QString checkExportTarget(const QString& path);

// Checks the target as above, lets `write` fill a scratch file beside it that
// only the owner may read or write, and once it has written everything puts
// it in the target's place in one step: a failure never leaves half a file,
// and a file that was there before ends up owner-only too. Throws
// ExportRefused, or std::runtime_error when the file cannot be written (the
// target is then left as it was); an exception from `write` goes through.
void writeExportFile(const QString& path, const std::function<void(QIODevice& out)>& write);

}  // namespace store
