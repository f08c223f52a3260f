/*
 * Builds the list's context menu as a fixed run of items and separators, each item an action whose
 * trigger runs one command through ui::connectGuarded. Each shortcut is set on its menu item, for
 * display, and also on a twin action added to the list view. The twins keep the keys working even
 * while the menu decides to hide an item. Just before the menu opens, aboutToShow works out which
 * items appear and which are enabled, from the first selected row and whether results are listed.
 * The constructor builds every item before bindShortcuts names them, and before any signal is
 * connected.
 */
#include "credentials/CredentialListMenu.h"

#include "credentials/CopyCommands.h"
#include "credentials/CredentialCommands.h"
#include "credentials/CredentialList.h"
#include "credentials/CredentialTableModel.h"
#include "credentials/CredentialTableView.h"
#include "credentials/EntryCommands.h"
#include "credentials/ExchangeCommands.h"
#include "ui/Guard.h"
#include "ui/Icons.h"

#include <QAction>
#include <QMenu>

// The menu is a child of the list view, so it is deleted with the view, while this object is a
// child of the window.
CredentialListMenu::CredentialListMenu(CredentialList& list, const Commands& commands, QWidget* window)
    : QObject(window), list_(list), commands_(commands), menu_(new QMenu(&list.view())) {
    menu_->setObjectName(QStringLiteral("poplst"));
    buildMenu();
    bindListKeys(window);
    CredentialTableView* view = &list_.view();
    // Visibility is worked out again at every opening, so it follows whatever the selection is at
    // that moment.
    connect(menu_, &QMenu::aboutToShow, this, [this] { ui::guarded([this] { showItemsForSelection(); }); });
    // The view reports the click in viewport coordinates; mapping through the viewport gives the
    // screen position that popup expects.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { menu_->popup(view->viewport()->mapToGlobal(pos)); });
}

// The item starts checked, so this reports true until the person first toggles it.
bool CredentialListMenu::passwordsHidden() const { return items_.hidePasswords->isChecked(); }

void CredentialListMenu::buildMenu() {
    CredentialCommands& credentials = commands_.credentials;
    EntryCommands& entries = commands_.entries;
    ExchangeCommands& exchange = commands_.exchange;
    items_.addEntry = addItem(menu_, "Addnewentry1", "Add new entry", ui::img::AddDisc, [&entries] { entries.addNewEntry(); });
    addSeparator(menu_, "N8");

    buildCopySubmenu();
    items_.showDescription = addItem(menu_, "Showfulldescription1", "Show full description", ui::img::Note,
                                     [&credentials] { credentials.showFullDescription(); });
    addSeparator(menu_, "N10");

    // A checkable action toggles before triggered is emitted, so isChecked already gives the new
    // state here.
    items_.hidePasswords = addItem(menu_, "ViewablePassword1", "Hide password", -1, [this, &credentials] {
        credentials.hidePasswords(items_.hidePasswords->isChecked());
    });
    items_.hidePasswords->setCheckable(true);
    items_.hidePasswords->setChecked(true);
    addSeparator(menu_, "N11");

    items_.flagFavourite = addItem(menu_, "Flagasfavorite1", "Set selected favorite(s)", ui::img::StarOrange,
                                   [&credentials] { credentials.flagFavourites(); });
    items_.unflagFavourite = addItem(menu_, "Unflagfavorite1", "Unflag selected favorite(s)", ui::img::StarGrey,
                                     [&credentials] { credentials.unflagFavourites(); });
    addSeparator(menu_, "N13");

    buildEditSubmenu();
    items_.deleteRows = addItem(menu_, "Deleteselectedlines1", "Delete selected line(s)", ui::img::Cross,
                                [&credentials] { credentials.deleteSelectedRows(); });
    addSeparator(menu_, "N12");

    // This item runs no command object; it only emits the signal, and the window handles it.
    items_.importCsv = addItem(menu_, "Importfromanotherpasswordmanager1", "Import from another password manager…",
                               ui::img::Import, [this] { emit passwordManagerImportRequested(); });
    items_.importFile = addItem(menu_, "Importfromfilekfd1", "Import from file (*.kfd)", ui::img::Import,
                                [&exchange] { exchange.importFile(); });
    items_.exportFile = addItem(menu_, "Exporttofilekfd1", "Export to file (*.kfd)", ui::img::Export,
                                [&exchange] { exchange.exportFile(); });
    addSeparator(menu_, "N15");
    items_.editEntry = addItem(menu_, "Editentry1", "Edit entry", ui::img::RenameField, [&entries] { entries.editEntry(); });
    items_.openAddress = addItem(menu_, "Openaddress1", "Open address", ui::img::BlueArrow,
                                 [&entries] { entries.openAddress(); });
    // Must come last, because it reads items made by the calls above.
    bindShortcuts();
}

