#pragma once

#include "credentials/CredentialRow.h"
#include "credentials/SearchIndex.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class CredentialList;

// Searching every key file of the account, and listing the favourites of
// all of them: results take the place of the open key file's rows in the
// same list, with the key file's path as one more column, and the list
// menu's commands work on them as on any row. Owns the search field
// `edtsearch` and the account's deciphered rows that it searches.
class AccountSearch : public QObject {
    Q_OBJECT
public:
    // `window` gets Ctrl+F, which puts the caret in the field.
    AccountSearch(CredentialList& list, QWidget* window);
    ~AccountSearch() override;

    QLineEdit* field() const { return field_; }
    credentials::SearchIndex& index() { return index_; }

    // Where the tree shows each key file, by key-file id: "Mail / Work /
    // Google". A credential whose key file is not in the tree is never a
    // result.
    void setKeyFilePaths(std::function<QHash<QString, QString>()> paths) { paths_ = std::move(paths); }
    // The tree changed: the paths are read again when next needed.
    void keyFilesChanged();
    QString pathOf(const QString& keyId);

    // Lists the credentials `text` finds; an empty text goes back to the
    // open key file.
    void search(const QString& text);
    QString text() const;
    void showFavourites();
    // Empties the field and goes back to the open key file.
    void clearSearch();
    // Lists the results again, the selection staying on the same credentials.
    void refresh();
    // The list shows the open key file's rows from now on.
    void leaveResults();
    // Key files removed from the tree take their credentials with them.
    void forgetKeyFiles(const QStringList& keyIds);
    // The store gained rows behind the search's back: the account is read
    // again at the next search, and results shown now are listed anew.
    void reloadFromStore();
    // The account's rows leave memory with the session.
    void endSession();

signals:
    // Results are listed: the list is to be shown.
    void resultsShown();
    // The results gave way to the open key file, to be listed again (or to
    // nothing when none was open).
    void searchCleared();
    // Down or Enter in the field: the person moves on to the results.
    void resultsEntered();

private:
    void buildField();
    void addFindKey(QWidget* window);
    // Loaded at the first search of a session.
    credentials::SearchIndex& loadedIndex();
    const QHash<QString, QString>& paths();
    std::vector<credentials::CredentialRow> resultRows();

    CredentialList& list_;
    QLineEdit* field_ = nullptr;
    credentials::SearchIndex index_;
    quint64 indexGeneration_ = 0;
    std::function<QHash<QString, QString>()> paths_;
    QHash<QString, QString> pathsRead_;
    bool pathsCurrent_ = false;
    bool refreshQueued_ = false;
};
