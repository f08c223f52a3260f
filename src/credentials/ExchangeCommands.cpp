#include "credentials/ExchangeCommands.h"

#include "credentials/CredentialChanges.h"
#include "credentials/CredentialList.h"
#include "credentials/CredentialTableModel.h"
#include "store/BulkOps.h"
#include "store/ExchangeFile.h"
#include "store/ExportTarget.h"
#include "store/Session.h"
#include "store/Text.h"
#include "ui/BusyIndicator.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include <QFile>
#include <QWidget>
#include <algorithm>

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

ExchangeCommands::ExchangeCommands(CredentialList& list, CredentialChanges& changes, QWidget* window)
    : QObject(window), list_(list), changes_(changes), window_(window) {}

// The list a chooser was opened over is gone if the session ended meanwhile.
void ExchangeCommands::exportFile() {
    const store::SessionTicket ticket;
    const QString keyId = list_.targetKeyId();
    if (list_.showingResults() && keyId.isEmpty()) return;
    const std::optional<QString> name = ui::chooseSaveFile();
    if (!name || store::isBlank(*name) || !ticket.valid()) return;
    try {
        // Results show rows of many key files: the selected row's key file
        // goes out whole, as listed in the store.
        if (list_.showingResults())
            exportKeyFile(withExchangeExtension(*name), keyId);
        else
            exportListedRows(withExchangeExtension(*name));
    } catch (const store::ExportRefused& refused) {
        ui::showMessage(QStringLiteral("Cannot export"), QString::fromUtf8(refused.what()), ui::Icon::Warning);
    }
}

void ExchangeCommands::importFile() {
    const store::SessionTicket ticket;
    if (list_.targetKeyId().isEmpty()) return;
    const std::optional<QString> name = ui::chooseOpenFile();
    if (!name || !ticket.valid()) return;
    std::optional<store::PendingBackup> backup;
    if (importBackup_ && !(backup = importBackup_())) return;
    // A file refused, or an import whose session ended, changed nothing.
    if (importIntoKeyFile(*name) && backup) backup->keep();
}

void ExchangeCommands::exportKeyFile(const QString& fileName, const QString& keyId) {
    std::vector<store::ExchangeRecord> records;
    for (const store::Credential& c : store::readCredentials(store::Session::instance().userName(), keyId))
        records.push_back({c.user, c.password, c.url, c.description});
    store::writeExchangeFile(fileName, records);
}

void ExchangeCommands::exportListedRows(const QString& fileName) {
    const CredentialTableModel& rows = list_.rows();
    std::vector<store::ExchangeRecord> records;
    records.reserve(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const store::EntryFields& f = rows.row(i).fields;
        records.push_back({f.user, f.password, f.url, f.description});
    }
    store::writeExchangeFile(fileName, records);
}

bool ExchangeCommands::importIntoKeyFile(const QString& fileName) {
    const QString keyId = list_.targetKeyId();
    if (!QFile::exists(fileName) || keyId.isEmpty()) return false;
    const quint64 generation = store::Session::instance().generation();
    const auto sessionEnded = [generation] { return store::Session::instance().generation() != generation; };
    ui::BusyIndicator busy(QStringLiteral("Importing the file..."), window_);
    std::vector<store::Credential> entries;
    QStringList ids;
    try {
        entries = store::readExchangeCredentials(fileName, busy.stepper());
        // Without the session there is no key to encipher the records with.
        if (sessionEnded()) return false;
        // All records in one transaction: a failure stores none of them.
        ids = changes_.import(store::Session::instance().userName(), keyId, entries, busy.stepper());
    } catch (const store::DatabaseReplaced&) {
        throw;  // not the file's fault: the session ends
    } catch (const std::exception&) {
        busy.stop();
        refuseFile();
        return false;
    }
    // Stored under the key they were begun with; if the session ended
    // meanwhile, they are not shown.
    const bool storedAny = !entries.empty();
    if (sessionEnded()) return storedAny;
    if (list_.showingResults()) {
        emit resultsOutdated();
        return storedAny;
    }
    std::vector<credentials::CredentialRow> rows;
    rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        store::Credential& entry = entries[i];
        rows.push_back({{std::move(entry.user), std::move(entry.password), std::move(entry.url),
                         std::move(entry.description)},
                        ids.at(qsizetype(i))});
        busy.step();
    }
    if (sessionEnded()) return storedAny;
    list_.rows().appendRows(std::move(rows));
    return storedAny;
}
