/*
 * Builds the tree's context menu once and ties every command item to a signal of this object, so
 * the owner only connects signals. The "Folder color" submenu carries one item per colour, each
 * holding its image index as data; choosing one emits `colourRequested` with that index. Each time
 * the menu is about to open, `showFor` asks the `selected_` callback for the node and hides the
 * items that do not fit it. The favourites and health items carry shortcuts, which work only after
 * `addShortcutsTo` puts them on a window.
 */
#include "tree/TreeMenu.h"

#include "tree/TreeNodes.h"
#include "ui/Guard.h"
#include "ui/Icons.h"

#include <QKeySequence>
#include <QMenu>

namespace {

// The icon comes from the 16-pixel image set at index `picture`. The caption is read as UTF-8, so
// that the "…" in the export captions survives, while object names are plain Latin-1.
QAction* addItem(QMenu* menu, const char* objectName, const char* caption, int picture) {
    QAction* action = menu->addAction(ui::img16Icon(picture), QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

// Separators keep their names so that the menu reads the same to tests and
// accessibility tools; the code never needs them again.
void addSeparator(QMenu* menu, const char* objectName) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(objectName));
}

// One entry of the colour submenu. `image` serves as the icon index, the action data and the
// emitted colour alike.
struct FolderColour {
    const char* objectName;
    const char* caption;
    int image;
};

// In menu order; "Normal" stands apart, above a separator.
constexpr FolderColour normalColour{"Normal1", "Normal", 0};
// The images do not follow menu order (Light blue is 3, Green is 2), so the value stored for a
// folder is always the image, never the position in the menu.
constexpr FolderColour otherColours[] = {
    {"Blue1", "Blue", 1},     {"Lightblue1", "Light blue", 3}, {"Green1", "Green", 2}, {"Lime1", "Lime", 4},
    {"eal1", "Teal", 7},      {"Orange1", "Orange", 9},        {"Red1", "Red", 6},     {"Pink1", "Pink", 5},
    {"Purple1", "Purple", 8},
};

}  // namespace

TreeMenu::TreeMenu(QWidget* owner, std::function<const QTreeWidgetItem*()> selected)
    : QObject(owner), selected_(std::move(selected)) {
    using namespace ui::img;
    // The menu is parented to the owner widget, which therefore deletes it.
    menu_ = new QMenu(owner);
    menu_->setObjectName(QStringLiteral("popcat"));
    // Actions kept in members are the ones `showFor` shows or hides; the others stay visible at
    // all times.
    openKeyFileAction_ = addCommand("Openselectedkey1", "Open selected key", Open, &TreeMenu::openKeyFileRequested);
    newEntryAction_ = addCommand("Addnewentry2", "Add new entry", AddDisc, &TreeMenu::newEntryRequested);
    addSeparator(menu_, "N15");
    addCommand("Createrootfolder1", "Create root folder", RootFolderAdd, &TreeMenu::rootFolderRequested);
    subFolderAction_ = addCommand("Createnewcategory1", "Create sub folder", FolderAdd, &TreeMenu::subFolderRequested);
    addSeparator(menu_, "N1");
    // The submenu is kept in `colourMenu_` before `buildColourMenu` runs, since that method fills
    // it.
    colourMenu_ = menu_->addMenu(ui::img16Icon(PaintCan), QStringLiteral("Folder color"));
    colourMenu_->setObjectName(QStringLiteral("Foldercolor1"));
    // The submenu's own entry in the main menu gets the same name. It is this action that
    // `showFor` hides when the node is not a folder.
    colourMenu_->menuAction()->setObjectName(QStringLiteral("Foldercolor1"));
    buildColourMenu();
    addSeparator(menu_, "N3");
    addCommand("Addkeyfile1", "Create root key file", RootKeyAdd, &TreeMenu::rootKeyFileRequested);
    subKeyFileAction_ = addCommand("Createsubkeyfile1", "Create sub key file", KeyAdd, &TreeMenu::subKeyFileRequested);
    addSeparator(menu_, "N4");
    renameFolderAction_ = addCommand("Renamefolder1", "Rename folder", RenameFolder, &TreeMenu::renameFolderRequested);
    renameKeyFileAction_ =
        addCommand("Renamekeyfile1", "Rename key file", RenameField, &TreeMenu::renameKeyFileRequested);
    addSeparator(menu_, "N6");
    deleteFolderAction_ = addCommand("Deletefolder1", "Delete folder tree", Cross, &TreeMenu::deleteFolderRequested);
    deleteKeyFileAction_ = addCommand("Deletekeyfile1", "Delete key file", Cross, &TreeMenu::deleteKeyFileRequested);
    addSeparator(menu_, "N5");
    addCommand("Expandall1", "Expand all folders", ExpandAll, &TreeMenu::expandAllRequested);
    addCommand("Collapseallfolders1", "Collapse all folders", CollapseAll, &TreeMenu::collapseAllRequested);
    addSeparator(menu_, "N16");
    favouritesAction_ = addCommand("Favourites1", "Favourites", StarOrange, &TreeMenu::favouritesRequested);
    // A shortcut on a menu action fires only while the action sits on a visible widget, hence
    // `addShortcutsTo`.
    favouritesAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    healthAction_ = addCommand("Passwordhealth1", "Password health", Padlock, &TreeMenu::healthReportRequested);
    healthAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    addSeparator(menu_, "N17");
    addCommand("Importfromanotherpasswordmanager2", "Import from another password manager…", Import,
               &TreeMenu::passwordManagerImportRequested);
    addCommand("Exporteverythingtocsv1", "Export everything to CSV…", Export, &TreeMenu::exportAllRequested);
    exportFolderAction_ =
        addCommand("Exportfoldertocsv1", "Export folder to CSV…", Export, &TreeMenu::exportFolderRequested);

    // The selection is read at every opening, so the visible items always match the node the menu
    // is opened for.
    ui::connectGuarded(menu_, &QMenu::aboutToShow, this, [this] { showFor(selected_()); });
}

