/*
 * Runs the CSV import from choosing a file to stored rows. It reads the file behind a busy
 * indicator, has the host window settle its tree, asks the preview window for a plan, takes a
 * backup through a hook, stores the plan in one call, then refreshes and reports. A session ticket
 * taken at the start is checked after each step that waits, and a generation taken from it decides
 * whether the stored result is shown.
 */
#include "credentials/CsvImportCommand.h"

#include "core/CsvReader.h"
#include "core/ImportPlan.h"
#include "credentials/CsvImportWindow.h"
#include "store/BulkOps.h"
#include "store/Session.h"
#include "ui/BusyIndicator.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include <optional>

namespace {

std::optional<core::CsvTable> readFile(const QString& path, QWidget* window) {
    ui::BusyIndicator busy(QStringLiteral("Reading the file..."), window);
    try {
        return core::readCsvFile(path, busy.stepper());
    } catch (const core::CsvError& error) {
        // The busy indicator is stopped before the message box shows.
        busy.stop();
        ui::showMessage(QStringLiteral("Cannot import the file"),
                        QString::fromUtf8(error.what()) + QStringLiteral("\r\nNothing was imported."), ui::Icon::Warning);
        return std::nullopt;
    }
}

template <typename Hook>
void callIfSet(const Hook& hook) {
    // A hook left unset is skipped.
    if (hook) hook();
}

}  // namespace

CsvImportCommand::CsvImportCommand(QWidget* window, Hooks hooks)
    : QObject(window), window_(window), hooks_(std::move(hooks)) {}

void CsvImportCommand::run() {
    const store::SessionTicket ticket;
    if (!ticket.valid()) return;
    const std::optional<QString> path = ui::chooseOpenFile();
    if (!path || !ticket.valid()) return;
    std::optional<core::CsvTable> table = readFile(*path, window_);
    if (!table || !ticket.valid()) return;

    callIfSet(hooks_.settleTree);
    CsvImportWindow preview(window_);
    const std::optional<core::ImportPlan> plan = preview.ask(
        {*path, std::move(*table), ticket.userName(), hooks_.openKeyId ? hooks_.openKeyId() : QString()});
    if (!plan || !ticket.valid()) return;
    std::optional<store::PendingBackup> backup;
    // With the hook set, a call that returns no backup ends the import; with no hook, the import
    // goes on without one.
    if (hooks_.beforeStore && !(backup = hooks_.beforeStore())) return;
    if (!ticket.valid()) return;
    storePlan(*plan, ticket.generation());
    // The rows are in the store, shown or not: the backup from before them stays.
    if (backup) backup->keep();
}

void CsvImportCommand::storePlan(const core::ImportPlan& plan, quint64 generation) {
    {
        // Scoped so the busy indicator is gone before the closing message appears.
        ui::BusyIndicator busy(QStringLiteral("Importing the credentials..."), window_);
        store::storeImport(store::Session::instance().userName(), plan.batch, busy.stepper());
    }
    // Stored under the key the import began with; an ended session's tree
    // and list are gone and show nothing of it.
    if (store::Session::instance().generation() != generation) return;
    callIfSet(hooks_.afterStore);
    ui::showMessage(QStringLiteral("Import finished"),
                    QStringLiteral("Imported ") + core::storedCounts(plan) + QStringLiteral("\r\n") +
                        core::skippedCounts(plan),
                    ui::Icon::Information);
}
