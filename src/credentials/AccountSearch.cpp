/*
 * Drives the account-wide search and the favourites listing in the credential list. Typing in the
 * field calls search, which switches the list to results and calls refresh. refresh builds rows
 * from the search index, reloaded when the session's generation changes, and from the cached
 * key-file paths. It then replaces the model's rows and reselects the credentials that were
 * selected. clearSearch, leaveResults and endSession put the list back on the open key file, and
 * keyFilesChanged marks the paths stale and queues a single refresh.
 */
#include "credentials/AccountSearch.h"

#include "core/SearchRule.h"
#include "credentials/CredentialList.h"
#include "credentials/CredentialTableModel.h"
#include "credentials/CredentialTableView.h"
#include "store/Session.h"
#include "ui/Guard.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTimer>

using namespace credentials;

namespace {

// Escape in the search field clears it; Down and Enter go on to the results.
class SearchFieldKeys : public QObject {
public:
    SearchFieldKeys(QObject* parent, std::function<void()> onEscape, std::function<void()> onEnterResults)
        : QObject(parent), onEscape_(std::move(onEscape)), onEnterResults_(std::move(onEnterResults)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses are looked at, and every other key passes through to the field.
        // Returning true keeps Escape, Down and Enter from reaching the line edit.
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            onEscape_();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            onEnterResults_();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void()> onEscape_;
    std::function<void()> onEnterResults_;
};

CredentialRow resultRow(const store::KeyedCredential& found, const QString& path) {
    const store::Credential& c = found.entry;
    // Results always show the password plainly. They carry the key-file id and its tree path for
    // the extra column, and the favourite state comes from the credential.
    return {{c.user, c.password, c.url, c.description}, c.id, c.isFavourite(),
            PasswordShown::Plain, found.keyId, path};
}

}  // namespace

AccountSearch::AccountSearch(CredentialList& list, QWidget* window) : QObject(window), list_(list) {
    buildField();
    addFindKey(window);
}

AccountSearch::~AccountSearch() = default;

void AccountSearch::buildField() {
    field_ = new QLineEdit;
    field_->setObjectName(QStringLiteral("edtsearch"));
    field_->setAccessibleName(QStringLiteral("Search"));
    field_->setPlaceholderText(QStringLiteral("Search user names, addresses and descriptions (Ctrl+F)"));
    field_->setClearButtonEnabled(true);
    // The height of the dialogs' one-line edits: the list keeps a fixed
    // place below it.
    field_->setFixedHeight(22);
    // The filter is parented to the field and is deleted with it. Escape goes through clearSearch
    // inside ui::guarded.
    field_->installEventFilter(new SearchFieldKeys(
        field_, [this] { ui::guarded([this] { clearSearch(); }); }, [this] { emit resultsEntered(); }));
    // Every change of the text, each keystroke included, runs the search again.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { ui::guarded([&] { search(text); }); });
}

void AccountSearch::addFindKey(QWidget* window) {
    auto* find = new QAction(window);
    find->setObjectName(QStringLiteral("findAction"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, [this] {
        field_->setFocus(Qt::ShortcutFocusReason);
        field_->selectAll();
    });
    window->addAction(find);
}

QString AccountSearch::text() const { return field_->text(); }

void AccountSearch::keyFilesChanged() {
    pathsCurrent_ = false;
    // The paths are marked stale even when no results are shown, so the next search reads them
    // again. A refresh is queued only while results are listed and none is already pending.
    if (!list_.showingResults() || refreshQueued_) return;
    // A tree change comes as many small ones: the results follow once.
    refreshQueued_ = true;
    // The zero-delay timer runs once the current burst of changes is over. It checks again because
    // the results may have been left in the meantime.
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        if (list_.showingResults()) ui::guarded([this] { refresh(); });
    });
}

const QHash<QString, QString>& AccountSearch::paths() {
    if (!pathsCurrent_) {
        // With no path provider set, the map is empty, and resultRows then finds no result at all.
        pathsRead_ = paths_ ? paths_() : QHash<QString, QString>();
        pathsCurrent_ = true;
    }
    return pathsRead_;
}

