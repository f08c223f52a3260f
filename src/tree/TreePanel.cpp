/*
 * Hosts the folder and key-file tree view together with its context menu, and turns menu commands,
 * drops and in-place edits into store changes and node changes. `loadTree` builds the nodes from a
 * plan made from the account's folder and key rows. Creating, moving, renaming and recolouring
 * write to the store first and change the view afterwards. Removal deletes the rows one by one
 * when the tree is not writable, and otherwise asks `writeBack_` for a pass that stores the whole
 * tree. Any change to the view's model emits `keyFilesChanged`, and opening or removing key files
 * is reported through the panel's own signals.
 */
#include "tree/TreePanel.h"

#include "store/BulkOps.h"
#include "store/Cipher.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "store/Text.h"
#include "tree/CategoryTree.h"
#include "tree/FolderDialog.h"
#include "tree/KeyFilePaths.h"
#include "tree/TreeMenu.h"
#include "tree/TreeNodes.h"
#include "core/TreePlan.h"
#include "tree/TreeWriteBack.h"
#include "ui/Guard.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// This note is added to the message of a conversion error raised while the rows are read.
const QString incompleteTreeNote =
    QStringLiteral("The folder tree was not loaded whole: changes to it will not be stored until it loads again.");

void inform(const QString& title, const QString& text) { ui::showMessage(title, text, ui::Icon::Information); }
void refuse(const QString& text) { ui::showMessage(QStringLiteral("Duplicate Entry"), text, ui::Icon::Error); }
// A new folder or key file whose name its parent already holds.
void refuseName(const QString& name, const QTreeWidgetItem* parent) {
    // A null parent means the name clashed at the root level.
    refuse(name + (parent ? QStringLiteral(" already exists at this place, choose another name !")
                          : QStringLiteral(" is already in the root, choose another name !")));
}
// Any answer other than No counts as a yes.
bool confirmed(const QString& text) {
    return ui::showMessage(QStringLiteral("Delete folder tree"), text, ui::Icon::Question, ui::Buttons::YesNo) !=
           ui::Answer::No;
}

// Picks the store table that holds the node's row, by its kind; name checks look in that table.
const QString& tableOf(const QTreeWidgetItem* node) { return tree::isKeyNode(node) ? store::table::keys : store::table::folders; }

}  // namespace

// The menu is owned by the view, and its callback reads the current selection each time the menu
// opens.
TreePanel::TreePanel(QWidget* parent)
    : QWidget(parent), treecat_(new CategoryTree), menu_(new TreeMenu(treecat_, [this] { return selectedNode(); })) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(treecat_);
    // Focus given to the panel, and its place in the tab order, are the view's.
    setFocusProxy(treecat_);
    treecat_->setObjectName(QStringLiteral("treecat"));
    treecat_->setAccessibleName(QStringLiteral("Folders and key files"));
    treecat_->setHeaderHidden(true);
    treecat_->setColumnCount(1);
    // Long labels scroll sideways instead of being cut off.
    treecat_->header()->setStretchLastSection(false);
    treecat_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The indentation per tree level, in pixels.
    treecat_->setIndentation(19);
    treecat_->setIconSize(QSize(16, 16));
    treecat_->setSelectionMode(QAbstractItemView::SingleSelection);
    treecat_->setSelectionBehavior(QAbstractItemView::SelectRows);
    treecat_->setAllColumnsShowFocus(true);
    treecat_->setDragEnabled(true);
    treecat_->setAcceptDrops(true);
    // No drop indicator is drawn. The view hands the drop to `dropped`, which `dropOnto` handles,
    // and the store is updated before the node is moved.
    treecat_->setDropIndicatorShown(false);
    treecat_->setDragDropMode(QAbstractItemView::DragDrop);
    treecat_->setDefaultDropAction(Qt::MoveAction);
    // Editing starts on a click on the selected row or on the platform's edit key, and the text
    // typed comes back through `edited` to `checkRename`.
    treecat_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    treecat_->setExpandsOnDoubleClick(true);
    treecat_->setContextMenuPolicy(Qt::CustomContextMenu);

    // The callback lets each pass read the user name at the time it runs.
    writeBack_ = new TreeWriteBack(treecat_, [this] { return userName(); }, this);
    // The favourites and health shortcuts work anywhere inside the panel.
    menu_->addShortcutsTo(this);
    connectMenu();
    connectView();
}

TreePanel::~TreePanel() {
    // Any running pass finishes before the view and the write-back object are taken down.
    waitForPass();
    // The view empties its model as QWidget takes it down, when this is no
    // longer a TreePanel to signal from.
    treecat_->model()->disconnect(this);
}

