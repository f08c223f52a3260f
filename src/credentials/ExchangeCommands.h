#pragma once

#include "store/Backups.h"

#include <QObject>
#include <functional>
#include <optional>

class CredentialChanges;
class CredentialList;

// The list menu's exchange-file commands: the credentials of the open key
// file out to a *.kfd file, and such a file into the open key file.
class ExchangeCommands : public QObject {
    Q_OBJECT
public:
    ExchangeCommands(CredentialList& list, CredentialChanges& changes, QWidget* window);

    // Takes the backup before a file is imported; nothing stops the import.
    // The backup stays only if the import stored something.
    using ImportBackup = std::function<std::optional<store::PendingBackup>()>;
    void setImportBackup(ImportBackup takeBackup) { importBackup_ = std::move(takeBackup); }

    // "Export to file (*.kfd)" and "Import from file (*.kfd)", with their choosers.
    void exportFile();
    void importFile();

signals:
    // Credentials were imported while results are listed.
    void resultsOutdated();

private:
    // Every listed row, selected or not, as the list holds it now.
    void exportListedRows(const QString& fileName);
    // Whether it stored any credential.
    bool importIntoKeyFile(const QString& fileName);
    // Results show rows of many key files: the selected row's key file goes
    // out whole, as listed in the store.
    void exportKeyFile(const QString& fileName, const QString& keyId);

    CredentialList& list_;
    CredentialChanges& changes_;
    QWidget* window_;
    ImportBackup importBackup_;
};
