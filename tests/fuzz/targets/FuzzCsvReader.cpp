// Reading a CSV file of any bytes, as "Import from another password manager"
// reads what a person picks: it is refused with the line named, or gives a
// header and rows no wider than it, in the order of their lines. The records
// and the plan made from them account for every row, and the file written
// again from the fields reads back as the same fields.
#include "core/CsvExport.h"
#include "core/CsvFormats.h"
#include "core/CsvReader.h"
#include "core/CsvRecords.h"
#include "core/ImportPlan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// A known format's columns, or every field on a column of its own.
core::CsvLayout layoutFor(const QStringList& header) {
    if (const auto format = core::recogniseFormat(header)) return format->layout;
    core::CsvLayout layout;
    for (int field = 0; field < core::csvFieldCount; ++field)
        layout.columns[std::size_t(field)] = field % int(header.size());
    return layout;
}

void checkWrittenAgain(const core::CsvTable& table) {
    std::vector<core::CsvExportRow> rows;
    for (const core::CsvRow& row : table.rows) {
        const QStringList& f = row.fields;
        rows.push_back({f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5)});
    }
    const core::CsvTable again = core::parseCsv(core::csvExportBytes(rows));
    require(again.rows.size() == rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const core::CsvExportRow& r = rows[i];
        require(again.rows[i].fields == QStringList({r.group, r.title, r.user, r.password, r.url, r.notes}));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const int lines = int(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    core::CsvTable table;
    try {
        table = core::parseCsv(bytes);
    } catch (const core::CsvError& e) {
        require(e.line() >= 1 && e.line() <= lines);
        return 0;
    }
    require(!table.header.isEmpty());
    int previous = 0;
    for (const core::CsvRow& row : table.rows) {
        require(!row.fields.isEmpty() && row.fields.size() <= table.header.size());
        // Lines are counted at LF: rows parted by a lone CR share one.
        require(row.line >= previous && row.line <= lines);
        previous = row.line;
    }

    const core::CsvRecords records = core::readRecords(table, layoutFor(table.header));
    require(records.records.size() + std::size_t(records.emptyRows) == table.rows.size());
    const core::ImportGround nothingStored{core::TreeShape({}), {}};
    const core::ImportPlan plan = core::planImport(records, nothingStored, {});
    require(plan.batch.entries.size() == records.records.size() && plan.duplicates == 0);
    for (const store::ImportBatch::KeyFile& keyFile : plan.batch.keyFiles)
        require(keyFile.newParent < int(plan.batch.folders.size()));

    checkWrittenAgain(table);
    return 0;
}
