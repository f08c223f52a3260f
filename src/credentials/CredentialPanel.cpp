#include "credentials/CredentialPanel.h"

#include "credentials/CredentialListView.h"
#include "credentials/CredentialSearch.h"
#include "credentials/SecretClipboard.h"
#include "credentials/CredentialDialog.h"
#include "store/BulkOps.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "ui/BusyIndicator.h"
#include "ui/Guard.h"
#include "ui/Icons.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <algorithm>

using namespace credentials;

CredentialPanel::CredentialPanel(QWidget* window)
    : QObject(window), window_(window), lstpwd_(new CredentialListView) {
    menu_ = new QMenu(lstpwd_);
    menu_->setObjectName(QStringLiteral("poplst"));
    buildMenu();
    buildSearch();
    connect(menu_, &QMenu::aboutToShow, this, [this] { ui::guarded([this] { showItemsForSelection(); }); });
    connect(lstpwd_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { menu_->popup(lstpwd_->viewport()->mapToGlobal(pos)); });
    ui::connectGuarded(lstpwd_, &CredentialListView::listDoubleClicked, this, [this] { copySelectedPassword(); });
}

CredentialPanel::~CredentialPanel() = default;

QTreeWidget* CredentialPanel::lstpwd() const { return lstpwd_; }

// ---- the list menu -----------------------------------------------------------

void CredentialPanel::buildMenu() {
    using P = CredentialPanel;
    items_.addEntry = addItem(menu_, "Addnewentry1", "Add new entry", ui::img::AddDisc, &P::addNewEntry);
    addSeparator(menu_, "N8");

    buildCopySubmenu();
    items_.showDescription = addItem(menu_, "Showfulldescription1", "Show full description", ui::img::Note,
                                     &P::showFullDescription);
    addSeparator(menu_, "N10");

    items_.hidePasswords = addItem(menu_, "ViewablePassword1", "Hide password", -1, &P::applyPasswordMask);
    items_.hidePasswords->setCheckable(true);
    items_.hidePasswords->setChecked(true);
    addSeparator(menu_, "N11");

    items_.flagFavourite = addItem(menu_, "Flagasfavorite1", "Set selected favorite(s)", ui::img::StarOrange,
                                   &P::flagFavourites);
    items_.unflagFavourite = addItem(menu_, "Unflagfavorite1", "Unflag selected favorite(s)", ui::img::StarGrey,
                                     &P::unflagFavourites);
    addSeparator(menu_, "N13");

    buildEditSubmenu();
    items_.deleteRows = addItem(menu_, "Deleteselectedlines1", "Delete selected line(s)", ui::img::Cross,
                                &P::deleteSelectedRows);
    addSeparator(menu_, "N12");

    items_.importCsv = menu_->addAction(ui::img16Icon(ui::img::Import), QStringLiteral("Import from another password manager…"));
    items_.importCsv->setObjectName(QStringLiteral("Importfromanotherpasswordmanager1"));
    connect(items_.importCsv, &QAction::triggered, this, &CredentialPanel::passwordManagerImportRequested);
    items_.importFile = addItem(menu_, "Importfromfilekfd1", "Import from file (*.kfd)", ui::img::Import,
                                &P::importExchangeFile);
    items_.exportFile = addItem(menu_, "Exporttofilekfd1", "Export to file (*.kfd)", ui::img::Export,
                                &P::exportExchangeFile);
    addSeparator(menu_, "N15");
    items_.editEntry = addItem(menu_, "Editentry1", "Edit entry", ui::img::RenameField, &P::editEntry);
    items_.openAddress = addItem(menu_, "Openaddress1", "Open address", ui::img::BlueArrow, &P::openAddress);
    bindShortcuts();
}

void CredentialPanel::buildCopySubmenu() {
    using P = CredentialPanel;
    QMenu* copy = addSubmenu("Copy1", "Copy", ui::img::Copy);
    items_.copySubmenu = copy->menuAction();
    addItem(copy, "Username1", "Username", ui::img::BlueArrow, &P::copyUser);
    QAction* copyPasswordItem = addItem(copy, "Password1", "Password", ui::img::BlueArrow, &P::copyPassword);
    addItem(copy, "URL1", "Website URL", ui::img::BlueArrow, &P::copyUrl);
    addSeparator(copy, "N9");
    addItem(copy, "Description1", "Description", ui::img::GreenArrow, &P::copyDescription);
    bindShortcut(copyPasswordItem, QKeySequence(Qt::CTRL | Qt::Key_C));
}

