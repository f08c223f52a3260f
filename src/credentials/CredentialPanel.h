#pragma once

#include "credentials/AccountSearch.h"
#include "credentials/ListHeading.h"
#include "store/Backups.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStackedLayout>
#include <QString>
#include <functional>
#include <optional>

class CopyCommands;
class CredentialChanges;
class CredentialCommands;
class CredentialDialog;
class CredentialList;
class CredentialListMenu;
class CredentialTableModel;
class CredentialTableView;
class DescriptionEditor;
class DescriptionViewer;
class EntryCommands;
class ExchangeCommands;

// The right-hand side of the main window: the search field, the line that
// says what is listed, and the credential list with its menu and commands.
// Puts the pieces together and is what the window talks to.
class CredentialPanel : public QObject {
    Q_OBJECT
public:
    explicit CredentialPanel(QWidget* window);
    ~CredentialPanel() override;

    // The search field, the heading and the list in one column, with
    // `placeholder` in the list's place while nothing is listed. The window
    // places the area.
    QWidget* area(QWidget* placeholder);
    void showList();
    void showPlaceholder();
    // Tab goes from `before` to the search field, the list, then `after`.
    void orderTabStops(QWidget* before, QWidget* after);
    QList<int> columnWidths() const;
    void setColumnWidths(const QList<int>& widths);

    // The dialogs the list menu opens.
    void setDialogs(CredentialDialog* add, DescriptionEditor* editDescription, DescriptionViewer* showDescription);
    // Takes the backup before an exchange file is imported; nothing stops the
    // import. The backup stays only if the import stored something.
    using ImportBackup = std::function<std::optional<store::PendingBackup>()>;
    void setImportBackup(ImportBackup takeBackup);
    // Where the tree shows each key file, by id; read again after
    // keyFilesChanged().
    void setKeyFilePaths(std::function<QHash<QString, QString>()> paths);
    void keyFilesChanged();
    // Key files removed from the tree take their credentials with them.
    void forgetKeyFiles(const QStringList& keyIds);

    // The key file whose credentials are listed, and into which new ones go.
    void setCurrentKeyId(const QString& keyId);
    QString currentKeyId() const;
    void listKeyFile(const QString& keyId);
    // Forgets the rows and the open key file of an ended session.
    void endSession();

    void showFavourites();
    // Empties the search field and lists the open key file again.
    void clearSearch();
    // "Add new entry", also from the tree menu.
    void addNewEntry();
    // "Edit entry": the credential dialog on the selected row.
    void editEntry();
    // Selects the listed row of that credential alone, scrolls to it and
    // gives the list the focus; false when it is not listed.
    bool selectCredential(const QString& dataId);

    // The key file whose rows were listed last, unless it has gone; empty
    // when none is.
    QString listedKeyId() const;
    // The store gained rows behind the list's back: the open key file is
    // listed again and the search reads the account anew.
    void reloadFromStore();

signals:
    // "Import from another password manager" in the list menu.
    void passwordManagerImportRequested();
    // A field was copied: what, and when the clipboard lets go of it.
    void copyAnnounced(const QString& title, const QString& text);
    // These credentials were added, changed or deleted in the store.
    void credentialsChanged(const QStringList& dataIds);

private:
    void connectParts();
    void enterResults();
    void leaveResultsByEscape();
    void relistAfterSearch();
    void updateHeading();

    QWidget* window_;
    CredentialTableModel* rows_;
    CredentialTableView* view_;
    CredentialList* list_;
    AccountSearch* search_;
    CredentialChanges* changes_;
    CopyCommands* copy_;
    CredentialCommands* credentials_;
    EntryCommands* entries_;
    ExchangeCommands* exchange_;
    CredentialListMenu* menu_;
    // The window takes these down with the area, perhaps before the panel.
    QPointer<ListHeading> heading_;
    QPointer<QStackedLayout> stack_;
    bool headingQueued_ = false;
};
