// The list menu's commands on existing credentials: copy, edit, favourites,
// delete and the description windows. Each changes the row first and then
// writes one store operation per credential.

#include "credentials/CredentialPanel.h"

#include "credentials/CredentialSearch.h"
#include "credentials/SecretClipboard.h"
#include "credentials/DescriptionEditor.h"
#include "credentials/DescriptionViewer.h"
#include "store/Session.h"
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

void CredentialPanel::copyUser() { copyField(rowUser); }
void CredentialPanel::copyPassword() { copyField(rowPassword); }
void CredentialPanel::copyUrl() { copyField(rowUrl); }
void CredentialPanel::copyDescription() { copyField(rowDescription); }

// ---- edit ----------------------------------------------------------------------

void CredentialPanel::writeRow(const QTreeWidgetItem* row) {
    store::updateEntry(store::Session::instance().userName(), rowDataId(row),
                       {rowUser(row), rowPassword(row), rowUrl(row), rowDescription(row)});
    if (index_) index_->update(rowDataId(row), rowUser(row), rowPassword(row), rowUrl(row), rowDescription(row));
    emit credentialsChanged({rowDataId(row)});
}

// The row is found again by its id once the answer is in: ending the
// session meanwhile empties the list, and the answer is then dropped.
QTreeWidgetItem* CredentialPanel::rowAfterAsking(const store::SessionTicket& ticket, const QString& dataId) const {
    return ticket.valid() ? rowWithId(dataId) : nullptr;
}

void CredentialPanel::editField(const QString& caption, const QString& prompt,
                                const std::function<void(QTreeWidgetItem*, const QString&)>& apply) {
    const QTreeWidgetItem* selected = selectedRow();
    if (!selected) return;
    const store::SessionTicket ticket;
    const QString dataId = rowDataId(selected);
    const std::optional<QString> value = ui::askText(caption, prompt);
    if (!value || store::isBlank(*value)) return;
    QTreeWidgetItem* row = rowAfterAsking(ticket, dataId);
    if (!row) return;
    apply(row, *value);
    writeRow(row);
}

void CredentialPanel::editUser() {
    editField(QStringLiteral("Edit username"), QStringLiteral("Enter a new username :"), setRowUser);
}

void CredentialPanel::editPassword() {
    editField(QStringLiteral("Edit password"), QStringLiteral("Enter a new password :"),
              [this](QTreeWidgetItem* row, const QString& value) {
                  setRowPassword(row, value, passwordsHidden() ? hiddenMask : value);
              });
}

void CredentialPanel::editUrl() {
    editField(QStringLiteral("Edit website URL"), QStringLiteral("Enter a new website URL :"), setRowUrl);
}

void CredentialPanel::editDescription() {
    const QTreeWidgetItem* selected = selectedRow();
    if (!selected || !descriptionEditor_) return;
    const store::SessionTicket ticket;
    const QString dataId = rowDataId(selected);
    const std::optional<QString> edited = descriptionEditor_->edit(rowDescription(selected));
    if (!edited) return;
    QTreeWidgetItem* row = rowAfterAsking(ticket, dataId);
    if (!row) return;
    setRowDescription(row, *edited);
    writeRow(row);
}

void CredentialPanel::showFullDescription() {
    const QTreeWidgetItem* row = selectedRow();
    if (row && descriptionViewer_) descriptionViewer_->showDescription(rowDescription(row), window_);
}

// ---- favourites and deletion -------------------------------------------------------

void CredentialPanel::setFavourites(bool favourite) {
    const QString flag = favourite ? QStringLiteral("1") : QStringLiteral("0");
    for (QTreeWidgetItem* row : selectedRows()) {
        setRowImage(row, favourite ? ui::img::StarOrange : ui::img::StarGrey);
        store::setEntryFavourite(store::Session::instance().userName(), rowDataId(row), flag);
        if (index_) index_->setFavourite(rowDataId(row), favourite);
    }
}

void CredentialPanel::flagFavourites() { setFavourites(true); }
void CredentialPanel::unflagFavourites() { setFavourites(false); }

void CredentialPanel::deleteSelectedRows() {
    const store::SessionTicket ticket;
    const ui::Answer answer = ui::showMessage(
        QStringLiteral("Delete password row(s)"),
        QStringLiteral("This action will definitively delete selected row(s). Are you sure ?"), ui::Icon::Question,
        ui::Buttons::YesNo);
    if (answer == ui::Answer::No || !ticket.valid()) return;
    const QList<QTreeWidgetItem*> rows = selectedRows();
    QStringList deleted;
    for (const QTreeWidgetItem* row : rows) {
        store::deleteEntry(ticket.userName(), rowDataId(row));
        if (index_) index_->remove(rowDataId(row));
        deleted << rowDataId(row);
    }
    qDeleteAll(rows);
    emit credentialsChanged(deleted);
}