void TreePanel::connectMenu() {
    // Both rename requests lead to the same in-place edit, which `checkRename` then handles
    // according to the node's kind.
    const std::pair<void (TreeMenu::*)(), void (TreePanel::*)()> commands[] = {
        {&TreeMenu::openKeyFileRequested, &TreePanel::openSelectedKeyFile},
        {&TreeMenu::newEntryRequested, &TreePanel::addEntryToSelectedKeyFile},
        {&TreeMenu::rootFolderRequested, &TreePanel::createRootFolder},
        {&TreeMenu::subFolderRequested, &TreePanel::createSubFolder},
        {&TreeMenu::rootKeyFileRequested, &TreePanel::createRootKeyFile},
        {&TreeMenu::subKeyFileRequested, &TreePanel::createSubKeyFile},
        {&TreeMenu::renameFolderRequested, &TreePanel::renameSelected},
        {&TreeMenu::renameKeyFileRequested, &TreePanel::renameSelected},
        {&TreeMenu::deleteFolderRequested, &TreePanel::deleteFolder},
        {&TreeMenu::deleteKeyFileRequested, &TreePanel::deleteKeyFile},
    };
    for (const auto& [request, command] : commands)
        ui::connectGuarded(menu_, request, this, [this, command] { (this->*command)(); });
    // The colour request carries an argument, so it is wrapped in its own guarded lambda instead
    // of going through the table.
    connect(menu_, &TreeMenu::colourRequested, this,
            [this](int colour) { ui::guarded([this, colour] { recolourFolder(colour); }); });
    connect(menu_, &TreeMenu::expandAllRequested, treecat_, &QTreeView::expandAll);
    connect(menu_, &TreeMenu::collapseAllRequested, treecat_, &QTreeView::collapseAll);
    connect(menu_, &TreeMenu::favouritesRequested, this, &TreePanel::favouritesRequested);
    connect(menu_, &TreeMenu::healthReportRequested, this, &TreePanel::healthReportRequested);
    connect(menu_, &TreeMenu::passwordManagerImportRequested, this, &TreePanel::passwordManagerImportRequested);
    connect(menu_, &TreeMenu::exportAllRequested, this, &TreePanel::exportAllToCsvRequested);
    // Only a node that is not a key file is exported, by its tag id. A null selection does
    // nothing.
    connect(menu_, &TreeMenu::exportFolderRequested, this, [this] {
        const QTreeWidgetItem* node = selectedNode();
        if (node && !tree::isKeyNode(node)) emit exportFolderToCsvRequested(tree::tagId(node));
    });
}

void TreePanel::connectView() {
    // The view reports the point in viewport coordinates, and the menu needs screen coordinates.
    connect(treecat_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { menu_->popup(treecat_->viewport()->mapToGlobal(point)); });
    ui::connectGuarded(treecat_, &QTreeWidget::itemDoubleClicked, this, [this] { openSelectedKeyFile(); });
    treecat_->dropped = [this](const QPoint& point) { dropOnto(point); };
    treecat_->edited = [this](QTreeWidgetItem* node, QString& text) { checkRename(node, text); };
    // Enter on a key file opens it, as a double click does; on a folder it
    // is the view's.
    treecat_->enterPressed = [this] {
        const QTreeWidgetItem* node = selectedNode();
        if (!node || !tree::isKeyNode(node)) return false;
        openSelectedKeyFile();
        return true;
    };
    // Loading fires `rowsInserted` once per placed node, so listeners to `keyFilesChanged` hear
    // from every change, loading included.
    const QAbstractItemModel* nodes = treecat_->model();
    connect(nodes, &QAbstractItemModel::rowsInserted, this, &TreePanel::keyFilesChanged);
    connect(nodes, &QAbstractItemModel::rowsRemoved, this, &TreePanel::keyFilesChanged);
    connect(nodes, &QAbstractItemModel::rowsMoved, this, &TreePanel::keyFilesChanged);
    connect(nodes, &QAbstractItemModel::dataChanged, this, &TreePanel::keyFilesChanged);
    connect(nodes, &QAbstractItemModel::modelReset, this, &TreePanel::keyFilesChanged);
    connect(nodes, &QAbstractItemModel::layoutChanged, this, &TreePanel::keyFilesChanged);
}

QString TreePanel::userName() const { return store::Session::instance().userName(); }

QTreeWidgetItem* TreePanel::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = treecat_->selectedItems();
    // The view allows single selection only, so at most one node is ever returned.
    return selected.isEmpty() ? nullptr : selected.front();
}