QString AccountSearch::pathOf(const QString& keyId) { return paths().value(keyId); }

SearchIndex& AccountSearch::loadedIndex() {
    const quint64 generation = store::Session::instance().generation();
    // The index is read at its first use and again whenever the session's generation differs from
    // the one it was loaded at.
    if (!index_.loaded() || indexGeneration_ != generation) {
        index_.load(store::readAccountCredentials(store::Session::instance().userName()));
        indexGeneration_ = generation;
    }
    return index_;
}

void AccountSearch::search(const QString& text) {
    // An empty text leaves the results instead of listing everything.
    if (text.isEmpty()) {
        clearSearch();
        return;
    }
    if (!store::Session::instance().isOpen()) return;
    list_.setShowing(CredentialList::Showing::SearchResults);
    refresh();
}

void AccountSearch::showFavourites() {
    if (!store::Session::instance().isOpen()) return;
    {
        // Blocks textChanged so that emptying the field does not call search, and through it
        // clearSearch.
        const QSignalBlocker quiet(field_);
        field_->clear();
    }
    list_.setShowing(CredentialList::Showing::Favourites);
    refresh();
}

std::vector<CredentialRow> AccountSearch::resultRows() {
    const SearchIndex& index = loadedIndex();
    const QHash<QString, QString>& keyFilePaths = paths();
    const std::vector<const SearchIndex::Entry*> found =
        list_.showing() == CredentialList::Showing::Favourites ? index.favourites()
                                                               : index.matching(core::SearchRule(field_->text()));
    std::vector<CredentialRow> rows;
    rows.reserve(found.size());
    for (const SearchIndex::Entry* entry : found) {
        // Credentials whose key file has no path in the tree are skipped.
        const auto path = keyFilePaths.constFind(entry->credential.keyId);
        if (path != keyFilePaths.constEnd()) rows.push_back(resultRow(entry->credential, *path));
    }
    return rows;
}

void AccountSearch::refresh() {
    std::vector<CredentialRow> rows = resultRows();
    CredentialTableModel& model = list_.rows();
    CredentialTableView& view = list_.view();
    // Selected ids are gathered before the rows are replaced, because positions change with the
    // new rows.
    QSet<QString> selectedIds;
    for (int position : view.selectedPositions()) selectedIds.insert(model.row(position).dataId);
    model.setShowsKeyFileColumn(true);
    model.replaceRows(std::move(rows));
    if (!selectedIds.isEmpty()) {
        std::vector<int> stillListed;
        // Stops once every selected id has been found again. With two ids selected, the loop ends
        // at the second match.
        for (int position = 0; position < model.size() && int(stillListed.size()) < selectedIds.size(); ++position)
            if (selectedIds.contains(model.row(position).dataId)) stillListed.push_back(position);
        view.selectOnly(stillListed);
    }
    emit resultsShown();
}

void AccountSearch::clearSearch() {
    if (!field_->text().isEmpty()) {
        // The second call, made with the field empty, is the one that leaves the results and emits
        // searchCleared.
        field_->clear();  // comes back here with the field empty
        return;
    }
    if (!list_.showingResults()) return;
    leaveResults();
    emit searchCleared();
}

void AccountSearch::leaveResults() {
    if (list_.showingResults()) list_.rows().clear();
    list_.setShowing(CredentialList::Showing::KeyFile);
    list_.rows().setShowsKeyFileColumn(false);
    // Blocked so that emptying the field does not call back into search.
    const QSignalBlocker quiet(field_);
    field_->clear();
}

void AccountSearch::forgetKeyFiles(const QStringList& keyIds) {
    index_.removeKeyFiles(keyIds);
    // When the open key file is among those removed, its rows are marked as no longer listed.
    if (keyIds.contains(list_.openKeyId())) list_.setKeyFileListed(false);
    if (list_.showingResults()) refresh();
}

void AccountSearch::reloadFromStore() {
    index_.wipe();
    if (list_.showingResults()) refresh();
}

void AccountSearch::endSession() {
    leaveResults();
    index_.wipe();
    pathsCurrent_ = false;
}
