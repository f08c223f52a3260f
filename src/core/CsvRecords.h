#pragma once

#include "core/CsvFormats.h"
#include "core/CsvReader.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace core {

// One credential as a CSV row gives it, ready for the store.
struct ImportRecord {
    int line = 0;       // where its row begins in the file
    QStringList group;  // the names of its group path; empty: no group
    QString user, password, url;
    // The title, a line break and the notes (either alone when the other is
    // empty), then a line "TOTP: <secret>" when the row has one.
    QString description;
    bool favourite = false;
};

struct CsvRecords {
    std::vector<ImportRecord> records;
    int emptyRows = 0;  // rows without user name, password, address, title, notes or TOTP
    bool hasGroups = false;
};

// Texts go in exactly as the file writes them; only the group path is cut
// into its names, and names that are blank are left out.
CsvRecords readRecords(const CsvTable& table, const CsvLayout& layout);

// The description's line break, as the credential dialog stores it.
inline const QString descriptionLineBreak = QStringLiteral("\r\n");

}  // namespace core
