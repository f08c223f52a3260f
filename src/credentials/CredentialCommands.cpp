/*
 * Runs the list menu's commands on the selected credentials. Edits ask the person first, then find
 * the row again by id under a session ticket, change the model row, and write it through store.
 * CredentialChanges does the writing and also updates the search index. Favourites and deletion go
 * through CredentialChanges as well, while the password masks only change the model.
 */
#include "credentials/CredentialCommands.h"

#include "credentials/CredentialChanges.h"
#include "credentials/CredentialList.h"
#include "credentials/CredentialTableModel.h"
#include "credentials/DescriptionEditor.h"
#include "credentials/DescriptionViewer.h"
#include "store/Session.h"
#include "store/Text.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"

#include <QWidget>

CredentialCommands::CredentialCommands(CredentialList& list, CredentialChanges& changes, QWidget* window)
    : QObject(window), list_(list), changes_(changes), window_(window) {}

// ---- edit ----------------------------------------------------------------------

int CredentialCommands::rowAfterAsking(const store::SessionTicket& ticket, const QString& dataId) const {
    // An invalid ticket means the session ended while the question was open. The row is looked up
    // again by id because positions may have changed.
    return ticket.valid() ? list_.rowWithId(dataId) : -1;
}

void CredentialCommands::store(int row) {
    const credentials::CredentialRow& written = list_.rows().row(row);
    changes_.update(store::Session::instance().userName(), written.dataId, written.fields);
}

void CredentialCommands::editField(const QString& caption, const QString& prompt, const FieldSetter& apply) {
    const int selected = list_.selectedRow();
    if (selected < 0) return;
    // The ticket is taken before the prompt, so its validity afterwards tells whether the same
    // session outlived the prompt.
    const store::SessionTicket ticket;
    const QString dataId = list_.rows().row(selected).dataId;
    const std::optional<QString> value = ui::askText(caption, prompt);
    // A cancelled or blank answer changes nothing.
    if (!value || store::isBlank(*value)) return;
    const int row = rowAfterAsking(ticket, dataId);
    if (row < 0) return;
    // apply is one of the model's setters, such as setUser, given the row found again and the
    // answer.
    apply(list_.rows(), row, *value);
    store(row);
}

void CredentialCommands::editUser() {
    editField(QStringLiteral("Edit username"), QStringLiteral("Enter a new username :"),
              &CredentialTableModel::setUser);
}

void CredentialCommands::editPassword() {
    editField(QStringLiteral("Edit password"), QStringLiteral("Enter a new password :"),
              &CredentialTableModel::setPassword);
}

void CredentialCommands::editUrl() {
    editField(QStringLiteral("Edit website URL"), QStringLiteral("Enter a new website URL :"),
              &CredentialTableModel::setUrl);
}

void CredentialCommands::editDescription() {
    const int selected = list_.selectedRow();
    // Does nothing until an editor window has been set.
    if (selected < 0 || !descriptionEditor_) return;
    const store::SessionTicket ticket;
    const QString dataId = list_.rows().row(selected).dataId;
    const std::optional<QString> edited = descriptionEditor_->edit(list_.rows().row(selected).fields.description);
    // A cancelled edit leaves the row alone. Unlike the one-line fields, an empty description is
    // accepted.
    if (!edited) return;
    const int row = rowAfterAsking(ticket, dataId);
    if (row < 0) return;
    list_.rows().setDescription(row, *edited);
    store(row);
}

void CredentialCommands::showFullDescription() {
    const int row = list_.selectedRow();
    if (row >= 0 && descriptionViewer_)
        descriptionViewer_->showDescription(list_.rows().row(row).fields.description, window_);
}

// ---- favourites, deletion, masks -------------------------------------------------

void CredentialCommands::setFavourites(bool favourite) {
    for (int row : list_.selectedRows()) {
        // Each row is changed in the model first and then stored. Favourites take no session
        // ticket.
        list_.rows().setFavourite(row, favourite);
        changes_.setFavourite(store::Session::instance().userName(), list_.rows().row(row).dataId, favourite);
    }
}

void CredentialCommands::flagFavourites() { setFavourites(true); }
void CredentialCommands::unflagFavourites() { setFavourites(false); }

void CredentialCommands::deleteSelectedRows() {
    const store::SessionTicket ticket;
    const ui::Answer answer = ui::showMessage(
        QStringLiteral("Delete password row(s)"),
        QStringLiteral("This action will definitively delete selected row(s). Are you sure ?"), ui::Icon::Question,
        ui::Buttons::YesNo);
    // The ticket is checked after the question, so a session that ended during it deletes nothing.
    // The selection is read only after the answer.
    if (answer == ui::Answer::No || !ticket.valid()) return;
    const std::vector<int> rows = list_.selectedRows();
    QStringList dataIds;
    for (int row : rows) dataIds << list_.rows().row(row).dataId;
    changes_.remove(ticket.userName(), dataIds);
    // The rows leave the model after the store, at the positions read before the deletion.
    list_.rows().removeRowsAt(rows);
}

void CredentialCommands::hidePasswords(bool hidden) { list_.rows().setPasswordsHidden(hidden); }
