#include "tree/TreeMenu.h"

#include "tree/TreeNodes.h"
#include "ui/Icons.h"

#include <QKeySequence>
#include <QMenu>

namespace {

QAction* addItem(QMenu* menu, const char* name, const char* caption, int picture) {
    QAction* action = menu->addAction(ui::img16Icon(picture), QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* addSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

}  // namespace

TreeMenu::TreeMenu(QWidget* owner) : QObject(owner) {
    using namespace ui::img;
    popcat = new QMenu(owner);
    popcat->setObjectName(QStringLiteral("popcat"));
    Openselectedkey1 = addItem(popcat, "Openselectedkey1", "Open selected key", Open);
    Addnewentry2 = addItem(popcat, "Addnewentry2", "Add new entry", AddDisc);
    N15 = addSeparator(popcat, "N15");
    Createrootfolder1 = addItem(popcat, "Createrootfolder1", "Create root folder", RootFolderAdd);
    Createnewcategory1 = addItem(popcat, "Createnewcategory1", "Create sub folder", FolderAdd);
    N1 = addSeparator(popcat, "N1");
    Foldercolor1 = popcat->addMenu(ui::img16Icon(PaintCan), QStringLiteral("Folder color"));
    Foldercolor1->setObjectName(QStringLiteral("Foldercolor1"));
    Foldercolor1->menuAction()->setObjectName(QStringLiteral("Foldercolor1"));
    buildColourMenu();
    N3 = addSeparator(popcat, "N3");
    Addkeyfile1 = addItem(popcat, "Addkeyfile1", "Create root key file", RootKeyAdd);
    Createsubkeyfile1 = addItem(popcat, "Createsubkeyfile1", "Create sub key file", KeyAdd);
    N4 = addSeparator(popcat, "N4");
    Renamefolder1 = addItem(popcat, "Renamefolder1", "Rename folder", RenameFolder);
    Renamekeyfile1 = addItem(popcat, "Renamekeyfile1", "Rename key file", RenameField);
    N6 = addSeparator(popcat, "N6");
    Deletefolder1 = addItem(popcat, "Deletefolder1", "Delete folder tree", Cross);
    Deletekeyfile1 = addItem(popcat, "Deletekeyfile1", "Delete key file", Cross);
    N5 = addSeparator(popcat, "N5");
    Expandall1 = addItem(popcat, "Expandall1", "Expand all folders", ExpandAll);
    Collapseallfolders1 = addItem(popcat, "Collapseallfolders1", "Collapse all folders", CollapseAll);
    N16 = addSeparator(popcat, "N16");
    Favourites1 = addItem(popcat, "Favourites1", "Favourites", StarOrange);
    Favourites1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
}

void TreeMenu::buildColourMenu() {
    auto colour = [this](const char* name, const char* caption, int image) {
        QAction* action = addItem(Foldercolor1, name, caption, image);
        action->setData(image);
        return action;
    };
    Normal1 = colour("Normal1", "Normal", 0);
    N2 = addSeparator(Foldercolor1, "N2");
    Blue1 = colour("Blue1", "Blue", 1);
    Lightblue1 = colour("Lightblue1", "Light blue", 3);
    Green1 = colour("Green1", "Green", 2);
    Lime1 = colour("Lime1", "Lime", 4);
    eal1 = colour("eal1", "Teal", 7);
    Orange1 = colour("Orange1", "Orange", 9);
    Red1 = colour("Red1", "Red", 6);
    Pink1 = colour("Pink1", "Pink", 5);
    Purple1 = colour("Purple1", "Purple", 8);
}

void TreeMenu::showFor(const QTreeWidgetItem* selected) {
    const bool any = selected != nullptr;
    const bool folder = any && tree::isFolderColourNode(selected);
    const bool key = any && !folder;
    for (QAction* action : {Openselectedkey1, Addnewentry2, Renamekeyfile1, Deletekeyfile1}) action->setVisible(key);
    for (QAction* action : {Foldercolor1->menuAction(), Renamefolder1, Deletefolder1}) action->setVisible(folder);
    for (QAction* action : {Createnewcategory1, Createsubkeyfile1}) action->setVisible(any);
}
