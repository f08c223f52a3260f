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
class TFrmAddPwd;
class TFrmDesc;
class TFrmShowDesc;
namespace credentials {
class CredentialSearch;
}  // namespace credentials
namespace store {
class SessionTicket;
}  // namespace store

// The credential list of the main window: filling, masks, the list menu's
// commands and the exchange file. Handlers keep the names the list menu's
// items give them.
class CredentialPanel : public QObject {
    Q_OBJECT
public:
    // Creates the list view `lstpwd`; the window places it.
    explicit CredentialPanel(QWidget* window);
    ~CredentialPanel() override;

    // The dialogs the list menu opens.
    void setDialogs(TFrmAddPwd* add, TFrmDesc* editDescription, TFrmShowDesc* showDescription) {
        addDialog_ = add;
        descriptionEditor_ = editDescription;
        descriptionViewer_ = showDescription;
    }

    // Asked before an exchange file is imported; false stops the import.
    void setBeforeImport(std::function<bool()> beforeImport) { beforeImport_ = std::move(beforeImport); }

    // The key file whose credentials are listed, and into which new ones go.
    void setCurrentKeyId(const QString& keyId) { keyId_ = keyId; }
    QString currentKeyId() const { return keyId_; }

    void listPwdEntries(const QString& keyId);
    void clear();
    // Forgets the rows and the open key file of an ended session.
    void endSession();
    void genpwdfile(const QString& fileName);
    void loadPwdFile(const QString& fileName);

    // Appends a credential row at the end of the list.
    void appendCredential(const credentials::RowFields& fields);
    bool passwordsHidden() const;

    QTreeWidget* lstpwd() const;
    QMenu* poplst() const { return poplst_; }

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

    // Handlers (list menu, double click, shortcuts).
    void poplstPopup();
    void lstpwdDblClick();
    void ViewablePassword1Click();
    void Addnewentry1Click();
    void Username1Click();
    void Password1Click();
    void URL1Click();
    void Description1Click();
    void Showfulldescription1Click();
    void Flagasfavorite1Click();
    void Unflagfavorite1Click();
    void Username2Click();
    void Password2Click();
    void WebsiteURL1Click();
    void Description2Click();
    void Deleteselectedlines1Click();
    void Importfromfilekfd1Click();
    void Exporttofilekfd1Click();
    void Editentry1Click();
    void Openaddress1Click();

    // The list menu, in display order.
    QAction* Addnewentry1 = nullptr;
    QAction* N8 = nullptr;
    QMenu* Copy1Menu = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Username1 = nullptr;
    QAction* Password1 = nullptr;
    QAction* URL1 = nullptr;
    QAction* N9 = nullptr;
    QAction* Description1 = nullptr;
    QAction* Showfulldescription1 = nullptr;
    QAction* N10 = nullptr;
    QAction* ViewablePassword1 = nullptr;
    QAction* N11 = nullptr;
    QAction* Flagasfavorite1 = nullptr;
    QAction* Unflagfavorite1 = nullptr;
    QAction* N13 = nullptr;
    QMenu* Editselectedline1Menu = nullptr;
    QAction* Editselectedline1 = nullptr;
    QAction* Username2 = nullptr;
    QAction* Password2 = nullptr;
    QAction* WebsiteURL1 = nullptr;
    QAction* N14 = nullptr;
    QAction* Description2 = nullptr;
    QAction* Deleteselectedlines1 = nullptr;
    QAction* N12 = nullptr;
    QAction* Importfromfilekfd1 = nullptr;
    QAction* Exporttofilekfd1 = nullptr;
    QAction* N15 = nullptr;
    QAction* Editentry1 = nullptr;
    QAction* Openaddress1 = nullptr;
    QAction* copyOnEnter = nullptr;

signals:
    void balloonRequested(const QString& title, const QString& text);
    // The list is to be shown (a key file or results) or give way to the safe.
    void listShown(bool shown);

private:
    void buildMenu();
    QTreeWidgetItem* rowWithId(const QString& dataId) const;
    QTreeWidgetItem* rowAfterAsking(const store::SessionTicket& ticket, const QString& dataId) const;
    QAction* addItem(QMenu* menu, const char* name, const char* caption, int picture,
                     void (CredentialPanel::*handler)());
    QAction* addSeparator(QMenu* menu, const char* name);
    QMenu* addSubmenu(const char* name, const char* caption, int picture, QAction** item);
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
    TFrmAddPwd* addDialog_ = nullptr;
    TFrmDesc* descriptionEditor_ = nullptr;
    TFrmShowDesc* descriptionViewer_ = nullptr;
    std::function<bool()> beforeImport_;
    QString keyId_;
    CredentialListView* lstpwd_;
    QMenu* poplst_ = nullptr;

    QLineEdit* search_ = nullptr;
    std::function<QHash<QString, QString>()> keyFilePaths_;
    std::unique_ptr<credentials::CredentialSearch> index_;
    quint64 indexGeneration_ = 0;
    View view_ = View::KeyFile;
    // Whether a key file's rows were listed before results replaced them.
    bool keyFileListed_ = false;
};