// ---- loading ---------------------------------------------------------------

// A tree that did not load whole is never written back: the pass replaces
// every row of the account by the nodes shown, and the missing ones would
// be lost with their credentials.
void TreePanel::loadTree() {
    // `clear` also waits for any running pass before the old nodes go.
    clear();
    // Removals recorded for the old tree must not reach the new one.
    writeBack_->discardRemovals();
    // Writing stays off until every planned node is placed, so an exception from here on leaves
    // the tree unwritable.
    writeBack_->setWritable(false);
    const QString user = userName();
    std::vector<core::PlannedNode> plan;
    try {
        // Each planned node names its parent by index into the plan. For [A (parent -1), B (parent
        // 0)], A becomes a top-level node and B a child of A. A parent must therefore come earlier
        // in the plan than its children.
        plan = core::planTree(store::readFolders(user), store::readKeys(user));
    } catch (const store::ConversionError& error) {
        // Only a conversion error gets the note appended; other exceptions pass through as they
        // are.
        throw std::runtime_error(QString(QString::fromUtf8(error.what()) + QStringLiteral("\r\n") + incompleteTreeNote).toStdString());
    }
    std::vector<QTreeWidgetItem*> placed;
    // Reserving space up front avoids reallocations while the nodes are placed.
    placed.reserve(plan.size());
    for (const core::PlannedNode& planned : plan) {
        QTreeWidgetItem* node = tree::newNode(planned.label, planned.image, planned.id);
        if (planned.parent < 0)
            treecat_->addTopLevelItem(node);
        else
            placed[std::size_t(planned.parent)]->addChild(node);
        placed.push_back(node);
    }
    writeBack_->setWritable(true);
}

void TreePanel::clear() {
    waitForPass();
    tree::deleteAllNodes(treecat_);
    // An empty view must never be written back over the account's rows.
    writeBack_->setWritable(false);
}

// A linear walk over every node. It returns the first node that is not a key file and carries the
// id, or null when there is none.
QTreeWidgetItem* TreePanel::findFolderNode(const QString& id) const {
    for (QTreeWidgetItemIterator it(treecat_); *it; ++it)
        if (tree::hasTag(*it) && !tree::isKeyNode(*it) && tree::tagId(*it) == id) return *it;
    return nullptr;
}

// The key file is selected and scrolled into view before being opened, so the open goes through
// the same path as the menu. It returns false when no key node has that id.
bool TreePanel::openKeyFile(const QString& keyId) {
    for (QTreeWidgetItemIterator it(treecat_); *it; ++it) {
        if (!tree::hasTag(*it) || !tree::isKeyNode(*it) || tree::tagId(*it) != keyId) continue;
        treecat_->setCurrentItem(*it);
        treecat_->scrollToItem(*it);
        openSelectedKeyFile();
        return true;
    }
    return false;
}

int TreePanel::nodeDepth(const QTreeWidgetItem* node) { return tree::depth(node); }

QHash<QString, QString> TreePanel::keyFilePaths() const { return tree::keyFilePaths(treecat_); }

// ---- write-back ------------------------------------------------------------

void TreePanel::setFolderDialog(FolderDialog* dialog) {
    folderDialog_ = dialog;
    // A null dialog is allowed; `askFolder` then returns nothing.
    if (dialog) dialog->setColourMenu(menu_->colourMenu());
}

void TreePanel::requestWriteBack() { writeBack_->request(); }
bool TreePanel::writeBackRunning() const { return writeBack_->running(); }
void TreePanel::waitForPass() { writeBack_->wait(); }

// ---- menu ------------------------------------------------------------------

std::optional<NewFolder> TreePanel::askFolder() const {
    if (!folderDialog_) return std::nullopt;
    // The ticket is taken before the modal dialog runs.
    const store::SessionTicket ticket;
    std::optional<NewFolder> folder = folderDialog_->ask(window());
    // If the session has changed while the dialog was open, the answer is dropped, since the tree
    // it was meant for is gone.
    if (!ticket.valid()) return std::nullopt;
    return folder;
}

std::optional<QString> TreePanel::askKeyName() const {
    const store::SessionTicket ticket;
    std::optional<QString> name =
        ui::askText(QStringLiteral("Key file name"), QStringLiteral("Choose a name for the new key file."), 255);
    // A blank name is treated the same as a cancel.
    if (!name || store::isBlank(*name) || !ticket.valid()) return std::nullopt;
    return name;
}

