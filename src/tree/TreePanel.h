#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TFrmMain;

// The folder tree of the main window: loading, the tree menu's commands,
// drag-and-drop, renaming and the write-back worker.
class TreePanel : public QObject {
    Q_OBJECT
public:
    // Creates the tree view `treecat`; the main window places it.
    explicit TreePanel(TFrmMain* main);
    ~TreePanel() override;

    void loadTree();
    void clear();  // waits for a running write-back pass first
    void synchroCategories();
    bool getRun() const;
    // Serves the pass's synchronised steps until it has ended.
    void waitForPass();

    QTreeWidgetItem* findFolderNode(const QString& id) const;
    static int getNodeIndex(const QTreeWidgetItem* node);

    QTreeWidget* treecat() const { return treecat_; }
    QMenu* popcat() const { return popcat_; }

private:
    TFrmMain* main_;
    QTreeWidget* treecat_;
    QMenu* popcat_ = nullptr;
};
