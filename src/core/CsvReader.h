#pragma once

#include "store/RowProgress.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// Comma-separated files as password managers and browsers export them
// (RFC 4180: quoted fields, commas, quotes and line breaks inside quotes,
// CR LF or LF line ends, UTF-8 with or without a byte-order mark), read with
// libcsv. A file that breaks the rules is refused whole, with the line
// where it goes wrong, so that nothing of it is stored.
namespace core {

// The largest file read: what a person's vault export never reaches, and
// what keeps a wrong choice (a video, a disk image) from filling memory.
inline constexpr qint64 maxCsvFileBytes = 64 * 1024 * 1024;

class CsvError : public std::runtime_error {
public:
    // `line` counts from 1; 0 when the fault belongs to no line.
    CsvError(int line, const QString& reason);
    int line() const { return line_; }

private:
    int line_;
};

struct CsvRow {
    int line = 0;  // where the row begins
    QStringList fields;
};

struct CsvTable {
    QStringList header;  // the first row, as written
    std::vector<CsvRow> rows;
};

// Every field exactly as written: nothing is trimmed, quotes are undone.
// Lines that hold nothing are passed over. Throws CsvError for bytes that
// are not UTF-8, a NUL byte, a quote out of place or never closed, a row
// with more fields than the header, or no header at all. `progress` hears
// of every row.
CsvTable parseCsv(QByteArrayView bytes, const store::RowProgress& progress = {});

// The file at `path`, refused beyond maxCsvFileBytes. Throws CsvError.
CsvTable readCsvFile(const QString& path, const store::RowProgress& progress = {});

}  // namespace core
