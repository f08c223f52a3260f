#include "app/DatabaseCopy.h"

#include "accounts/TChangePasswordThread.h"
#include "accounts/TFrmDelete.h"
#include "app/Forms.h"
#include "app/TFrmMain.h"
#include "store/DatabaseFile.h"
#include "store/DatabasePath.h"
#include "tree/TreePanel.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QLabel>

namespace app {

namespace {

const QString importWarning = QStringLiteral(
    "WARNING : This action will overwrite the entire database by the new one you will load. After that operation "
    "it will be impossible to recover your old database and restore your old accounts / data. Be sure the imported "
    "database contains the backup of your data. Are you sure ?");

void showFailure(const QString& text) { ui::showMessage(QStringLiteral("Error"), text, ui::Icon::Error); }

bool confirmedByCountdown() {
    TFrmDelete* confirm = forms().deleteConfirm;
    confirm->mode = QStringLiteral("2");
    confirm->Label1->setText(importWarning);
    confirm->showModal();
    return !confirm->canceled;
}

// A write-back pass or a password change holds connections to the file that
// is about to be replaced.
void waitForDatabaseWriters() {
    forms().main->treePanel()->waitForPass();
    TChangePasswordThread::waitForChange();
}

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

void importDatabase() {
    if (!confirmedByCountdown()) return;
    const std::optional<QString> file = ui::chooseOpenFile();
    if (!file) return;
    waitForDatabaseWriters();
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
