/*
 * Builds the credential list's pieces around one table model and view, wires them together, and is
 * the one object the window talks to. The model `rows_` holds the rows, `list_` records what is
 * showing and which key file is open, `search_` drives the search field, and the command objects
 * act on `list_` and report stored changes through `changes_`. area() creates `stack_`; until it
 * has run, showList() and showPlaceholder() only update the heading, which then shows nothing. The
 * heading follows every row insert, removal or reset and every change in what is showing.
 */
#include "credentials/CredentialPanel.h"

#include "credentials/CopyCommands.h"
#include "credentials/CredentialChanges.h"
#include "credentials/CredentialCommands.h"
#include "credentials/CredentialList.h"
#include "credentials/CredentialListMenu.h"
#include "credentials/CredentialTableModel.h"
#include "credentials/CredentialTableView.h"
#include "credentials/EntryCommands.h"
#include "credentials/ExchangeCommands.h"
#include "credentials/ListHeading.h"
#include "store/BulkOps.h"
#include "store/Session.h"
#include "ui/BusyIndicator.h"
#include "ui/Guard.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace credentials;

// Each piece takes earlier ones by reference, so this order, which is also the header's
// declaration order, must stay as it is. `view_` and `heading_` get no parent here; area() puts
// them into a layout.
CredentialPanel::CredentialPanel(QWidget* window)
    : QObject(window),
      window_(window),
      rows_(new CredentialTableModel(this)),
      view_(new CredentialTableView(rows_)),
      list_(new CredentialList(rows_, view_, this)),
      search_(new AccountSearch(*list_, window)),
      changes_(new CredentialChanges(search_->index(), this)),
      copy_(new CopyCommands(*list_, this)),
      credentials_(new CredentialCommands(*list_, *changes_, window)),
      entries_(new EntryCommands(*list_, *changes_, window)),
      exchange_(new ExchangeCommands(*list_, *changes_, window)),
      menu_(new CredentialListMenu(*list_, {*copy_, *credentials_, *entries_, *exchange_}, window)),
      heading_(new ListHeading) {
    // Runs only once every member above exists, since the connections reach all of them.
    connectParts();
}

CredentialPanel::~CredentialPanel() = default;

void CredentialPanel::connectParts() {
    connect(copy_, &CopyCommands::copied, this, &CredentialPanel::copyAnnounced);
    connect(changes_, &CredentialChanges::changed, this, &CredentialPanel::credentialsChanged);
    connect(menu_, &CredentialListMenu::passwordManagerImportRequested, this,
            &CredentialPanel::passwordManagerImportRequested);
    // Entry and exchange commands can make shown search results stale, so the search runs again.
    connect(entries_, &EntryCommands::resultsOutdated, search_, &AccountSearch::refresh);
    connect(exchange_, &ExchangeCommands::resultsOutdated, search_, &AccountSearch::refresh);
    connect(search_, &AccountSearch::resultsShown, this, &CredentialPanel::showList);
    // Clearing the search lists the open key file again, or brings back the placeholder.
    connect(search_, &AccountSearch::searchCleared, this, [this] { ui::guarded([this] { relistAfterSearch(); }); });
    connect(search_, &AccountSearch::resultsEntered, this, &CredentialPanel::enterResults);
    // Escape in the list leaves search results; leaveResultsByEscape ignores it otherwise.
    connect(view_, &CredentialTableView::escapePressed, this, &CredentialPanel::leaveResultsByEscape);
    connect(list_, &CredentialList::showingChanged, this, &CredentialPanel::updateHeading);
    // The heading shows row counts, so every insert, removal and reset updates it; edits in place
    // do not change the count.
    for (auto rowsChanged : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows_, rowsChanged, this, &CredentialPanel::updateHeading);
    connect(rows_, &QAbstractItemModel::modelReset, this, &CredentialPanel::updateHeading);
}

// ---- the window's side -----------------------------------------------------------

QWidget* CredentialPanel::area(QWidget* placeholder) {
    // The column is returned without a parent; the window places it.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(search_->field());
    layout->addWidget(heading_);
    // The placeholder is page 0 and the list page 1; showPlaceholder() relies on that index.
    stack_ = new QStackedLayout;
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(placeholder);
    stack_->addWidget(view_);
    // Stretch 1 gives the list all the spare height below the field and the heading.
    layout->addLayout(stack_, 1);
    return column;
}

void CredentialPanel::showList() {
    if (stack_) stack_->setCurrentWidget(view_);
    updateHeading();
}

void CredentialPanel::showPlaceholder() {
    if (stack_) stack_->setCurrentIndex(0);
    updateHeading();
}

void CredentialPanel::orderTabStops(QWidget* before, QWidget* after) {
    QWidget::setTabOrder(before, search_->field());
    QWidget::setTabOrder(search_->field(), view_);
    QWidget::setTabOrder(view_, after);
}

// One width per column the model has now: four, or five while the key file column shows.
QList<int> CredentialPanel::columnWidths() const {
    QList<int> widths;
    for (int column = 0; column < rows_->columnCount(); ++column) widths << view_->columnWidth(column);
    return widths;
}

void CredentialPanel::setColumnWidths(const QList<int>& widths) {
    // Extra widths are ignored and missing ones leave their columns as they are: five saved widths
    // over four columns set only the first four.
    const int columns = int(std::min<qsizetype>(widths.size(), rows_->columnCount()));
    for (int column = 0; column < columns; ++column) view_->setColumnWidth(column, widths[column]);
}