bool TreePanel::confirmedInSession(const QString& text) const {
    const store::SessionTicket ticket;
    // The nodes of an ended session are gone with its tree.
    return confirmed(text) && ticket.valid();
}

// The node joins the tree only once its row is stored, so that every node
// carries a tag and a row.
void TreePanel::addFolderNode(QTreeWidgetItem* parent, const NewFolder& folder) {
    // Root folders use "-1" as their parent id. The depth is stored as text: 0 at the root, and 3
    // under a parent that has 2 ancestors.
    const QString parentId = parent ? tree::tagId(parent) : QStringLiteral("-1");
    const int depth = parent ? nodeDepth(parent) + 1 : 0;
    const std::optional<QString> id =
        store::addFolder(userName(), parentId, QString::number(depth), folder.name, QString::number(folder.colour));
    // No id back from the store is taken to mean the parent already holds that name.
    if (!id) return refuseName(folder.name, parent);
    placeNewNode(parent, tree::newNode(folder.name, folder.colour, *id));
}

void TreePanel::addKeyNode(QTreeWidgetItem* parent, const QString& name) {
    const QString parentId = parent ? tree::tagId(parent) : QStringLiteral("-1");
    const std::optional<QString> id = store::addKey(userName(), parentId, name);
    if (!id) return refuseName(name, parent);
    placeNewNode(parent, tree::newNode(name, core::keyImage, *id));
}

// The new node is what the person acts on next, with the keys or the menu.
void TreePanel::placeNewNode(QTreeWidgetItem* parent, QTreeWidgetItem* node) {
    // The node is attached only after its row exists, so it never appears without its tag id.
    if (parent)
        parent->addChild(node);
    else
        treecat_->addTopLevelItem(node);
    treecat_->reveal(node);
}

void TreePanel::createRootFolder() {
    if (const auto folder = askFolder()) addFolderNode(nullptr, *folder);
}

void TreePanel::createSubFolder() {
    QTreeWidgetItem* parent = selectedNode();
    // Without a selection, there is no parent to create under.
    if (!parent)
        return inform(QStringLiteral("No parent"), QStringLiteral("To create a subfolder you must select the parent folder !"));
    if (tree::isKeyNode(parent))
        return inform(QStringLiteral("Not a folder"),
                      QStringLiteral("You can't create a sub folder with a key file as parent !"));
    if (const auto folder = askFolder()) addFolderNode(parent, *folder);
}

void TreePanel::createRootKeyFile() {
    if (const auto name = askKeyName()) addKeyNode(nullptr, *name);
}

void TreePanel::createSubKeyFile() {
    QTreeWidgetItem* parent = selectedNode();
    // With no selection the command returns silently.
    if (!parent) return;
    if (tree::isKeyNode(parent))
        return inform(QStringLiteral("Not a folder"), QStringLiteral("You can't create a sub key with a key file as parent !"));
    if (const auto name = askKeyName()) addKeyNode(parent, *name);
}

void TreePanel::recolourFolder(int colour) {
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return inform(QStringLiteral("No target"), QStringLiteral("You must select a folder before changing its color !"));
    // The store receives the current label together with the new colour before the node's picture
    // changes.
    store::updateFolder(userName(), tree::tagId(node), tree::label(node), QString::number(colour));
    tree::setImageIndex(node, colour);
}

void TreePanel::renameSelected() {
    // Only the editor opens here; storing the name happens in `checkRename` once the edit ends.
    if (QTreeWidgetItem* node = selectedNode()) treecat_->editItem(node, 0);
}

void TreePanel::removeNode(QTreeWidgetItem* node) {
    // The ids are collected from the whole subtree before any node is deleted, split into folders
    // and key files.
    QStringList folderIds, keyIds;
    for (const QTreeWidgetItem* removed : tree::subtree(node))
        (tree::isKeyNode(removed) ? keyIds : folderIds) << tree::tagId(removed);
    if (!writeBack_->writable()) {
        // A tree that did not load whole is never written back, so the rows
        // of what is removed go one by one.
        store::deleteTreeNodes(userName(), folderIds, keyIds);
        // The view follows the per-row deletion, and listeners hear which key files went.
        tree::deleteNode(node);
        emit keyFilesRemoved(keyIds);
        return;
    }
    tree::deleteNode(node);
    emit keyFilesRemoved(keyIds);
    // Their credentials leave the store with the rows of the key files.
    writeBack_->forgetKeys(keyIds);
    // With writing on, the next pass stores the tree without the removed nodes.
    requestWriteBack();
}

