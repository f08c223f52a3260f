/*
 * Exports credentials to a CSV file for a request: a warning that the file holds passwords in
 * plain text, a save-file choice, the rows read for the request, the file written, and a closing
 * message with the count. A session ticket taken at the start is checked again after each step
 * that waits on the person, so an ended session stops it.
 */
#include "credentials/CsvExportCommand.h"

#include "core/CsvExport.h"
#include "core/ImportPlan.h"
#include "store/ExportTarget.h"
#include "store/Session.h"
#include "store/Text.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include <QFileInfo>

namespace credentials {
namespace {

const QString title = QStringLiteral("Export to CSV");

bool warned() {
    // Any answer but No counts as going ahead.
    return ui::showMessage(title,
                           QStringLiteral("The CSV file will hold every password of the export in plain text: anyone "
                                          "who gets the file can read them all. Keep it safe, and delete it once it "
                                          "has served.\r\nExport all the same?"),
                           ui::Icon::Warning, ui::Buttons::YesNo) != ui::Answer::No;
}

// A name chosen without an extension gets ".csv"; any other is kept.
QString withCsvExtension(const QString& name) {
    // "keys" becomes "keys.csv"; "keys.txt" is kept, and so is "keys.", whose trailing dot marks
    // an extension chosen empty.
    return QFileInfo(name).suffix().isEmpty() && !name.endsWith(u'.') ? name + QStringLiteral(".csv") : name;
}

}  // namespace

void exportCsv(const CsvExportRequest& request) {
    const store::SessionTicket ticket;
    // The ticket is checked before and after the warning, since the session can end while the
    // warning waits.
    if (!ticket.valid() || !warned() || !ticket.valid()) return;
    const std::optional<QString> name = ui::chooseSaveFile();
    if (!name || store::isBlank(*name) || !ticket.valid()) return;
    const QString path = withCsvExtension(*name);
    const auto rows =
        core::readExportRows(ticket.userName(), {request.wholeAccount, request.isKeyFile, request.id});
    try {
        core::writeCsvExportFile(path, core::csvExportBytes(rows));
    } catch (const store::ExportRefused& refused) {
        ui::showMessage(QStringLiteral("Cannot export"), QString::fromUtf8(refused.what()), ui::Icon::Warning);
        return;
    }
    ui::showMessage(title,
                    QStringLiteral("%1 written to\r\n%2").arg(core::credentialCount(qsizetype(rows.size())), path),
                    ui::Icon::Information);
}

}  // namespace credentials
