#include "SearchBenchmarks.h"

#include "Floors.h"
#include "Pairs.h"
#include "SampleCredentials.h"

#include "core/SearchRule.h"
#include "credentials/CredentialPanel.h"
#include "credentials/SearchIndex.h"
#include "store/AccountCredentials.h"
#include "store/BulkOps.h"
#include "store/Cipher.h"
#include "store/DatabasePath.h"
#include "store/Digest.h"
#include "store/Session.h"
#include "store/Schema.h"
#include "store/StoreOps.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringMatcher>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

namespace {

// N credentials spread evenly over N/10 key files, in a database of its own.
class SearchDataset {
public:
    explicit SearchDataset(int n) : n_(n) {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        activate();
        store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                             {store::accountId(user), store::passwordHash(QStringLiteral("pw"))});
        const int keyFiles = n / 10;
        for (int k = 0; k < keyFiles; ++k) {
            std::vector<store::Credential> entries;
            for (int i = k; i < n; i += keyFiles) entries.push_back(sampleCredential(i));
            store::insertEntries(user, QString::number(k), entries);
        }
    }

    void activate() const {
        store::setDatabaseFolder(dir_.path());
        store::Session::instance().setUserName(user);
        store::Session::instance().setKey(key);
    }
    QString databasePath() const { return dir_.path() + QStringLiteral("/kfd.db"); }

    const QString user = QStringLiteral("bench");
    const QString key = store::sessionKey(user, QStringLiteral("pw"));

private:
    int n_;
    QTemporaryDir dir_;
};

SearchDataset& searchDataset(int n) {
    static std::map<int, std::unique_ptr<SearchDataset>> made;
    auto& slot = made[n];
    if (!slot) slot = std::make_unique<SearchDataset>(n);
    slot->activate();
    return *slot;
}

// A text a person might have typed so far: "site4" finds about one row in
// nine, the worst of the prefixes for the list that follows.
const QString typed = QStringLiteral("SITE4");

// The floor of the first search: every row of the account read on one
// connection with one prepared statement, its four fields deciphered.
std::vector<store::KeyedCredential> rawReadAndDecipher(const SearchDataset& d) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(d.databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the database");
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT data_id, parent_id, username, password, url, description, fav FROM data "
                       "WHERE user_id = ? ORDER BY rowid",
                       -1, &query, nullptr);
    const QByteArray user = d.user.toUtf8();
    sqlite3_bind_text(query, 1, user.constData(), int(user.size()), SQLITE_STATIC);
    const auto text = [query](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, column)),
                                 sqlite3_column_bytes(query, column));
    };
    std::vector<store::KeyedCredential> rows;
    while (sqlite3_step(query) == SQLITE_ROW)
        rows.push_back({{text(0), store::decryptWithKey(text(2), d.key), store::decryptWithKey(text(3), d.key),
                         store::decryptWithKey(text(4), d.key), store::decryptWithKey(text(5), d.key), text(6)},
                        text(1)});
    sqlite3_finalize(query);
    sqlite3_close_v2(db);
    return rows;
}

// The floor of one keystroke: the same texts, already case-folded, scanned
// once for the folded needle.
std::vector<QString> foldedTexts(const std::vector<store::KeyedCredential>& rows) {
    std::vector<QString> texts;
    texts.reserve(rows.size());
    for (const store::KeyedCredential& r : rows)
        texts.push_back((r.entry.user + QChar(u'\u001F') + r.entry.url + QChar(u'\u001F') + r.entry.description)
                            .toCaseFolded());
    return texts;
}

// A matcher made once per keystroke skips along each text; a plain
// contains() compares at every position and is no longer the least work.
size_t rawFilter(const std::vector<QString>& texts, const QString& needle) {
    const QStringMatcher folded(needle.toCaseFolded());
    size_t found = 0;
    for (const QString& t : texts) found += folded.indexIn(t) >= 0 ? 1 : 0;
    return found;
}

size_t firstSearch(const SearchDataset& d) {
    credentials::SearchIndex index;
    index.load(store::readAccountCredentials(d.user));
    return index.matching(core::SearchRule(typed)).size();
}

