#include "core/HealthReportCsv.h"

#include <csv.h>

namespace core {

namespace {

// One field, quoted by libcsv (every field is, so that no address or
// description-like user name can split a row).
void appendField(QByteArray& line, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Each byte at most twice (a doubled quote), plus the two quotes.
    QByteArray quoted(2 * bytes.size() + 2, Qt::Uninitialized);
    const size_t written = csv_write(quoted.data(), size_t(quoted.size()), bytes.constData(), size_t(bytes.size()));
    if (!line.isEmpty() && !line.endsWith('\n')) line += ',';
    line += quoted.left(qsizetype(written));
}

void appendRow(QByteArray& csv, const QStringList& fields) {
    for (const QString& field : fields) appendField(csv, field);
    csv += "\r\n";
}

}  // namespace

QByteArray healthReportCsv(const HealthReport& report) {
    QByteArray csv;
    appendRow(csv, {QStringLiteral("Key file"), QStringLiteral("User name"), QStringLiteral("Address"),
                    QStringLiteral("Reasons"), QStringLiteral("Severity")});
    for (const HealthRow& row : report.rows)
        appendRow(csv, {row.keyFilePath, row.user, row.url, row.reasonsText(), QString::number(row.severity)});
    return csv;
}

}  // namespace core
