#pragma once

#include "core/TreeShape.h"
#include "store/StoredRows.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

// Credentials out to a CSV file in KeePassXC's columns (Group, Title,
// Username, Password, URL, Notes), for leaving or for other tools. Read
// back with "keep the groups", the file gives the same tree and the same
// credentials.
namespace core {

struct CsvExportRow {
    QString group;  // "Root", then the names down to the key file, joined by '/'
    QString title;  // the description's first line
    QString user, password, url;
    QString notes;  // the description after its first line
};

// The credentials of every key file below `folder` (-1: the whole tree) in
// the order the tree shows the key files, each key file's in stored order.
// Key files without credentials give no row.
std::vector<CsvExportRow> exportRows(const TreeShape& tree,
                                     const QHash<QString, std::vector<store::Credential>>& byKeyFile,
                                     int folder = -1);

// The same from the store: the account's whole tree, or the folder or key
// file with this stored id and everything below it.
struct CsvExportScope {
    bool whole = true;
    bool isKeyFile = false;
    QString id;
};
std::vector<CsvExportRow> readExportRows(const QString& userName, const CsvExportScope& scope);

// The header and the rows, every field quoted, lines ending in CR LF, UTF-8
// without a byte-order mark.
QByteArray csvExportBytes(const std::vector<CsvExportRow>& rows);

// Writes the file readable and writable by its owner only, replacing one
// of that name in one step; throws store::ExportRefused for a file an export
// must not take the place of, std::runtime_error when it cannot write.
void writeCsvExportFile(const QString& path, const QByteArray& bytes);

}  // namespace core
