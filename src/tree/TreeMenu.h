#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QTreeWidgetItem;
class QWidget;

// The tree menu `popcat` with its "Folder color" submenu. It shows the items
// that fit the selected node each time it opens, and reports the item chosen.
class TreeMenu : public QObject {
    Q_OBJECT
public:
    // `selected` gives the node the menu is opened for, or null.
    TreeMenu(QWidget* owner, std::function<const QTreeWidgetItem*()> selected);

    void popup(const QPoint& globalPosition);
    // The submenu whose items the add-folder dialog offers as colours; each
    // item carries its colour (the folder's image index) as its data.
    QMenu* colourMenu() const { return colourMenu_; }
    // The favourites and health items' shortcuts then work from anywhere in
    // `window`.
    void addShortcutsTo(QWidget* window);

signals:
    void openKeyFileRequested();
    void newEntryRequested();
    void rootFolderRequested();
    void subFolderRequested();
    void rootKeyFileRequested();
    void subKeyFileRequested();
    void colourRequested(int colour);
    void renameFolderRequested();
    void renameKeyFileRequested();
    void deleteFolderRequested();
    void deleteKeyFileRequested();
    void expandAllRequested();
    void collapseAllRequested();
    void favouritesRequested();
    void healthReportRequested();
    void passwordManagerImportRequested();
    void exportAllRequested();
    void exportFolderRequested();

private:
    QAction* addCommand(const char* objectName, const char* caption, int picture, void (TreeMenu::*request)());
    void buildColourMenu();
    // Shows the items that fit the selected node (none, a folder, a key file).
    void showFor(const QTreeWidgetItem* selected);

    std::function<const QTreeWidgetItem*()> selected_;
    QMenu* menu_ = nullptr;
    QMenu* colourMenu_ = nullptr;
    QAction* openKeyFileAction_ = nullptr;
    QAction* newEntryAction_ = nullptr;
    QAction* subFolderAction_ = nullptr;
    QAction* subKeyFileAction_ = nullptr;
    QAction* renameFolderAction_ = nullptr;
    QAction* renameKeyFileAction_ = nullptr;
    QAction* deleteFolderAction_ = nullptr;
    QAction* deleteKeyFileAction_ = nullptr;
    QAction* favouritesAction_ = nullptr;
    QAction* healthAction_ = nullptr;
    QAction* exportFolderAction_ = nullptr;
};
