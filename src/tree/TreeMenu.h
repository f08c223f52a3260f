#pragma once

#include <QObject>

class QAction;
class QMenu;
class QTreeWidgetItem;
class QWidget;

// The tree menu `popcat` with its "Folder color" submenu. Each colour item
// carries its colour (the folder's image index) as its data.
class TreeMenu : public QObject {
    Q_OBJECT
public:
    explicit TreeMenu(QWidget* owner);

    // Shows the items that fit the selected node (none, a folder, a key file).
    void showFor(const QTreeWidgetItem* selected);

    QMenu* popcat = nullptr;
    QAction* Openselectedkey1 = nullptr;
    QAction* Addnewentry2 = nullptr;
    QAction* N15 = nullptr;
    QAction* Createrootfolder1 = nullptr;
    QAction* Createnewcategory1 = nullptr;
    QAction* N1 = nullptr;
    QMenu* Foldercolor1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Addkeyfile1 = nullptr;
    QAction* Createsubkeyfile1 = nullptr;
    QAction* N4 = nullptr;
    QAction* Renamefolder1 = nullptr;
    QAction* Renamekeyfile1 = nullptr;
    QAction* N6 = nullptr;
    QAction* Deletefolder1 = nullptr;
    QAction* Deletekeyfile1 = nullptr;
    QAction* N5 = nullptr;
    QAction* Expandall1 = nullptr;
    QAction* Collapseallfolders1 = nullptr;
    QAction* N16 = nullptr;
    QAction* Favourites1 = nullptr;

    QAction* Normal1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Blue1 = nullptr;
    QAction* Lightblue1 = nullptr;
    QAction* Green1 = nullptr;
    QAction* Lime1 = nullptr;
    QAction* eal1 = nullptr;
    QAction* Orange1 = nullptr;
    QAction* Red1 = nullptr;
    QAction* Pink1 = nullptr;
    QAction* Purple1 = nullptr;

private:
    void buildColourMenu();
};
