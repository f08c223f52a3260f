/*
 * Builds one benchmark database per size in a temporary folder and keeps two snapshot files of it,
 * so benchmarks can put the database back between runs. The constructor calls build. build
 * registers the account, writes the tree and the N credentials through the store, and saves
 * base.db. It then adds the extra root folder with its key files and credentials, saves doomed.db,
 * and ends with base.db copied back. The store and the session are process-wide, so activate must
 * run before any store call; dataset() caches one Dataset per size and re-activates it on every
 * lookup.
 */
#include "BenchData.h"
#include "SampleCredentials.h"

#include "store/AnsiCodePage.h"
#include "store/BulkOps.h"
#include "store/Cipher.h"
#include "store/Database.h"
#include "store/DatabasePath.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/Session.h"

#include <QFile>
#include <map>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

constexpr int kFolderFanOut = 8;

// QFile::copy does not overwrite an existing file, so the target is removed first; a failed copy
// throws, so no benchmark runs on a stale database.
void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) throw std::runtime_error("cannot copy " + from.toStdString());
}

// A parent index is always below its child's, so a parent's depth is set before its child reads
// it: folder 9 has parent 1 at depth 1, so its depth is 2. Keys go to folder k % folders, or "-1"
// when there are no folders, and leave depth and colour empty.
std::vector<store::TreeRow> treeOf(int folders, int keys) {
    std::vector<store::TreeRow> rows;
    std::vector<int> depth(size_t(folders), 0);
    for (int i = 0; i < folders; ++i) {
        const int parent = i == 0 ? -1 : (i - 1) / kFolderFanOut;
        depth[size_t(i)] = parent < 0 ? 0 : depth[size_t(parent)] + 1;
        rows.push_back({false, QString::number(i), QString::number(parent), QString::number(depth[size_t(i)]),
                        QString::number(i % 10), QStringLiteral("Folder %1").arg(i)});
    }
    for (int k = 0; k < keys; ++k)
        rows.push_back({true, QString::number(k), QString::number(folders > 0 ? k % folders : -1), {}, {},
                        QStringLiteral("Key file %1").arg(k)});
    return rows;
}

}  // namespace

Dataset::Dataset(int n) : n_(n) {
    if (!dir_.isValid()) throw std::runtime_error("cannot make a temporary folder");
    build();
}

QString Dataset::folder() const { return dir_.path() + u'/'; }
QString Dataset::databasePath() const { return folder() + QStringLiteral("kfd.db"); }
QString Dataset::scratchFile(const QString& name) const { return folder() + name; }

// Whichever dataset was activated last is the one every later store call works on.
void Dataset::activate() const {
    store::setDatabaseFolder(folder());
    store::Session::instance().setUserName(user);
    store::Session::instance().setKey(key);
}

void Dataset::restoreWithDoomedTree() const { copyFile(scratchFile(QStringLiteral("doomed.db")), databasePath()); }

void Dataset::restoreBase() const { copyFile(scratchFile(QStringLiteral("base.db")), databasePath()); }

// The key must be derived before activate, or the session would be given an empty key.
void Dataset::build() {
    key = store::sessionKey(user, password);
    activate();
    store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                         {store::accountId(user), store::passwordHash(password)});

    // For n = 101: 50 folders and 51 key files.
    const int folders = n_ / 2;
    tree = treeOf(folders, n_ - folders);
    store::rewriteTree(user, tree);

    for (int i = 0; i < n_; ++i) {
        credentials.push_back(sampleCredential(i));
        const store::Credential& c = credentials.back();
        records.push_back({c.user, c.password, c.url, c.description});
        dataIds << c.id;
    }
    store::insertEntries(user, listedKeyId, credentials);
    exchangeBytes = store::narrow(store::exchangeFileText(records));
    // The snapshot is taken before the doomed rows exist, so restoreBase gives the database
    // without them.
    copyFile(databasePath(), scratchFile(QStringLiteral("base.db")));

    // The doomed folder tree: one root folder and N/10 key files of one
    // credential each, written in one transaction of our own.
    std::vector<store::TreeRow> withDoomed = tree;
    // Ids continue past the tree's own: for n = 100 the doomed folder is "50" and its key files
    // are "100".."109", so none collides.
    const QString doomedFolder = QString::number(folders);
    withDoomed.push_back({false, doomedFolder, QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("6"),
                          QStringLiteral("Old accounts")});
    for (int k = 0; k < n_ / 10; ++k) {
        const QString id = QString::number(n_ + k);
        withDoomed.push_back({true, id, doomedFolder, {}, {}, QStringLiteral("Old key file %1").arg(k)});
        doomedKeyIds << id;
    }
    store::rewriteTree(user, withDoomed);
    {
        // Credential ids n_ + k follow the N listed ones; each field is encrypted with the session
        // key in the data table's column order.
        store::Connection connection(databasePath());
        store::Transaction transaction(connection);
        store::Statement insert(connection, QStringLiteral("INSERT INTO data VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int k = 0; k < doomedKeyIds.size(); ++k) {
            const store::Credential c = sampleCredential(n_ + k);
            insert.run({c.id, doomedKeyIds[k], user, store::encryptWithKey(c.user, key),
                        store::encryptWithKey(c.password, key), store::encryptWithKey(c.url, key),
                        store::encryptWithKey(c.description, key), c.fav});
        }
        transaction.commit();
    }
    // Ends with base.db as the live database.
    copyFile(databasePath(), scratchFile(QStringLiteral("doomed.db")));
    copyFile(scratchFile(QStringLiteral("base.db")), databasePath());
}

// The map holds each Dataset through a unique_ptr, so references handed out stay valid for the
// whole run.
Dataset& dataset(int n) {
    static std::map<int, std::unique_ptr<Dataset>> made;
    auto& slot = made[n];
    if (!slot) slot = std::make_unique<Dataset>(n);
    slot->activate();
    return *slot;
}

}  // namespace bench
