// The list menu's commands on existing credentials: copy, edit, favourites,
// delete and the description windows. Each changes the row first and then
// writes one store operation per credential.

#include "credentials/CredentialPanel.h"

#include "app/Forms.h"
#include "app/TFrmMain.h"
#include "credentials/SecretClipboard.h"
#include "credentials/TFrmDesc.h"
#include "credentials/TFrmShowDesc.h"
#include "store/StoreOps.h"
#include "store/Text.h"
#include "ui/Icons.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"

#include <QTreeWidget>

using namespace credentials;

// ---- copy ----------------------------------------------------------------------

void CredentialPanel::copyField(const std::function<QString(const QTreeWidgetItem*)>& field) {
    if (const QTreeWidgetItem* row = selectedRow()) copySecret(field(row));
}

void CredentialPanel::Username1Click() { copyField(rowUser); }
void CredentialPanel::Password1Click() { copyField(rowPassword); }
void CredentialPanel::URL1Click() { copyField(rowUrl); }
void CredentialPanel::Description1Click() { copyField(rowDescription); }

// ---- edit ----------------------------------------------------------------------

void CredentialPanel::writeRow(const QTreeWidgetItem* row) {
    store::updateEntry(main_->getUserName(), rowDataId(row), rowUser(row), rowPassword(row), rowUrl(row),
                       rowDescription(row));
}

void CredentialPanel::editField(const QString& caption, const QString& prompt,
                                const std::function<void(QTreeWidgetItem*, const QString&)>& apply) {
    QTreeWidgetItem* row = selectedRow();
    if (!row) return;
    const std::optional<QString> value = ui::askText(caption, prompt);
    if (!value || store::isBlank(*value)) return;
    apply(row, *value);
    writeRow(row);
}

void CredentialPanel::Username2Click() {
    editField(QStringLiteral("Edit username"), QStringLiteral("Enter a new username :"), setRowUser);
}

void CredentialPanel::Password2Click() {
    editField(QStringLiteral("Edit password"), QStringLiteral("Enter a new password :"),
              [this](QTreeWidgetItem* row, const QString& value) {
                  setRowPassword(row, value, passwordsHidden() ? hiddenMask : value);
              });
}

void CredentialPanel::WebsiteURL1Click() {
    editField(QStringLiteral("Edit website URL"), QStringLiteral("Enter a new website URL :"), setRowUrl);
}

void CredentialPanel::Description2Click() {
    QTreeWidgetItem* row = selectedRow();
    if (!row) return;
    TFrmDesc* window = forms().desc;
    window->setDescription(rowDescription(row));
    window->showModal();
    if (window->canceled) return;
    setRowDescription(row, window->description());
    writeRow(row);
}

void CredentialPanel::Showfulldescription1Click() {
    const QTreeWidgetItem* row = selectedRow();
    if (!row) return;
    TFrmShowDesc* window = forms().showDesc;
    window->setDescription(rowDescription(row));
    window->centreOver(main_);
    window->show();
    window->raise();
    window->activateWindow();
}

// ---- favourites and deletion -------------------------------------------------------

void CredentialPanel::setFavourites(bool favourite) {
    const QString flag = favourite ? QStringLiteral("1") : QStringLiteral("0");
    for (QTreeWidgetItem* row : selectedRows()) {
        setRowImage(row, favourite ? ui::img::StarOrange : ui::img::StarGrey);
        store::setEntryFavourite(main_->getUserName(), rowDataId(row), flag);
    }
}

void CredentialPanel::Flagasfavorite1Click() { setFavourites(true); }
void CredentialPanel::Unflagfavorite1Click() { setFavourites(false); }

void CredentialPanel::Deleteselectedlines1Click() {
    const ui::Answer answer = ui::showMessage(
        QStringLiteral("Delete password row(s)"),
        QStringLiteral("This action will definitively delete selected row(s). Are you sure ?"), ui::Icon::Question,
        ui::Buttons::YesNo);
    if (answer == ui::Answer::No) return;
    const QList<QTreeWidgetItem*> rows = selectedRows();
    for (const QTreeWidgetItem* row : rows) store::deleteEntry(main_->getUserName(), rowDataId(row));
    qDeleteAll(rows);
}