void TreePanel::deleteFolder() {
    QTreeWidgetItem* node = selectedNode();
    if (!node) return;
    // The confirmation also fails when the session ended while the question was open.
    if (!confirmedInSession(QStringLiteral("This action will delete definitively the folder, its sub folders and key files. "
                                  "Are you sure ?")))
        return;
    removeNode(node);
}

void TreePanel::deleteKeyFile() {
    QTreeWidgetItem* node = selectedNode();
    if (!node) return;
    if (!confirmedInSession(QStringLiteral("This action will delete definitively the selected key file Are you sure ?")))
        return;
    removeNode(node);
}

void TreePanel::openSelectedKeyFile() {
    QTreeWidgetItem* node = selectedNode();
    // Only a key node opens; folders and an empty selection are ignored.
    if (!node || !tree::isKeyNode(node)) return;
    emit keyFileOpened(tree::tagId(node));
}

void TreePanel::addEntryToSelectedKeyFile() {
    // The key file is opened first, so `newEntryRequested` is emitted only after `keyFileOpened`
    // has been emitted for it.
    openSelectedKeyFile();
    emit newEntryRequested();
}

// ---- drag and drop, rename ------------------------------------------------

void TreePanel::dropOnto(const QPoint& point) {
    // The dragged node is the selection, since the view allows only one selected node.
    QTreeWidgetItem* dragged = selectedNode();
    if (!dragged) return;
    QTreeWidgetItem* target = nullptr;
    // `hitTest` gives the node under the point and which part of its row was hit.
    const CategoryTree::HitPart part = treecat_->hitTest(point, &target);
    // A drop on empty space or on a key file does nothing.
    if (!target || tree::isKeyNode(target)) return;
    // The name is checked in the dragged node's own table, under the target's id.
    if (store::nameExists(userName(), tree::tagId(target), tree::label(dragged), tableOf(dragged)))
        return refuse(tree::label(dragged) + QStringLiteral(" is already located at this place, please choose another place !"));
    // The indentation of a row counts as the row's folder, as its label does.
    using Part = CategoryTree::HitPart;
    // A drop anywhere else on the row is ignored.
    if (part != Part::Label && part != Part::Icon && part != Part::Indent) return;
    // The walk up from the target stops a folder from being dropped into itself or into one of its
    // descendants.
    for (QTreeWidgetItem* up = target; up; up = up->parent())
        if (up == dragged) return;
    // Dropping onto the current parent changes nothing.
    if (dragged->parent() == target) return;
    moveNode(dragged, target);
    // The target is expanded, so the moved node stays visible.
    target->setExpanded(true);
}

// Stored first, as one transaction for a folder and every folder below it,
// so that a failed move leaves the node where the store has it.
void TreePanel::moveNode(QTreeWidgetItem* node, QTreeWidgetItem* target) {
    const QString user = userName();
    const QString id = tree::tagId(node);
    const QString targetId = tree::tagId(target);
    if (tree::isKeyNode(node)) {
        store::moveKey(user, id, targetId);
    } else {
        std::vector<store::FolderDepth> depths;
        // Suppose the target has 2 ancestors: the moved folder is then stored at depth 3, its
        // subfolders at 4, and so on. Key files are left out of the depth list.
        for (const tree::NodeAtDepth& below : tree::subtreeWithDepths(node, nodeDepth(target) + 1))
            if (!tree::isKeyNode(below.node)) depths.push_back({tree::tagId(below.node), QString::number(below.depth)});
        store::moveFolderTree(user, id, targetId, depths);
    }
    // The node is detached from its parent, or from the top level, before being attached under the
    // target.
    QTreeWidgetItem* from = node->parent();
    if (from)
        from->removeChild(node);
    else
        treecat_->takeTopLevelItem(treecat_->indexOfTopLevelItem(node));
    target->addChild(node);
    // The moved node becomes current, so it stays the selection after the move.
    treecat_->setCurrentItem(node);
}

void TreePanel::checkRename(QTreeWidgetItem* node, QString& text) {
    const QString user = userName();
    // `text` is both input and output: the view keeps whatever text holds when this returns.
    if (store::nameExists(user, tree::parentTagId(node), text, tableOf(node))) {
        refuse(text + QStringLiteral(" is already chosen at this place, please choose another name !"));
        // On a clash, the text is reset to the old label, so the edit is undone in the view.
        text = tree::label(node);
        return;
    }
    // The row is renamed in the table of its kind; a folder keeps its current colour in the
    // update.
    if (tree::isKeyNode(node))
        store::renameKey(user, tree::tagId(node), text);
    else
        store::updateFolder(user, tree::tagId(node), text, QString::number(tree::imageIndex(node)));
}