void CredentialListMenu::buildCopySubmenu() {
    CopyCommands& copy = commands_.copy;
    // addSubmenu always adds to the top menu_, so submenus cannot be nested inside other submenus.
    QMenu* submenu = addSubmenu("Copy1", "Copy", ui::img::Copy);
    items_.copySubmenu = submenu->menuAction();
    addItem(submenu, "Username1", "Username", ui::img::BlueArrow, [&copy] { copy.copyUser(); });
    QAction* copyPasswordItem =
        addItem(submenu, "Password1", "Password", ui::img::BlueArrow, [&copy] { copy.copyPassword(); });
    addItem(submenu, "URL1", "Website URL", ui::img::BlueArrow, [&copy] { copy.copyUrl(); });
    addSeparator(submenu, "N9");
    addItem(submenu, "Description1", "Description", ui::img::GreenArrow, [&copy] { copy.copyDescription(); });
    // Only the password item in this submenu gets a key, and Ctrl+C copies the password while the
    // list has the focus.
    bindShortcut(copyPasswordItem, QKeySequence(Qt::CTRL | Qt::Key_C));
}

void CredentialListMenu::buildEditSubmenu() {
    CredentialCommands& credentials = commands_.credentials;
    QMenu* submenu = addSubmenu("Editselectedline1", "Edit selected line", ui::img::RenameField);
    items_.editSubmenu = submenu->menuAction();
    addItem(submenu, "Username2", "Username", ui::img::BlueArrow, [&credentials] { credentials.editUser(); });
    addItem(submenu, "Password2", "Password", ui::img::BlueArrow, [&credentials] { credentials.editPassword(); });
    addItem(submenu, "WebsiteURL1", "Website URL", ui::img::BlueArrow, [&credentials] { credentials.editUrl(); });
    addSeparator(submenu, "N14");
    addItem(submenu, "Description2", "Description", ui::img::GreenArrow,
            [&credentials] { credentials.editDescription(); });
}

