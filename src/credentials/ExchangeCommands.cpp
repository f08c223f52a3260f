// The list menu's exchange-file commands: the credentials of the open key
// file out to a *.kfd file, and such a file into the open key file.

#include "credentials/CredentialPanel.h"

#include "credentials/CredentialListView.h"
#include "credentials/CredentialSearch.h"
#include "store/BulkOps.h"
#include "store/ExchangeFile.h"
#include "store/Session.h"
#include "store/Text.h"
#include "ui/BusyIndicator.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include <QFile>
#include <QTreeWidget>
#include <algorithm>

using namespace credentials;

namespace {

const QString exchangeExtension = QStringLiteral(".kfd");

// The extension runs from the last full stop after the last path separator;
// anything but exactly ".kfd" gets ".kfd" appended.
QString withExchangeExtension(const QString& name) {
    const qsizetype lastSeparator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot > lastSeparator ? name.mid(dot) : QString();
    return extension == exchangeExtension ? name : name + exchangeExtension;
}

void refuseFile() {
    ui::showMessage(QStringLiteral("Wrong file"),
                    QStringLiteral("This file is not a valid Korvane Password File, please choose a valid file !"),
                    ui::Icon::Warning);
}

}  // namespace

// The list a chooser was opened over is gone if the session ended meanwhile.
void CredentialPanel::exportExchangeFile() {
    const store::SessionTicket ticket;
    const QString keyId = targetKeyId();
    if (showingResults() && keyId.isEmpty()) return;
    const std::optional<QString> name = ui::chooseSaveFile();
    if (!name || store::isBlank(*name) || !ticket.valid()) return;
    // Results show rows of many key files: the selected row's key file goes
    // out whole, as listed in the store.
    if (showingResults())
        exportKeyFile(withExchangeExtension(*name), keyId);
    else
        exportListedRows(withExchangeExtension(*name));
}

void CredentialPanel::importExchangeFile() {
    const store::SessionTicket ticket;
    if (targetKeyId().isEmpty()) return;
    const std::optional<QString> name = ui::chooseOpenFile();
    if (!name || !ticket.valid()) return;
    if (beforeImport_ && !beforeImport_()) return;
    importIntoKeyFile(*name);
}

void CredentialPanel::exportKeyFile(const QString& fileName, const QString& keyId) {
    std::vector<store::ExchangeRecord> records;
    for (const store::Credential& c : store::readCredentials(store::Session::instance().userName(), keyId))
        records.push_back({c.user, c.password, c.url, c.description});
    store::writeExchangeFile(fileName, records);
}

void CredentialPanel::exportListedRows(const QString& fileName) {
    std::vector<store::ExchangeRecord> records;
    records.reserve(size_t(lstpwd_->topLevelItemCount()));
    for (int i = 0; i < lstpwd_->topLevelItemCount(); ++i) {
        const RowFields row = rowFields(lstpwd_->topLevelItem(i));
        records.push_back({row.user, row.password, row.url, row.description});
    }
    // Written through a temporary file: a failure never leaves half a file
    // in place of an existing one.
    store::writeExchangeFile(fileName, records);
}

void CredentialPanel::importIntoKeyFile(const QString& fileName) {
    const QString keyId = targetKeyId();
    if (!QFile::exists(fileName) || keyId.isEmpty()) return;
    const quint64 generation = store::Session::instance().generation();
    const auto sessionEnded = [generation] { return store::Session::instance().generation() != generation; };
    ui::BusyIndicator busy(QStringLiteral("Importing the file..."), window_);
    std::vector<store::Credential> entries;
    QStringList ids;
    try {
        entries = store::readExchangeCredentials(fileName, busy.stepper());
        // Without the session there is no key to encipher the records with.
        if (sessionEnded()) return;
        // All records in one transaction: a failure stores none of them.
        ids = store::insertEntries(store::Session::instance().userName(), keyId, entries, busy.stepper());
    } catch (const std::exception&) {
        busy.stop();
        refuseFile();
        return;
    }
    // Stored under the key they were begun with; if the session ended
    // meanwhile, they are neither shown nor kept for the search.
    if (sessionEnded()) return;
    emit credentialsChanged(ids);
    if (index_)
        for (size_t i = 0; i < entries.size(); ++i) {
            store::Credential stored = entries[i];
            stored.id = ids.at(qsizetype(i));
            index_->add(keyId, stored);
        }
    if (showingResults()) {
        refreshResults();
        return;
    }
    const bool hidden = passwordsHidden();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(ids.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const store::Credential& entry = entries[i];
        rows << makeRow({entry.user, entry.password, entry.url, entry.description, ids.at(qsizetype(i)), false},
                        hidden);
        busy.step();
    }
    if (sessionEnded()) {
        qDeleteAll(rows);
        return;
    }
    lstpwd_->addTopLevelItems(rows);
}
