#include "app/DatabaseCopy.h"

#include "accounts/CountdownConfirmation.h"
#include "store/DatabaseFile.h"
#include "store/DatabasePath.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include <QDir>

namespace app {

namespace {

const QString importWarning = QStringLiteral(
    "WARNING : This action will overwrite the entire database by the new one you will load. After that operation "
    "it will be impossible to recover your old database and restore your old accounts / data. Be sure the imported "
    "database contains the backup of your data. Are you sure ?");

void showFailure(const QString& text) { ui::showMessage(QStringLiteral("Error"), text, ui::Icon::Error); }

bool confirmedByCountdown(CountdownConfirmation& countdown) { return countdown.confirm(importWarning); }

}  // namespace

void exportDatabase() {
    const QString folder = ui::browseForFolder(QStringLiteral("Select destination path :"), QString(), true);
    if (folder.isEmpty()) return;
    QString target;
    try {
        target = store::exportDatabaseTo(folder);
    } catch (const std::exception&) {
        showFailure(QStringLiteral("Unknown error while exporting the database"));
        return;
    }
    ui::showMessage(QStringLiteral("Success"), QStringLiteral("Database successfully exported to\r\n") + target,
                    ui::Icon::Information);
}

void importDatabase(CountdownConfirmation& countdown, const std::function<void()>& letGoOfDatabase,
                    const std::function<std::optional<QString>()>& chooseFile) {
    if (!confirmedByCountdown(countdown)) return;
    const std::optional<QString> file = chooseFile ? chooseFile() : ui::chooseOpenFile();
    if (!file) return;
    letGoOfDatabase();
    try {
        store::importDatabaseFrom(*file);
    } catch (const store::NotKeyfoldDatabase& refusal) {
        showFailure(QString::fromStdString(refusal.what()));
        return;
    } catch (const std::exception&) {
        showFailure(QStringLiteral("Unknown error while importing the database"));
        return;
    }
    ui::showMessage(QStringLiteral("Success"),
                    QStringLiteral("Database successfully imported to\r\n") +
                        QDir::toNativeSeparators(store::databasePath()),
                    ui::Icon::Information);
}

}  // namespace app
