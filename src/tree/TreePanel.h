#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class CategoryTree;
class TFrmAddFolder;
class TreeMenu;
class TreeWriteBack;

// The folder tree of the main window: loading, the tree menu's commands,
// drag-and-drop, renaming and the write-back.
class TreePanel : public QObject {
    Q_OBJECT
public:
    // Creates the tree view `treecat` and its menu `popcat`; the window
    // places the view.
    explicit TreePanel(QWidget* window);
    ~TreePanel() override;

    // Asks for the name and colour of a new folder.
    void setFolderDialog(TFrmAddFolder* dialog) { folderDialog_ = dialog; }

    void loadTree();
    void clear();  // waits for a running write-back pass first
    void synchroCategories();
    bool getRun() const;
    // Serves the pass's synchronised steps until it has ended.
    void waitForPass();

    QTreeWidgetItem* findFolderNode(const QString& id) const;
    static int getNodeIndex(const QTreeWidgetItem* node);

    QTreeWidget* treecat() const;
    CategoryTree* categoryTree() const { return treecat_; }
    QMenu* popcat() const;
    TreeMenu* menu() const { return menu_; }

    // Handlers.
    void popcatPopup();
    void Createrootfolder1Click();
    void Createnewcategory1Click();
    void Addkeyfile1Click();
    void Createsubkeyfile1Click();
    void setFolderColor(int colour);
    void Normal1Click() { setFolderColor(0); }
    void Blue1Click() { setFolderColor(1); }
    void Lightblue1Click() { setFolderColor(3); }
    void Green1Click() { setFolderColor(2); }
    void Lime1Click() { setFolderColor(4); }
    void eal1Click() { setFolderColor(7); }
    void Orange1Click() { setFolderColor(9); }
    void Red1Click() { setFolderColor(6); }
    void Pink1Click() { setFolderColor(5); }
    void Purple1Click() { setFolderColor(8); }
    void Renamefolder1Click();
    void Renamekeyfile1Click();
    void Deletefolder1Click();
    void Deletekeyfile1Click();
    void Openselectedkey1Click();
    void treecatDblClick();
    void Addnewentry2Click();
    void Expandall1Click();
    void Collapseallfolders1Click();
    void treecatDragOver() {}  // the view accepts drags of its own nodes itself
    void treecatDragDrop(const QPoint& point);
    void treecatEdited(QTreeWidgetItem* node, QString& text);

signals:
    void keyFileOpened(const QString& keyId);
    // The nodes are gone; their credentials leave the store with the next pass.
    void keyFilesRemoved(const QStringList& keyIds);
    // "Add new entry" on the key file just opened.
    void newEntryRequested();
    // "Favourites": every favourite of the account, listed as search results.
    void favouritesRequested();

private:
    void connectMenu();
    QTreeWidgetItem* selectedNode() const;
    QString userName() const;
    // Shows the add-folder dialog; the typed name and the colour, or nothing
    // when it was cancelled.
    std::optional<std::pair<QString, int>> askFolder() const;
    std::optional<QString> askKeyName() const;
    bool confirmedInSession(const QString& text) const;
    void addFolderNode(QTreeWidgetItem* parent, const QString& name, int colour);
    void addKeyNode(QTreeWidgetItem* parent, const QString& name);
    void removeNode(QTreeWidgetItem* node);
    void moveNode(QTreeWidgetItem* node, QTreeWidgetItem* target);

    QWidget* window_;
    TFrmAddFolder* folderDialog_ = nullptr;
    CategoryTree* treecat_;
    TreeMenu* menu_;
    TreeWriteBack* writeBack_;
};
