/*
 * Copies one field of the selected row. copySelected reads the field through the accessor it is
 * given and hands it to copySecret. copyField then asks the clipboard guard for its clear delay
 * and emits copied with the resulting notice. Nothing is copied or emitted when no row is
 * selected, so each public command only supplies the field and, for copyField, its name.
 */
#include "credentials/CopyCommands.h"

#include "clipboard/ClipboardGuard.h"
#include "core/CopyAnnouncement.h"
#include "credentials/CredentialList.h"
#include "credentials/CredentialTableModel.h"
#include "credentials/SecretClipboard.h"

CopyCommands::CopyCommands(CredentialList& list, QObject* parent) : QObject(parent), list_(list) {}

bool CopyCommands::copySelected(const std::function<QString(const store::EntryFields&)>& field) {
    const int row = list_.selectedRow();
    if (row < 0) return false;
    // The accessor picks the value out of the selected row's fields, so one path serves all four
    // fields.
    credentials::copySecret(field(list_.rows().row(row).fields));
    return true;
}

void CopyCommands::copyField(core::CopiedField which, const std::function<QString(const store::EntryFields&)>& field) {
    if (!copySelected(field)) return;
    const core::CopyAnnouncement said = core::announceCopy(which, clipboard::ClipboardGuard::instance().delay());
    emit copied(said.title, said.text);
}

void CopyCommands::copyRowPassword() {
    if (!copySelected([](const store::EntryFields& f) { return f.password; })) return;
    // The row password gets its own announcement wording, not the Password field's.
    const core::CopyAnnouncement said = core::announceRowPasswordCopy(clipboard::ClipboardGuard::instance().delay());
    emit copied(said.title, said.text);
}

void CopyCommands::copyUser() {
    copyField(core::CopiedField::Username, [](const store::EntryFields& f) { return f.user; });
}

void CopyCommands::copyPassword() {
    copyField(core::CopiedField::Password, [](const store::EntryFields& f) { return f.password; });
}

void CopyCommands::copyUrl() {
    copyField(core::CopiedField::Url, [](const store::EntryFields& f) { return f.url; });
}

void CopyCommands::copyDescription() {
    copyField(core::CopiedField::Description, [](const store::EntryFields& f) { return f.description; });
}
