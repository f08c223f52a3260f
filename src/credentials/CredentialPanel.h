#pragma once

#include "credentials/CredentialRow.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class CredentialListView;
class TFrmAddPwd;
class TFrmDesc;
class TFrmShowDesc;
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

signals:
    void balloonRequested(const QString& title, const QString& text);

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

    QWidget* window_;
    TFrmAddPwd* addDialog_ = nullptr;
    TFrmDesc* descriptionEditor_ = nullptr;
    TFrmShowDesc* descriptionViewer_ = nullptr;
    std::function<bool()> beforeImport_;
    QString keyId_;
    CredentialListView* lstpwd_;
    QMenu* poplst_ = nullptr;
};