void CredentialPanel::buildEditSubmenu() {
    using P = CredentialPanel;
    QMenu* edit = addSubmenu("Editselectedline1", "Edit selected line", ui::img::RenameField);
    items_.editSubmenu = edit->menuAction();
    addItem(edit, "Username2", "Username", ui::img::BlueArrow, &P::editUser);
    addItem(edit, "Password2", "Password", ui::img::BlueArrow, &P::editPassword);
    addItem(edit, "WebsiteURL1", "Website URL", ui::img::BlueArrow, &P::editUrl);
    addSeparator(edit, "N14");
    addItem(edit, "Description2", "Description", ui::img::GreenArrow, &P::editDescription);
}

void CredentialPanel::bindShortcuts() {
    bindShortcut(items_.hidePasswords, QKeySequence(Qt::Key_F1));
    bindShortcut(items_.flagFavourite, QKeySequence(Qt::CTRL | Qt::Key_D));
    bindShortcut(items_.unflagFavourite, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    bindShortcut(items_.deleteRows, QKeySequence(Qt::Key_Delete));
    bindShortcut(items_.editEntry, QKeySequence(Qt::CTRL | Qt::Key_E));
    bindShortcut(items_.openAddress, QKeySequence(Qt::CTRL | Qt::Key_U));

    // Enter copies the password, as a double click does.
    auto* copyOnEnter = new QAction(lstpwd_);
    copyOnEnter->setObjectName(QStringLiteral("copyOnEnter"));
    copyOnEnter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    copyOnEnter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui::connectGuarded(copyOnEnter, &QAction::triggered, this, [this] { copySelectedPassword(); });
    lstpwd_->addAction(copyOnEnter);
}

QAction* CredentialPanel::addItem(QMenu* menu, const char* name, const char* caption, int picture,
                                  void (CredentialPanel::*handler)()) {
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    if (picture >= 0) item->setIcon(ui::img16Icon(picture));
    ui::connectGuarded(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return item;
}

void CredentialPanel::addSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

// The submenu's own item carries the name; the submenu is that name with
// "Menu" after it.
QMenu* CredentialPanel::addSubmenu(const char* name, const char* caption, int picture) {
    QMenu* submenu = menu_->addMenu(ui::img16Icon(picture), QString::fromLatin1(caption));
    submenu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    submenu->menuAction()->setObjectName(QString::fromLatin1(name));
    return submenu;
}

// Whether a menu item is shown is only decided when the menu opens, and a
// hidden action ignores its shortcut; so the list carries a twin of each
// shortcut that stays active while the list has the keyboard focus. The
// item keeps the keys for display.
void CredentialPanel::bindShortcut(QAction* item, const QKeySequence& keys) {
    item->setShortcut(keys);
    auto* twin = new QAction(lstpwd_);
    twin->setObjectName(item->objectName() + QStringLiteral("Shortcut"));
    twin->setShortcut(keys);
    twin->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(twin, &QAction::triggered, item, &QAction::trigger);
    lstpwd_->addAction(twin);
}

void CredentialPanel::showItemsForSelection() {
    const QTreeWidgetItem* row = selectedRow();
    const bool selected = row != nullptr;
    const bool grey = selected && rowImage(row) == ui::img::StarGrey;
    for (QAction* item : {items_.copySubmenu, items_.editSubmenu, items_.deleteRows, items_.showDescription,
                          items_.editEntry, items_.openAddress})
        item->setVisible(selected);
    items_.flagFavourite->setVisible(selected && grey);
    items_.unflagFavourite->setVisible(selected && !grey);
    setMenuItemsForResults();
}

// ---- rows ----------------------------------------------------------------------

QList<QTreeWidgetItem*> CredentialPanel::selectedRows() const {
    QList<int> positions;
    for (const QModelIndex& index : lstpwd_->selectionModel()->selectedRows()) positions << index.row();
    std::sort(positions.begin(), positions.end());
    QList<QTreeWidgetItem*> rows;
    rows.reserve(positions.size());
    for (int position : positions) rows << lstpwd_->topLevelItem(position);
    return rows;
}

QTreeWidgetItem* CredentialPanel::selectedRow() const {
    const QModelIndexList selected = lstpwd_->selectionModel()->selectedRows();
    if (selected.isEmpty()) return nullptr;
    const auto first = std::min_element(selected.begin(), selected.end(),
                                        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return lstpwd_->topLevelItem(first->row());
}

bool CredentialPanel::passwordsHidden() const { return items_.hidePasswords->isChecked(); }

void CredentialPanel::appendCredential(const RowFields& fields) {
    lstpwd_->addTopLevelItem(makeRow(fields, passwordsHidden()));
}

void CredentialPanel::clear() { lstpwd_->clear(); }

void CredentialPanel::endSession() {
    clear();
    keyId_.clear();
    keyFileListed_ = false;
    leaveResults();
    // The deciphered rows of the whole account leave memory with the session.
    if (index_) index_->wipe();
}

QTreeWidgetItem* CredentialPanel::rowWithId(const QString& dataId) const {
    for (int i = 0; i < lstpwd_->topLevelItemCount(); ++i)
        if (rowDataId(lstpwd_->topLevelItem(i)) == dataId) return lstpwd_->topLevelItem(i);
    return nullptr;
}

bool CredentialPanel::selectCredential(const QString& dataId) {
    QTreeWidgetItem* row = rowWithId(dataId);
    if (!row) return false;
    lstpwd_->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lstpwd_->scrollToItem(row);
    return true;
}

void CredentialPanel::listKeyFile(const QString& keyId) {
    leaveResults();
    clear();
    keyFileListed_ = true;
    const quint64 generation = store::Session::instance().generation();
    ui::BusyIndicator busy(QStringLiteral("Opening the key file..."), window_);
    const std::vector<store::Credential> entries =
        store::readCredentials(store::Session::instance().userName(), keyId, busy.stepper());
    const bool hidden = passwordsHidden();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(entries.size()));
    for (const store::Credential& entry : entries) {
        rows << makeRow({entry.user, entry.password, entry.url, entry.description, entry.id,
                         entry.fav == QLatin1String("1")},
                        hidden);
        busy.step();
    }
    if (store::Session::instance().generation() != generation) {
        // The session ended during the wait: its rows stay off the screen.
        qDeleteAll(rows);
        return;
    }
    // One insertion keeps a list of thousands of rows quick to fill.
    lstpwd_->addTopLevelItems(rows);
}

// ---- list handlers ---------------------------------------------------------------

void CredentialPanel::applyPasswordMask() {
    const bool hidden = passwordsHidden();
    for (int i = 0; i < lstpwd_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lstpwd_->topLevelItem(i);
        setRowPasswordShown(row, hidden ? hiddenMask : rowPassword(row));
    }
}

void CredentialPanel::copySelectedPassword() {
    const QTreeWidgetItem* row = selectedRow();
    if (!row) return;
    copySecret(rowPassword(row));
    emit balloonRequested(QStringLiteral("Password copy"),
                          QStringLiteral("Password successfully copied to the clipboard !"));
}

void CredentialPanel::addNewEntry() {
    if (!addDialog_) return;
    const store::SessionTicket ticket;
    const QString keyId = targetKeyId();
    if (keyId.isEmpty()) return;
    addDialog_->startNew(window_, [this, ticket, keyId](const CredentialDialog::NewCredential& typed) {
        // A dialog left open past the end of its session adds nothing.
        if (!ticket.valid()) return;
        const QString dataId =
            store::addEntry(ticket.userName(), keyId, {typed.user, typed.password, typed.url, typed.description});
        if (index_)
            index_->add(keyId, {dataId, typed.user, typed.password, typed.url, typed.description, QStringLiteral("0")});
        if (showingResults())
            refreshResults();
        else if (keyId == keyId_)
            appendCredential({typed.user, typed.password, typed.url, typed.description, dataId, false});
        emit credentialsChanged({dataId});
    });
}
