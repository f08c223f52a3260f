// Using one credential as a whole: editing its four fields in the credential
// dialog, and opening its address in the browser.

#include "credentials/CredentialPanel.h"

#include "credentials/CredentialSearch.h"
#include "credentials/CredentialDialog.h"
#include "credentials/WebAddress.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "ui/MessageBox.h"
#include "ui/WebBrowser.h"

#include <QTreeWidgetItem>

using namespace credentials;

void CredentialPanel::editEntry() {
    const QTreeWidgetItem* selected = selectedRow();
    if (!selected || !addDialog_) return;
    const store::SessionTicket ticket;
    const QString dataId = rowDataId(selected);
    const CredentialDialog::NewCredential current{rowUser(selected), rowPassword(selected), rowUrl(selected),
                                            rowDescription(selected)};
    addDialog_->startEdit(window_, current, [this, ticket, dataId](const CredentialDialog::NewCredential& typed) {
        if (!ticket.valid()) return;
        // One statement writes the four fields; the row follows the store.
        store::updateEntry(ticket.userName(), dataId, {typed.user, typed.password, typed.url, typed.description});
        if (index_) index_->update(dataId, typed.user, typed.password, typed.url, typed.description);
        if (QTreeWidgetItem* row = rowWithId(dataId)) {
            setRowUser(row, typed.user);
            setRowPassword(row, typed.password, passwordsHidden() ? hiddenMask : typed.password);
            setRowUrl(row, typed.url);
            setRowDescription(row, typed.description);
        }
        emit credentialsChanged({dataId});
    });
}

void CredentialPanel::openAddress() {
    const QTreeWidgetItem* row = selectedRow();
    if (!row) return;
    const BrowserAddress address = browserAddress(rowUrl(row));
    switch (address.kind) {
    case BrowserAddress::Kind::Empty:
        return;
    case BrowserAddress::Kind::Web:
        ui::openInBrowser(address.url);
        return;
    case BrowserAddress::Kind::Refused:
        ui::showMessage(QStringLiteral("Open address"),
                        QStringLiteral("Only web addresses (http:// or https://) are opened in the browser."),
                        ui::Icon::Warning);
        return;
    }
}
