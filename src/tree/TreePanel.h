#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class CategoryTree;
class FolderDialog;
class TreeMenu;
class TreeWriteBack;
struct NewFolder;

// The folder tree of the main window: the tree view `treecat` with its menu
// `popcat`, loading, the menu's commands, drag-and-drop, renaming and the
// write-back. The menu's shortcuts work anywhere in the panel's window.
class TreePanel : public QWidget {
    Q_OBJECT
public:
    explicit TreePanel(QWidget* parent = nullptr);
    ~TreePanel() override;

    // Asks for the name and colour of a new folder, offering the colours of
    // the tree menu.
    void setFolderDialog(FolderDialog* dialog);

    void loadTree();
    void clear();  // waits for a running write-back pass first
    // Starts a write-back pass unless one is running.
    void requestWriteBack();
    bool writeBackRunning() const;
    // Serves the pass's synchronised steps until it has ended.
    void waitForPass();

    QTreeWidgetItem* findFolderNode(const QString& id) const;
    // Selects the key file's node, showing it, and opens it as a double
    // click does; false when the tree holds no such key file.
    bool openKeyFile(const QString& keyId);
    static int nodeDepth(const QTreeWidgetItem* node);
    // Where each key file lies in the tree, by id ("Mail / Work / Google").
    QHash<QString, QString> keyFilePaths() const;

signals:
    void keyFileOpened(const QString& keyId);
    // The nodes are gone; their credentials leave the store with the next pass.
    void keyFilesRemoved(const QStringList& keyIds);
    // "Add new entry" on the key file just opened.
    void newEntryRequested();
    // "Favourites": every favourite of the account, listed as search results.
    void favouritesRequested();
    // "Password health": the report on every credential of the account.
    void healthReportRequested();
    // "Import from another password manager": works with no key file open.
    void passwordManagerImportRequested();
    // The account's credentials, or those below the selected folder, out to
    // a CSV file.
    void exportAllToCsvRequested();
    void exportFolderToCsvRequested(const QString& folderId);
    // Nodes were added, removed, renamed or moved: key-file paths read
    // before may be out of date.
    void keyFilesChanged();

private:
    void connectMenu();
    void connectView();
    QTreeWidgetItem* selectedNode() const;
    QString userName() const;

    // The menu's commands.
    void createRootFolder();
    void createSubFolder();
    void createRootKeyFile();
    void createSubKeyFile();
    void recolourFolder(int colour);
    void renameSelected();
    void deleteFolder();
    void deleteKeyFile();
    void openSelectedKeyFile();
    void addEntryToSelectedKeyFile();

    // The view's hooks.
    void dropOnto(const QPoint& point);
    void checkRename(QTreeWidgetItem* node, QString& text);

    std::optional<NewFolder> askFolder() const;
    std::optional<QString> askKeyName() const;
    bool confirmedInSession(const QString& text) const;
    void addFolderNode(QTreeWidgetItem* parent, const NewFolder& folder);
    void addKeyNode(QTreeWidgetItem* parent, const QString& name);
    void placeNewNode(QTreeWidgetItem* parent, QTreeWidgetItem* node);
    void removeNode(QTreeWidgetItem* node);
    void moveNode(QTreeWidgetItem* node, QTreeWidgetItem* target);

    FolderDialog* folderDialog_ = nullptr;
    CategoryTree* treecat_;
    TreeMenu* menu_;
    TreeWriteBack* writeBack_;
};
