/*
 * Holds the state that every list command shares, and answers selection and position questions by
 * passing them on to the view and the row model. Both setters emit showingChanged only when the
 * value really changes, so listeners never get a repeated signal for the same state.
 */
#include "credentials/CredentialList.h"

#include "credentials/CredentialTableModel.h"
#include "credentials/CredentialTableView.h"

CredentialList::CredentialList(CredentialTableModel* rows, CredentialTableView* view, QObject* parent)
    : QObject(parent), rows_(rows), view_(view) {}

void CredentialList::setOpenKeyId(const QString& keyId) {
    if (keyId == openKeyId_) return;
    openKeyId_ = keyId;
    emit showingChanged();
}

void CredentialList::setShowing(Showing showing) {
    if (showing == showing_) return;
    showing_ = showing;
    emit showingChanged();
}

int CredentialList::selectedRow() const { return view_->firstSelectedPosition(); }

std::vector<int> CredentialList::selectedRows() const { return view_->selectedPositions(); }

int CredentialList::rowWithId(const QString& dataId) const { return rows_->positionOf(dataId); }

QString CredentialList::targetKeyId() const {
    if (!showingResults()) return openKeyId_;
    const int row = selectedRow();
    // In a result list with nothing selected there is no target, so an empty string comes back,
    // and callers must treat that as no key file.
    return row < 0 ? QString() : rows_->row(row).keyId;
}