void CredentialListMenu::bindShortcuts() {
    bindShortcut(items_.hidePasswords, QKeySequence(Qt::Key_F1));
    bindShortcut(items_.flagFavourite, QKeySequence(Qt::CTRL | Qt::Key_D));
    bindShortcut(items_.unflagFavourite, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    bindShortcut(items_.deleteRows, QKeySequence(Qt::Key_Delete));
    bindShortcut(items_.editEntry, QKeySequence(Qt::CTRL | Qt::Key_E));
    bindShortcut(items_.openAddress, QKeySequence(Qt::CTRL | Qt::Key_U));
}

void CredentialListMenu::bindListKeys(QWidget* window) {
    CredentialTableView* view = &list_.view();
    CopyCommands& copy = commands_.copy;
    // Enter copies the password, as a double click does.
    auto* copyOnEnter = new QAction(view);
    copyOnEnter->setObjectName(QStringLiteral("copyOnEnter"));
    copyOnEnter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    copyOnEnter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The Return and Enter keys apply only while the view or one of its children has the focus, so
    // typing Enter in other fields of the window is not caught here.
    ui::connectGuarded(copyOnEnter, &QAction::triggered, this, [&copy] { copy.copyRowPassword(); });
    view->addAction(copyOnEnter);
    ui::connectGuarded(view, &CredentialTableView::listDoubleClicked, this, [&copy] { copy.copyRowPassword(); });

    // Ctrl+N wherever the focus is in the window, while a list is shown:
    // the menu item keeps its described look, without the keys.
    auto* newEntry = new QAction(window);
    newEntry->setObjectName(QStringLiteral("newEntryAction"));
    newEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newEntry->setShortcutContext(Qt::WindowShortcut);
    EntryCommands& entries = commands_.entries;
    ui::connectGuarded(newEntry, &QAction::triggered, this, [view, &entries] {
        // The shortcut stays live at window scope whether or not the view is visible, so the
        // visibility test must happen at trigger time.
        if (view->isVisible()) entries.addNewEntry();
    });
    window->addAction(newEntry);
}

// A picture of -1 means no icon, as the Hide password item uses. Captions are read as UTF-8, so a
// caption such as the one ending in an ellipsis keeps that character.
QAction* CredentialListMenu::addItem(QMenu* menu, const char* name, const char* caption, int picture,
                                     std::function<void()> run) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    if (picture >= 0) item->setIcon(ui::img16Icon(picture));
    ui::connectGuarded(item, &QAction::triggered, this, std::move(run));
    return item;
}

void CredentialListMenu::addSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

// The submenu's own item carries the name; the submenu is that name with
// "Menu" after it.
QMenu* CredentialListMenu::addSubmenu(const char* name, const char* caption, int picture) {
    // The caption is read as Latin-1 here, unlike addItem's captions.
    QMenu* submenu = menu_->addMenu(ui::img16Icon(picture), QString::fromLatin1(caption));
    submenu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    submenu->menuAction()->setObjectName(QString::fromLatin1(name));
    return submenu;
}

// Whether a menu item is shown is only decided when the menu opens, and a
// hidden action ignores its shortcut; so the list carries a twin of each
// shortcut that stays active while the list has the keyboard focus. The
// item keeps the keys for display.
void CredentialListMenu::bindShortcut(QAction* item, const QKeySequence& keys) {
    item->setShortcut(keys);
    // The twin belongs to the view and never appears in a menu, so the menu's show and hide
    // decisions never reach it.
    auto* twin = new QAction(&list_.view());
    // For example, "Deleteselectedlines1" gets a twin named "Deleteselectedlines1Shortcut".
    twin->setObjectName(item->objectName() + QStringLiteral("Shortcut"));
    twin->setShortcut(keys);
    twin->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Going through trigger rather than the command itself also toggles a checkable item, so F1
    // flips Hide password just as clicking it does.
    connect(twin, &QAction::triggered, item, &QAction::trigger);
    list_.view().addAction(twin);
}

void CredentialListMenu::showItemsForSelection() {
    const int row = list_.selectedRow();
    const bool selected = row >= 0;
    // Testing selected first keeps row(-1) from being read. Worked example: with row 2 selected
    // and not a favourite, grey is true, so only the flag item shows. With nothing selected,
    // neither of the two favourite items shows.
    const bool grey = selected && !list_.rows().row(row).favourite;
    for (QAction* item : {items_.copySubmenu, items_.editSubmenu, items_.deleteRows, items_.showDescription,
                          items_.editEntry, items_.openAddress})
        item->setVisible(selected);
    items_.flagFavourite->setVisible(selected && grey);
    items_.unflagFavourite->setVisible(selected && !grey);
    // In a result list these act on the selected row's key file.
    const bool enabled = !list_.showingResults() || selected;
    // In the key-file view these stay enabled with no selection; in a result list they need a
    // selected row, as targetKeyId does.
    for (QAction* item : {items_.addEntry, items_.importFile, items_.exportFile}) item->setEnabled(enabled);
}