// Where the tree would show the dataset's key files.
QHash<QString, QString> pathsOf(int n) {
    QHash<QString, QString> paths;
    for (int k = 0; k < n / 10; ++k) paths.insert(QString::number(k), QStringLiteral("Folder / Key file %1").arg(k));
    return paths;
}

// The search field and list of a credential panel, shown in a window of
// the main window's size.
class SearchHost {
public:
    explicit SearchHost(int n) : panel_(new CredentialPanel(&window_)) {
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(panel_->area(new QLabel));
        panel_->setKeyFilePaths([paths = pathsOf(n)] { return paths; });
        window_.resize(549, 371);
        window_.show();
        field_ = window_.findChild<QLineEdit*>(QStringLiteral("edtsearch"));
    }
    // One change of the field's text, and the list laid out and painted.
    void type(const QString& text) {
        field_->setText(text);
        QApplication::processEvents();
    }

private:
    QWidget window_;
    CredentialPanel* panel_;
    QLineEdit* field_ = nullptr;
};

// The floor of a keystroke with the view: the rows found, as copies, in the
// least model under a bare table view.
class BareResults {
public:
    explicit BareResults(std::vector<store::KeyedCredential> rows)
        : rows_(std::move(rows)), texts_(foldedTexts(rows_)), model_(QIcon()) {
        view_.setModel(&model_);
        view_.resize(363, 290);
        view_.show();
    }
    void type(const QString& text) {
        const QStringMatcher needle(text.toCaseFolded());
        std::vector<store::Credential> found;
        for (size_t i = 0; i < rows_.size(); ++i)
            if (needle.indexIn(texts_[i]) >= 0) found.push_back(rows_[i].entry);
        model_.setRows(std::move(found));
        QApplication::processEvents();
    }

private:
    std::vector<store::KeyedCredential> rows_;
    std::vector<QString> texts_;
    floor::BareCredentialModel model_;
    QTableView view_;
};

// Both sides find the same rows before anything is measured.
void checkSearchFloors(int n) {
    const SearchDataset& d = searchDataset(n);
    const auto raw = rawReadAndDecipher(d);
    if (int(raw.size()) != n) throw std::runtime_error("the search dataset lost rows");
    if (firstSearch(d) != rawFilter(foldedTexts(raw), typed))
        throw std::runtime_error("the search and its floor disagree");
}

}  // namespace

void registerSearchBenchmarks() {
    for (int n : sizes()) checkSearchFloors(n);

    registerPair(
        "search: first (read + decipher once)",
        [](benchmark::State& state, int n) {
            const SearchDataset& d = searchDataset(n);
            for (auto _ : state) benchmark::DoNotOptimize(firstSearch(d));
        },
        [](benchmark::State& state, int n) {
            const SearchDataset& d = searchDataset(n);
            for (auto _ : state) {
                const auto rows = rawReadAndDecipher(d);
                benchmark::DoNotOptimize(rawFilter(foldedTexts(rows), typed));
            }
        });

    registerPair(
        "search: one keystroke",
        [](benchmark::State& state, int n) {
            const SearchDataset& d = searchDataset(n);
            credentials::SearchIndex index;
            index.load(store::readAccountCredentials(d.user));
            for (auto _ : state) benchmark::DoNotOptimize(index.matching(core::SearchRule(typed)).size());
        },
        [](benchmark::State& state, int n) {
            const std::vector<QString> texts = foldedTexts(rawReadAndDecipher(searchDataset(n)));
            for (auto _ : state) benchmark::DoNotOptimize(rawFilter(texts, typed));
        });

    // The same keystroke as the person sees it: the rows found listed and
    // painted. The two texts differ in letter case only, so every turn finds
    // the same rows anew.
    registerPair(
        "search: one keystroke, view updated",
        [](benchmark::State& state, int n) {
            searchDataset(n);
            SearchHost host(n);
            host.type(typed);
            bool lower = false;
            for (auto _ : state) host.type((lower = !lower) ? typed.toLower() : typed);
        },
        [](benchmark::State& state, int n) {
            BareResults bare(rawReadAndDecipher(searchDataset(n)));
            bool lower = false;
            for (auto _ : state) bare.type((lower = !lower) ? typed.toLower() : typed);
        });
}

}  // namespace bench