// `request` is a signal of this class; `triggered` is connected straight to it, and the action is
// returned for the callers that must show or hide it later.
QAction* TreeMenu::addCommand(const char* objectName, const char* caption, int picture, void (TreeMenu::*request)()) {
    QAction* action = addItem(menu_, objectName, caption, picture);
    connect(action, &QAction::triggered, this, request);
    return action;
}

void TreeMenu::buildColourMenu() {
    auto addColour = [this](const FolderColour& colour) {
        QAction* action = addItem(colourMenu_, colour.objectName, colour.caption, colour.image);
        // The data is what the add-folder dialog copies into its colour entries.
        action->setData(colour.image);
        // The image is captured by value, so each item emits its own colour.
        connect(action, &QAction::triggered, this, [this, image = colour.image] { emit colourRequested(image); });
    };
    addColour(normalColour);
    // Only "Normal" sits above this separator.
    addSeparator(colourMenu_, "N2");
    for (const FolderColour& colour : otherColours) addColour(colour);
}

void TreeMenu::popup(const QPoint& globalPosition) { menu_->popup(globalPosition); }

void TreeMenu::addShortcutsTo(QWidget* window) {
    // Adding the actions to the window makes Ctrl+B and Ctrl+H reach them wherever the window has
    // focus.
    window->addAction(favouritesAction_);
    window->addAction(healthAction_);
}

// For a null node, all three flags are false: only the root create, expand, collapse, favourites,
// health, import and export-all items stay. Any node outside the folder-colour image range, not
// only one matching the key image, counts as a key file here.
void TreeMenu::showFor(const QTreeWidgetItem* selected) {
    const bool any = selected != nullptr;
    const bool folder = any && tree::isFolderColourNode(selected);
    const bool key = any && !folder;
    for (QAction* action : {openKeyFileAction_, newEntryAction_, renameKeyFileAction_, deleteKeyFileAction_})
        action->setVisible(key);
    for (QAction* action : {colourMenu_->menuAction(), renameFolderAction_, deleteFolderAction_, exportFolderAction_})
        action->setVisible(folder);
    // Sub folder and sub key file are shown for either kind, and the panel refuses a key-file
    // parent when the command runs.
    for (QAction* action : {subFolderAction_, subKeyFileAction_}) action->setVisible(any);
}
