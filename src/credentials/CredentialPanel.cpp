#include "credentials/CredentialPanel.h"

#include "credentials/CredentialListView.h"
#include "credentials/CredentialSearch.h"
#include "credentials/SecretClipboard.h"
#include "credentials/TFrmAddPwd.h"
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
    poplst_ = new QMenu(lstpwd_);
    poplst_->setObjectName(QStringLiteral("poplst"));
    buildMenu();
    buildSearch();
    connect(poplst_, &QMenu::aboutToShow, this, [this] { ui::guarded([this] { poplstPopup(); }); });
    connect(lstpwd_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { poplst_->popup(lstpwd_->viewport()->mapToGlobal(pos)); });
    ui::connectGuarded(lstpwd_, &CredentialListView::listDoubleClicked, this, [this] { lstpwdDblClick(); });
}

CredentialPanel::~CredentialPanel() = default;

QTreeWidget* CredentialPanel::lstpwd() const { return lstpwd_; }

// ---- the list menu -----------------------------------------------------------

void CredentialPanel::buildMenu() {
    using P = CredentialPanel;
    Addnewentry1 = addItem(poplst_, "Addnewentry1", "Add new entry", ui::img::AddDisc, &P::Addnewentry1Click);
    N8 = addSeparator(poplst_, "N8");

    Copy1Menu = addSubmenu("Copy1", "Copy", ui::img::Copy, &Copy1);
    Username1 = addItem(Copy1Menu, "Username1", "Username", ui::img::BlueArrow, &P::Username1Click);
    Password1 = addItem(Copy1Menu, "Password1", "Password", ui::img::BlueArrow, &P::Password1Click);
    URL1 = addItem(Copy1Menu, "URL1", "Website URL", ui::img::BlueArrow, &P::URL1Click);
    N9 = addSeparator(Copy1Menu, "N9");
    Description1 = addItem(Copy1Menu, "Description1", "Description", ui::img::GreenArrow, &P::Description1Click);
    Showfulldescription1 = addItem(poplst_, "Showfulldescription1", "Show full description", ui::img::Note,
                                   &P::Showfulldescription1Click);
    N10 = addSeparator(poplst_, "N10");

    ViewablePassword1 = addItem(poplst_, "ViewablePassword1", "Hide password", -1, &P::ViewablePassword1Click);
    ViewablePassword1->setCheckable(true);
    ViewablePassword1->setChecked(true);
    N11 = addSeparator(poplst_, "N11");

    Flagasfavorite1 = addItem(poplst_, "Flagasfavorite1", "Set selected favorite(s)", ui::img::StarOrange,
                              &P::Flagasfavorite1Click);
    Unflagfavorite1 = addItem(poplst_, "Unflagfavorite1", "Unflag selected favorite(s)", ui::img::StarGrey,
                              &P::Unflagfavorite1Click);
    N13 = addSeparator(poplst_, "N13");

    Editselectedline1Menu = addSubmenu("Editselectedline1", "Edit selected line", ui::img::RenameField,
                                       &Editselectedline1);
    Username2 = addItem(Editselectedline1Menu, "Username2", "Username", ui::img::BlueArrow, &P::Username2Click);
    Password2 = addItem(Editselectedline1Menu, "Password2", "Password", ui::img::BlueArrow, &P::Password2Click);
    WebsiteURL1 = addItem(Editselectedline1Menu, "WebsiteURL1", "Website URL", ui::img::BlueArrow,
                          &P::WebsiteURL1Click);
    N14 = addSeparator(Editselectedline1Menu, "N14");
    Description2 = addItem(Editselectedline1Menu, "Description2", "Description", ui::img::GreenArrow,
                           &P::Description2Click);
    Deleteselectedlines1 = addItem(poplst_, "Deleteselectedlines1", "Delete selected line(s)", ui::img::Cross,
                                   &P::Deleteselectedlines1Click);
    N12 = addSeparator(poplst_, "N12");

    Importfromfilekfd1 = addItem(poplst_, "Importfromfilekfd1", "Import from file (*.kfd)", ui::img::Import,
                                 &P::Importfromfilekfd1Click);
    Exporttofilekfd1 = addItem(poplst_, "Exporttofilekfd1", "Export to file (*.kfd)", ui::img::Export,
                               &P::Exporttofilekfd1Click);

    bindShortcut(Password1, QKeySequence(Qt::CTRL | Qt::Key_C));
    bindShortcut(ViewablePassword1, QKeySequence(Qt::Key_F1));
    bindShortcut(Flagasfavorite1, QKeySequence(Qt::CTRL | Qt::Key_D));
    bindShortcut(Unflagfavorite1, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    bindShortcut(Deleteselectedlines1, QKeySequence(Qt::Key_Delete));

    N15 = addSeparator(poplst_, "N15");
    Editentry1 = addItem(poplst_, "Editentry1", "Edit entry", ui::img::RenameField, &P::Editentry1Click);
    Openaddress1 = addItem(poplst_, "Openaddress1", "Open address", ui::img::BlueArrow, &P::Openaddress1Click);
    bindShortcut(Editentry1, QKeySequence(Qt::CTRL | Qt::Key_E));
    bindShortcut(Openaddress1, QKeySequence(Qt::CTRL | Qt::Key_U));

    // Enter copies the password, as a double click does.
    copyOnEnter = new QAction(lstpwd_);
    copyOnEnter->setObjectName(QStringLiteral("copyOnEnter"));
    copyOnEnter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    copyOnEnter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui::connectGuarded(copyOnEnter, &QAction::triggered, this, [this] { lstpwdDblClick(); });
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

QAction* CredentialPanel::addSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

QMenu* CredentialPanel::addSubmenu(const char* name, const char* caption, int picture, QAction** item) {
    QMenu* submenu = poplst_->addMenu(ui::img16Icon(picture), QString::fromLatin1(caption));
    submenu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    *item = submenu->menuAction();
    (*item)->setObjectName(QString::fromLatin1(name));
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

void CredentialPanel::poplstPopup() {
    const QTreeWidgetItem* row = selectedRow();
    const bool selected = row != nullptr;
    const bool grey = selected && rowImage(row) == ui::img::StarGrey;
    Copy1->setVisible(selected);
    Flagasfavorite1->setVisible(selected && grey);
    Unflagfavorite1->setVisible(selected && !grey);
    Editselectedline1->setVisible(selected);
    Deleteselectedlines1->setVisible(selected);
    Showfulldescription1->setVisible(selected);
    Editentry1->setVisible(selected);
    Openaddress1->setVisible(selected);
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

bool CredentialPanel::passwordsHidden() const { return ViewablePassword1->isChecked(); }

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

void CredentialPanel::listPwdEntries(const QString& keyId) {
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

void CredentialPanel::ViewablePassword1Click() {
    const bool hidden = passwordsHidden();
    for (int i = 0; i < lstpwd_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lstpwd_->topLevelItem(i);
        setRowPasswordShown(row, hidden ? hiddenMask : rowPassword(row));
    }
}

void CredentialPanel::lstpwdDblClick() {
    const QTreeWidgetItem* row = selectedRow();
    if (!row) return;
    copySecret(rowPassword(row));
    emit balloonRequested(QStringLiteral("Password copy"),
                          QStringLiteral("Password successfully copied to the clipboard !"));
}

void CredentialPanel::Addnewentry1Click() {
    if (!addDialog_) return;
    const store::SessionTicket ticket;
    const QString keyId = targetKeyId();
    if (keyId.isEmpty()) return;
    addDialog_->startNew(window_, [this, ticket, keyId](const TFrmAddPwd::NewCredential& typed) {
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
    });
}
