// Searching every key file of the account, and the favourites of all of
// them: results take the place of the open key file's rows in the same
// list, with the key file's path as one more column, and the list menu's
// commands work on them as on any row.

#include "credentials/CredentialPanel.h"

#include "credentials/CredentialListView.h"
#include "credentials/CredentialSearch.h"
#include "store/AccountCredentials.h"
#include "store/Session.h"
#include "ui/Guard.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

using namespace credentials;

namespace {

// Escape in the search field clears it and lists the open key file again.
class EscapeInField : public QObject {
public:
    EscapeInField(QObject* parent, std::function<void()> onEscape) : QObject(parent), onEscape_(std::move(onEscape)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only Escape is taken; every other key and event goes on to the field as usual.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            onEscape_();
            // Returning true consumes the key, so the field does not handle it as well.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onEscape_;
};

}  // namespace

void CredentialPanel::buildSearch() {
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("edtsearch"));
    search_->setAccessibleName(QStringLiteral("Search"));
    search_->setPlaceholderText(QStringLiteral("Search user names, addresses and descriptions (Ctrl+F)"));
    search_->setClearButtonEnabled(true);
    // The height of the dialogs' one-line edits: the list keeps a fixed
    // place below it.
    search_->setFixedHeight(22);
    // The filter is a child of the field and is destroyed with it; both handlers run through
    // ui::guarded.
    search_->installEventFilter(new EscapeInField(search_, [this] { ui::guarded([this] { clearSearch(); }); }));
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { ui::guarded([&] { search(text); }); });
}

CredentialSearch& CredentialPanel::searchIndex() {
    // The index is built on first use and read again from the store whenever the session's
    // generation differs from the one it was loaded at.
    const quint64 generation = store::Session::instance().generation();
    if (!index_) index_ = std::make_unique<CredentialSearch>();
    if (!index_->loaded() || indexGeneration_ != generation) {
        index_->load(store::readAccountCredentials(store::Session::instance().userName()));
        indexGeneration_ = generation;
    }
    return *index_;
}

void CredentialPanel::search(const QString& text) {
    // An emptied field, by typing or by its clear button, leaves the results.
    if (text.isEmpty()) {
        clearSearch();
        return;
    }
    // With no open session nothing is searched, and the field keeps its text.
    if (!store::Session::instance().isOpen()) return;
    view_ = View::Search;
    refreshResults();
}

void CredentialPanel::showFavourites() {
    if (!store::Session::instance().isOpen()) return;
    {
        // Blocked, so clearing the field does not fire textChanged, whose empty text would call
        // clearSearch and leave the favourites view.
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    view_ = View::Favourites;
    refreshResults();
}

void CredentialPanel::refreshResults() {
    const CredentialSearch& index = searchIndex();
    const std::vector<const CredentialSearch::Entry*> found =
        view_ == View::Favourites ? index.favourites() : index.matching(search_->text());
    // A result whose key file id has no path here is left out, so each shown row carries a key
    // file that the menu commands can target.
    const QHash<QString, QString> paths = keyFilePaths_ ? keyFilePaths_() : QHash<QString, QString>();
    const bool hidden = passwordsHidden();
    QList<QTreeWidgetItem*> rows;
    for (const CredentialSearch::Entry* entry : found) {
        const auto path = paths.constFind(entry->credential.keyId);
        if (path == paths.constEnd()) continue;
        const store::Credential& c = entry->credential.entry;
        QTreeWidgetItem* row =
            makeRow({c.user, c.password, c.url, c.description, c.id, c.fav == QLatin1String("1")}, hidden);
        setRowKeyFile(row, entry->credential.keyId, *path);
        rows << row;
    }
    // The old rows are cleared only once the new ones are made, then added in one call.
    lstpwd_->clear();
    lstpwd_->showKeyFileColumn(true);
    lstpwd_->addTopLevelItems(rows);
    emit listShown(true);
}

void CredentialPanel::clearSearch() {
    // With text still in the field, the clear fires textChanged and search passes back here, so
    // the rest runs once.
    if (!search_->text().isEmpty()) {
        search_->clear();  // comes back here with the field empty
        return;
    }
    // Already listing the key file: nothing to undo.
    if (view_ == View::KeyFile) return;
    leaveResults();
    // The key file's rows come back only if it was listed before and has not been forgotten since;
    // otherwise the list is reported as hidden.
    if (keyFileListed_) {
        listKeyFile(keyId_);
        emit listShown(true);
    } else {
        emit listShown(false);
    }
}

void CredentialPanel::leaveResults() {
    // Only result rows are cleared; in the key file view the open key file's rows stay.
    if (view_ != View::KeyFile) lstpwd_->clear();
    view_ = View::KeyFile;
    lstpwd_->showKeyFileColumn(false);
    // Blocked so clearing the field does not re-enter search and clearSearch.
    const QSignalBlocker quiet(search_);
    search_->clear();
}

void CredentialPanel::forgetKeyFiles(const QStringList& keyIds) {
    if (index_) index_->removeKeyFiles(keyIds);
    // Once its key file is forgotten, clearSearch no longer lists it again.
    if (keyIds.contains(keyId_)) keyFileListed_ = false;
    if (showingResults()) refreshResults();
}

void CredentialPanel::reloadFromStore() {
    // Wiped, not reloaded: the next searchIndex call finds it unloaded and reads the store then.
    if (index_) index_->wipe();
    if (showingResults())
        refreshResults();
    else if (keyFileListed_)
        listKeyFile(keyId_);
}

QString CredentialPanel::targetKeyId() const {
    if (!showingResults()) return keyId_;
    const QTreeWidgetItem* row = selectedRow();
    // In results the target is the selected row's key file; no selection gives an empty id.
    return row ? rowKeyId(row) : QString();
}

void CredentialPanel::setMenuItemsForResults() {
    // These commands need a key file, which results only give once a row is selected.
    const bool enabled = !showingResults() || selectedRow() != nullptr;
    for (QAction* item : {items_.addEntry, items_.importFile, items_.exportFile}) item->setEnabled(enabled);
}
