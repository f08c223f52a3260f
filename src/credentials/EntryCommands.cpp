/*
 * Carries out the add and edit commands for one credential through the shared credential dialog,
 * and opens a credential's address in the browser. Each command takes a SessionTicket when it
 * starts, and the dialog's callback checks that ticket before writing. The callback writes through
 * CredentialChanges and then brings the visible list into line: a result list is announced as
 * outdated, while a key file's list gets the row appended or updated in place. Until setDialog is
 * called, adding and editing do nothing.
 */
#include "credentials/EntryCommands.h"

#include "credentials/CredentialChanges.h"
#include "credentials/CredentialDialog.h"
#include "credentials/CredentialList.h"
#include "credentials/CredentialTableModel.h"
#include "credentials/WebAddress.h"
#include "store/Session.h"
#include "ui/MessageBox.h"
#include "ui/WebBrowser.h"

#include <QWidget>

namespace {

// Copies the dialog's fields in the order EntryFields takes them: user, password, address,
// description.
store::EntryFields fieldsOf(const CredentialDialog::NewCredential& typed) {
    return {typed.user, typed.password, typed.url, typed.description};
}

}  // namespace

EntryCommands::EntryCommands(CredentialList& list, CredentialChanges& changes, QWidget* window)
    : QObject(window), list_(list), changes_(changes), window_(window) {}

void EntryCommands::addNewEntry() {
    if (!dialog_) return;
    const store::SessionTicket ticket;
    const QString keyId = list_.targetKeyId();
    // With no target key file, the dialog is not opened at all.
    if (keyId.isEmpty()) return;
    dialog_->startNew(window_, [this, ticket, keyId](const CredentialDialog::NewCredential& typed) {
        // A dialog left open past the end of its session adds nothing.
        if (!ticket.valid()) return;
        const QString dataId = changes_.add(ticket.userName(), keyId, fieldsOf(typed));
        // Listed results are only flagged for relisting. A key file's list gets the new row only
        // when that key file is the one open, so another file's list never shows it.
        if (list_.showingResults())
            emit resultsOutdated();
        else if (keyId == list_.openKeyId())
            list_.rows().appendRows({{fieldsOf(typed), dataId}});
    });
}

void EntryCommands::editEntry() {
    const int selected = list_.selectedRow();
    if (selected < 0 || !dialog_) return;
    const store::SessionTicket ticket;
    const credentials::CredentialRow& row = list_.rows().row(selected);
    // The id is captured rather than the row position, since the list can change while the dialog
    // is open. The row is found again by id once the edit is applied.
    const QString dataId = row.dataId;
    const CredentialDialog::NewCredential current{row.fields.user, row.fields.password, row.fields.url,
                                                  row.fields.description};
    dialog_->startEdit(window_, current, [this, ticket, dataId](const CredentialDialog::NewCredential& typed) {
        if (!ticket.valid()) return;
        // One statement writes the four fields; the row follows the store.
        changes_.update(ticket.userName(), dataId, fieldsOf(typed));
        // A row no longer listed gives -1 and is left alone, though the store was still updated.
        if (const int position = list_.rowWithId(dataId); position >= 0) list_.rows().setFields(position, fieldsOf(typed));
    });
}

void EntryCommands::openAddress() {
    const int row = list_.selectedRow();
    if (row < 0) return;
    const credentials::BrowserAddress address = credentials::browserAddress(list_.rows().row(row).fields.url);
    // An empty address does nothing. Any address that browserAddress refuses gets a warning
    // instead of being opened.
    switch (address.kind) {
    case credentials::BrowserAddress::Kind::Empty:
        return;
    case credentials::BrowserAddress::Kind::Web:
        ui::openInBrowser(address.url);
        return;
    case credentials::BrowserAddress::Kind::Refused:
        ui::showMessage(QStringLiteral("Open address"),
                        QStringLiteral("Only web addresses (http:// or https://) are opened in the browser."),
                        ui::Icon::Warning);
        return;
    }
}
