#include "credentials/CopyCommands.h"

#include "credentials/CopyAnnouncement.h"
#include "credentials/CredentialList.h"
#include "credentials/CredentialTableModel.h"
#include "credentials/SecretClipboard.h"
#include "ui/ClipboardGuard.h"

CopyCommands::CopyCommands(CredentialList& list, QObject* parent) : QObject(parent), list_(list) {}

void CopyCommands::copyField(const QString& name, const std::function<QString(const store::EntryFields&)>& field) {
    const int row = list_.selectedRow();
    if (row < 0) return;
    credentials::copySecret(field(list_.rows().row(row).fields));
    const credentials::CopyAnnouncement said = credentials::announceCopy(name, ui::ClipboardGuard::instance().delay());
    emit copied(said.title, said.text);
}

void CopyCommands::copyUser() {
    copyField(QStringLiteral("Username"), [](const store::EntryFields& f) { return f.user; });
}

void CopyCommands::copyPassword() {
    copyField(QStringLiteral("Password"), [](const store::EntryFields& f) { return f.password; });
}

void CopyCommands::copyUrl() {
    copyField(QStringLiteral("Website URL"), [](const store::EntryFields& f) { return f.url; });
}

void CopyCommands::copyDescription() {
    copyField(QStringLiteral("Description"), [](const store::EntryFields& f) { return f.description; });
}
