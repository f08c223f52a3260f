#pragma once

#include "credentials/CredentialRow.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class CredentialListView;
class CredentialDialog;
class DescriptionEditor;
class DescriptionViewer;
namespace credentials {
class CredentialSearch;
}  // namespace credentials
namespace store {
class SessionTicket;
}  // namespace store

// The credential list of the main window: filling, masks, the list menu's
// commands and the exchange file.
class CredentialPanel : public QObject {
    Q_OBJECT
public:
    // Creates the list view `lstpwd`; the window places it.
    explicit CredentialPanel(QWidget* window);
    ~CredentialPanel() override;

    // The dialogs the list menu opens.
    void setDialogs(CredentialDialog* add, DescriptionEditor* editDescription, DescriptionViewer* showDescription) {
        addDialog_ = add;
        descriptionEditor_ = editDescription;
        descriptionViewer_ = showDescription;
    }

    // Asked before an exchange file is imported; false stops the import.
    void setBeforeImport(std::function<bool()> beforeImport) { beforeImport_ = std::move(beforeImport); }

    // The key file whose credentials are listed, and into which new ones go.
    void setCurrentKeyId(const QString& keyId) { keyId_ = keyId; }
    QString currentKeyId() const { return keyId_; }

    void listKeyFile(const QString& keyId);
    void clear();
    // Forgets the rows and the open key file of an ended session.
    void endSession();
    void exportListedRows(const QString& fileName);
    void importIntoKeyFile(const QString& fileName);

    // Appends a credential row at the end of the list.
    void appendCredential(const credentials::RowFields& fields);
    bool passwordsHidden() const;

    QTreeWidget* lstpwd() const;

    // ---- search across the account (SearchCommands.cpp) ----
    // The search field above the list; the window places it.
    QLineEdit* searchField() const { return search_; }
    // Where each key file lies in the tree, by id; a credential whose key
    // file is not in the tree is never a result.
    void setKeyFilePaths(std::function<QHash<QString, QString>()> paths) { keyFilePaths_ = std::move(paths); }
    // Lists the credentials of every key file matching `text`; an empty text
    // goes back to the open key file.
    void search(const QString& text);
    void showFavourites();
    // Empties the search field and lists the open key file again.
    void clearSearch();
    bool showingResults() const { return view_ != View::KeyFile; }
    // Key files removed from the tree take their credentials with them.
    void forgetKeyFiles(const QStringList& keyIds);

    // The selected row is the first selected one in list order.
    QTreeWidgetItem* selectedRow() const;
    QList<QTreeWidgetItem*> selectedRows() const;

    // "Add new entry": the credential dialog for the open key file, or in a
    // result list for the selected row's.
    void addNewEntry();
    // "Edit entry": the credential dialog on the selected row.
    void editEntry();
    // Selects the listed row of that credential alone and scrolls to it;
    // false when it is not listed.
    bool selectCredential(const QString& dataId);

    // The key file whose rows were listed last, unless it has gone; empty
    // when none is.
    QString listedKeyId() const { return keyFileListed_ ? keyId_ : QString(); }
    // The store gained rows behind the list's back: the open key file is
    // listed again and the search reads the account anew.
    void reloadFromStore();

signals:
    // "Import from another password manager" in the list menu.
    void passwordManagerImportRequested();
    void balloonRequested(const QString& title, const QString& text);
    // The list is to be shown (a key file or results) or give way to the safe.
    void listShown(bool shown);
    // These credentials were added, changed or deleted in the store.
    void credentialsChanged(const QStringList& dataIds);

private:
    // The list menu's items that change with the selection or the view.
    struct MenuItems {
        QAction* addEntry = nullptr;
        QAction* copySubmenu = nullptr;
        QAction* showDescription = nullptr;
        QAction* hidePasswords = nullptr;
        QAction* flagFavourite = nullptr;
        QAction* unflagFavourite = nullptr;
        QAction* editSubmenu = nullptr;
        QAction* deleteRows = nullptr;
        QAction* importCsv = nullptr;
        QAction* importFile = nullptr;
        QAction* exportFile = nullptr;
        QAction* editEntry = nullptr;
        QAction* openAddress = nullptr;
    };

    void buildMenu();
    void buildCopySubmenu();
    void buildEditSubmenu();
    void bindShortcuts();
    void showItemsForSelection();

    // The list menu's commands, and what a double click or Enter does.
    void copySelectedPassword();
    void applyPasswordMask();
    void copyUser();
    void copyPassword();
    void copyUrl();
    void copyDescription();
    void showFullDescription();
    void flagFavourites();
    void unflagFavourites();
    void editUser();
    void editPassword();
    void editUrl();
    void editDescription();
    void deleteSelectedRows();
    void importExchangeFile();
    void exportExchangeFile();
    void openAddress();

    QTreeWidgetItem* rowWithId(const QString& dataId) const;
    QTreeWidgetItem* rowAfterAsking(const store::SessionTicket& ticket, const QString& dataId) const;
    QAction* addItem(QMenu* menu, const char* name, const char* caption, int picture,
                     void (CredentialPanel::*handler)());
    void addSeparator(QMenu* menu, const char* name);
    QMenu* addSubmenu(const char* name, const char* caption, int picture);
    void bindShortcut(QAction* item, const QKeySequence& keys);
    void copyField(const std::function<QString(const QTreeWidgetItem*)>& field);
    void editField(const QString& caption, const QString& prompt,
                   const std::function<void(QTreeWidgetItem*, const QString&)>& apply);
    void setFavourites(bool favourite);
    void writeRow(const QTreeWidgetItem* row);

    enum class View { KeyFile, Search, Favourites };
    void buildSearch();
    void showResults(View view);
    void refreshResults();
    void leaveResults();
    void setMenuItemsForResults();
    // Loaded at the first search of a session.
    credentials::CredentialSearch& searchIndex();
    // The key file a command that needs one acts on: the open one, or in a
    // result list the selected row's.
    QString targetKeyId() const;
    void exportKeyFile(const QString& fileName, const QString& keyId);

    QWidget* window_;
    CredentialDialog* addDialog_ = nullptr;
    DescriptionEditor* descriptionEditor_ = nullptr;
    DescriptionViewer* descriptionViewer_ = nullptr;
    std::function<bool()> beforeImport_;
    QString keyId_;
    CredentialListView* lstpwd_;
    QMenu* menu_ = nullptr;
    MenuItems items_;

    QLineEdit* search_ = nullptr;
    std::function<QHash<QString, QString>()> keyFilePaths_;
    std::unique_ptr<credentials::CredentialSearch> index_;
    quint64 indexGeneration_ = 0;
    View view_ = View::KeyFile;
    // Whether a key file's rows were listed before results replaced them.
    bool keyFileListed_ = false;
};