void CredentialPanel::setDialogs(CredentialDialog* add, DescriptionEditor* editDescription,
                                 DescriptionViewer* showDescription) {
    entries_->setDialog(add);
    credentials_->setDescriptionWindows(editDescription, showDescription);
}

void CredentialPanel::setImportBackup(ImportBackup takeBackup) {
    exchange_->setImportBackup(std::move(takeBackup));
}

void CredentialPanel::setKeyFilePaths(std::function<QHash<QString, QString>()> paths) {
    search_->setKeyFilePaths(std::move(paths));
}

// A tree change comes as many small ones, and the last may come while the
// window is taken down: the heading reads the tree afterwards, once.
void CredentialPanel::keyFilesChanged() {
    // Several calls before control returns to the event loop make one timer: three calls in a row,
    // one heading update.
    search_->keyFilesChanged();
    if (headingQueued_) return;
    headingQueued_ = true;
    // With `this` as context, the timer is dropped if the panel goes first.
    QTimer::singleShot(0, this, [this] {
        headingQueued_ = false;
        ui::guarded([this] { updateHeading(); });
    });
}

void CredentialPanel::forgetKeyFiles(const QStringList& keyIds) { search_->forgetKeyFiles(keyIds); }

// ---- the open key file -----------------------------------------------------------

void CredentialPanel::setCurrentKeyId(const QString& keyId) { list_->setOpenKeyId(keyId); }

QString CredentialPanel::currentKeyId() const { return list_->openKeyId(); }

void CredentialPanel::listKeyFile(const QString& keyId) {
    // Leaving results and clearing the rows first keeps old rows off the screen during the read;
    // the reset also updates the heading.
    search_->leaveResults();
    rows_->clear();
    list_->setKeyFileListed(true);
    // Taken before the long read, so a session ended during it can be told apart below.
    const quint64 generation = store::Session::instance().generation();
    // The indicator lasts for the whole read and steps once per credential.
    ui::BusyIndicator busy(QStringLiteral("Opening the key file..."), window_);
    // Each row goes straight into the list's own shape: a large key file is
    // never held twice.
    std::vector<CredentialRow> rows;
    store::forEachCredential(store::Session::instance().userName(), keyId, [&](store::Credential&& entry) {
        rows.push_back(keyFileRow(std::move(entry)));
        busy.step();
    });
    // The session ended during the wait: its rows stay off the screen.
    if (store::Session::instance().generation() != generation) return;
    // replaceRows gives each row the seven-asterisk mask while passwords are hidden.
    rows_->replaceRows(std::move(rows));
}

QString CredentialPanel::listedKeyId() const { return list_->keyFileListed() ? list_->openKeyId() : QString(); }

void CredentialPanel::reloadFromStore() {
    search_->reloadFromStore();
    // Only a key file on screen is read again; shown results are left to the search.
    if (!list_->showingResults() && list_->keyFileListed()) listKeyFile(list_->openKeyId());
}

void CredentialPanel::endSession() {
    // Rows go before the open key file is reset, so no row outlives its session.
    rows_->clear();
    list_->setOpenKeyId({});
    list_->setKeyFileListed(false);
    search_->endSession();
}

// ---- search ----------------------------------------------------------------------

void CredentialPanel::showFavourites() { search_->showFavourites(); }

void CredentialPanel::clearSearch() { search_->clearSearch(); }

void CredentialPanel::addNewEntry() { entries_->addNewEntry(); }

void CredentialPanel::editEntry() { entries_->editEntry(); }

bool CredentialPanel::selectCredential(const QString& dataId) {
    // -1 when the credential is not among the listed rows.
    const int row = list_->rowWithId(dataId);
    if (row < 0) return false;
    view_->selectOnly(row);
    view_->setFocus(Qt::OtherFocusReason);
    return true;
}

void CredentialPanel::relistAfterSearch() {
    if (list_->keyFileListed()) {
        listKeyFile(list_->openKeyId());
        showList();
    } else {
        showPlaceholder();
    }
}

// From the search field to the first row, selected, as a person reading
// the results expects.
void CredentialPanel::enterResults() {
    // Nothing while the placeholder is up, or when there is no first row to select.
    if (stack_ && stack_->currentWidget() != view_) return;
    if (rows_->size() == 0) return;
    view_->setFocus(Qt::OtherFocusReason);
    view_->selectOnly(0);
}

void CredentialPanel::leaveResultsByEscape() {
    if (!list_->showingResults()) return;
    search_->clearSearch();
    // When clearing the search leaves the placeholder up, focus moves to the search field so it
    // does not stay on a hidden list.
    if (!view_->isVisible()) search_->field()->setFocus(Qt::OtherFocusReason);
}

void CredentialPanel::updateHeading() {
    // `heading_` and `stack_` may already be gone with the area; the heading then has nothing to
    // show.
    if (!heading_) return;
    if (!stack_ || stack_->currentWidget() != view_) {
        heading_->showNothing();
        return;
    }
    switch (list_->showing()) {
    case CredentialList::Showing::KeyFile: heading_->showKeyFile(search_->pathOf(list_->openKeyId())); break;
    case CredentialList::Showing::SearchResults: heading_->showSearch(search_->text(), rows_->size()); break;
    case CredentialList::Showing::Favourites: heading_->showFavourites(rows_->size()); break;
    }
}
