#pragma once

#include <QObject>

class CredentialChanges;
class CredentialDialog;
class CredentialList;

// One credential as a whole: a new one from the credential dialog, all four
// fields edited in it, and its address opened in the browser.
class EntryCommands : public QObject {
    Q_OBJECT
public:
    EntryCommands(CredentialList& list, CredentialChanges& changes, QWidget* window);

    void setDialog(CredentialDialog* dialog) { dialog_ = dialog; }

    // "Add new entry": the dialog for the open key file, or in a result
    // list for the selected row's.
    void addNewEntry();
    void editEntry();
    void openAddress();

signals:
    // A credential was added while results are listed: they are to be
    // listed again.
    void resultsOutdated();

private:
    CredentialList& list_;
    CredentialChanges& changes_;
    QWidget* window_;
    CredentialDialog* dialog_ = nullptr;
};
