/*
 * Registers each store-level operation as a benchmark pair beside its floor, with both sides run
 * against the shared dataset for size n, and checks that the two sides give the same results. Tree
 * plans are also timed on synthetic chain and fan folder rows, cached per size and read from no
 * database. Benchmarks that change the stored data put it back outside the clock: imported rows
 * are deleted, the password is changed back, and the doomed tree is restored. checkStoreFloors
 * compares reads, written-back rows, exchange file bytes, imports and the next free id, and throws
 * on the first difference.
 */
#include "StoreBenchmarks.h"

#include "BenchData.h"
#include "Floors.h"
#include "Pairs.h"

#include "store/BulkOps.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/ExchangeFile.h"
#include "store/PasswordRekey.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "core/TreePlan.h"

#include <QFile>
#include <map>

namespace bench {

namespace {

// Keeps the records' order and moves user, password, url and description across; the first and
// last members of each Credential are left value-initialised.
std::vector<store::Credential> asCredentials(const std::vector<store::ExchangeRecord>& records) {
    std::vector<store::Credential> entries;
    entries.reserve(records.size());
    for (const store::ExchangeRecord& r : records) entries.push_back({{}, r.user, r.password, r.url, r.description, {}});
    return entries;
}

// Throws std::runtime_error when the file cannot be opened; an empty file gives an empty array.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// Measures `work` once per iteration, with `reset` run outside the clock
// before each one.
template <typename Work, typename Reset>
void measureWithReset(benchmark::State& state, Work work, Reset reset) {
    for (auto _ : state) {
        // The reset runs before every iteration, the first included, so each timed run starts from
        // the reset state; the state after the last run is left as it is.
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        work();
    }
}

void removeImported(const Dataset& d) {
    // Deletes every data row whose parent_id is the import key id, so the next import starts from
    // an empty key file.
    store::execStatement(QStringLiteral("DELETE FROM data WHERE parent_id = ?"), {d.importKeyId});
}

void signInPair() {
    registerPair(
        "sign-in (check + session key)",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            for (auto _ : state) {
                // One iteration times both the credential check and the session key derivation;
                // DoNotOptimize keeps either result from being dropped as unused.
                bool ok = store::checkCredentials(store::accountId(d.user), store::passwordHash(d.password));
                QString key = store::sessionKey(d.user, d.password);
                benchmark::DoNotOptimize(ok);
                benchmark::DoNotOptimize(key);
            }
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            for (auto _ : state) benchmark::DoNotOptimize(floor::signIn(d));
        },
        [](int) { return 1.0; });
}

void treeReadPair() {
    registerPair(
        "tree load: store part",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            for (auto _ : state) {
                // The timed body covers both reads as well as the plan built from them.
                auto plan = core::planTree(store::readFolders(d.user), store::readKeys(d.user));
                benchmark::DoNotOptimize(plan.data());
            }
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            for (auto _ : state) benchmark::DoNotOptimize(floor::planTree(floor::readTree(d)).data());
        });
}

// Folder rows as the store reads them (by depth, then stored order), named
// by their index.
store::StoredFolder folderRow(int id, int parent, int depth) {
    // Each number becomes a decimal string and the name is "f" plus the id; for example,
    // folderRow(3, 2, 3) gives "3", "2", "3", "0", "f3".
    return {QString::number(id), QString::number(parent), QString::number(depth), QStringLiteral("0"),
            QStringLiteral("f%1").arg(id)};
}

// N folders, each under the one before it.
const floor::TreeRows& chainOf(int n) {
    // Rows are built once per n and reused, and the returned reference stays valid because
    // std::map never moves its nodes. For n = 3 the rows are (0, -1, 0), (1, 0, 1) and (2, 1, 2).
    // Keys are left empty.
    static std::map<int, floor::TreeRows> made;
    floor::TreeRows& rows = made[n];
    if (rows.folders.empty())
        for (int i = 0; i < n; ++i) rows.folders.push_back(folderRow(i, i - 1, i));
    return rows;
}

// N folders, one at the root holding all the others.
const floor::TreeRows& fanOf(int n) {
    // For n = 3 the rows are (0, -1, 0), (1, 0, 1) and (2, 0, 1), so every folder after the first
    // sits at depth 1 under folder 0.
    static std::map<int, floor::TreeRows> made;
    floor::TreeRows& rows = made[n];
    if (rows.folders.empty())
        for (int i = 0; i < n; ++i) rows.folders.push_back(folderRow(i, i == 0 ? -1 : 0, i == 0 ? 0 : 1));
    return rows;
}

// The rows are fetched once, before the loop, so only the planning is timed on each side.
void treePlanPair(const std::string& op, const floor::TreeRows& (*rowsOf)(int)) {
    registerPair(
        op,
        [rowsOf](benchmark::State& state, int n) {
            const floor::TreeRows& rows = rowsOf(n);
            for (auto _ : state) benchmark::DoNotOptimize(core::planTree(rows.folders, rows.keys).data());
        },
        [rowsOf](benchmark::State& state, int n) {
            const floor::TreeRows& rows = rowsOf(n);
            for (auto _ : state) benchmark::DoNotOptimize(floor::planTree(rows).data());
        });
}

// Matching sizes are checked first, then each planned entry's parent is compared with the floor's
// parent at the same index; the loop stops at the first mismatch.
void checkPlanFloor(const floor::TreeRows& rows) {
    const auto plan = core::planTree(rows.folders, rows.keys);
    const std::vector<int> parents = floor::planTree(rows);
    bool same = plan.size() == parents.size();
    for (std::size_t i = 0; same && i < plan.size(); ++i) same = plan[i].parent == parents[i];
    if (!same) throw std::runtime_error("floor differs: tree plan");
}

// Changes the password there and back again, so that the dataset ends as
// it began; only the first change of each pair is timed.
template <typename Change>
void changePasswordTwice(benchmark::State& state, const Dataset& d, Change change) {
    const QString otherPassword = QStringLiteral("another password");
    // The other key is derived once, before the loop, so key derivation never enters the timing.
    const QString otherKey = store::sessionKey(d.user, otherPassword);
    for (auto _ : state) {
        change(d.key, otherPassword, otherKey);
        state.PauseTiming();
        change(otherKey, d.password, d.key);
        state.ResumeTiming();
    }
}

void rekeyPair() {
    registerPair(
        "password change (pauses 0)",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            // The store side ignores the new key passed as the third argument, and one progress
            // object serves every call.
            store::RekeyProgress silent;
            changePasswordTwice(state, d, [&](const QString& oldKey, const QString& password, const QString&) {
                store::rekeyAccount(d.user, oldKey, password, silent);
            });
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            changePasswordTwice(state, d, [&](const QString& oldKey, const QString& password, const QString& key) {
                floor::rekey(d, oldKey, password, key);
            });
        },
        [](int n) { return 2.0 * n; });
}

void credentialReadPair() {
    registerPair(
        "credential list: store part",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            for (auto _ : state) {
                auto rows = store::readCredentials(d.user, d.listedKeyId);
                benchmark::DoNotOptimize(rows.data());
            }
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            for (auto _ : state) {
                auto rows = floor::readCredentials(d, d.listedKeyId);
                benchmark::DoNotOptimize(rows.data());
            }
        });
}

void writeBackPair() {
    registerPair(
        "tree write-back",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            // d.tree is never changed, so every iteration writes back the same tree.
            for (auto _ : state) store::rewriteTree(d.user, d.tree);
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            for (auto _ : state) floor::rewriteTree(d, d.tree, {});
        });
}

void exportPair() {
    registerPair(
        "export exchange file",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            // Each side has its own scratch file, which is written over on every iteration.
            const QString path = d.scratchFile(QStringLiteral("export.kfd"));
            for (auto _ : state) store::writeExchangeFile(path, d.records);
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            const QString path = d.scratchFile(QStringLiteral("export-floor.kfd"));
            for (auto _ : state) floor::exportFile(path, d.records);
        });
}

void importPair() {
    registerPair(
        "import exchange file",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            measureWithReset(
                state,
                [&] {
                    // The timed work includes parsing the bytes and converting the records, as
                    // well as the insert.
                    const auto records = store::readExchangeFile(d.exchangeBytes);
                    store::insertEntries(d.user, d.importKeyId, asCredentials(records));
                },
                [&] { removeImported(d); });
            // The reset runs only before each iteration, so the rows of the last one are still
            // stored here and must be removed.
            removeImported(d);
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            measureWithReset(state, [&] { floor::importFile(d, d.exchangeBytes, d.importKeyId); },
                             [&] { removeImported(d); });
            removeImported(d);
        });
}

void nextFreeIdPair() {
    registerPair(
        "nextFreeId over N credential ids",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            // Scans the id column of the data table for the dataset's user.
            for (auto _ : state) benchmark::DoNotOptimize(store::nextFreeId(d.user, store::table::data, store::column::dataId));
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            for (auto _ : state) benchmark::DoNotOptimize(floor::nextFreeDataId(d));
        });
}

void deleteTreePair() {
    registerPair(
        "delete folder tree (N/10 keys)",
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            // Each timed run deletes the doomed keys' tree, and the reset puts it back before the
            // next run. restoreBase then brings the dataset back after the loop, because the last
            // run's deletion is not undone by any reset.
            measureWithReset(state, [&] { store::rewriteTree(d.user, d.tree, d.doomedKeyIds); },
                             [&] { d.restoreWithDoomedTree(); });
            d.restoreBase();
        },
        [](benchmark::State& state, int n) {
            const Dataset& d = dataset(n);
            measureWithReset(state, [&] { floor::rewriteTree(d, d.tree, d.doomedKeyIds); },
                             [&] { d.restoreWithDoomedTree(); });
            d.restoreBase();
        });
}

}  // namespace

// The pairs are registered in this order.
void registerStoreBenchmarks() {
    signInPair();
    treeReadPair();
    treePlanPair("tree plan: chain N deep", chainOf);
    treePlanPair("tree plan: N under one folder", fanOf);
    credentialReadPair();
    writeBackPair();
    exportPair();
    importPair();
    nextFreeIdPair();
    deleteTreePair();
    rekeyPair();
}

namespace {

// Every row of the account's folders, keys and data, in stored order.
std::vector<QStringList> accountRows(const Dataset& d) {
    // Opens a connection of its own to the dataset's database file. Rows are read table by table
    // (folders, keys, then data), each in rowid order and flattened into its field strings, so
    // comparing two results compares both content and order.
    store::Connection connection(d.databasePath());
    std::vector<QStringList> rows;
    for (const char* table : {"folders", "keys", "data"}) {
        const store::ResultSet result = connection.query(
            QStringLiteral("SELECT * FROM %1 WHERE user_id = ? ORDER BY rowid").arg(QLatin1String(table)), {d.user});
        for (int r = 0; r < result.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < result.columnCount(); ++c) row << result.fieldAt(r, c);
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

void checkStoreFloors(int n) {
    checkPlanFloor(chainOf(n));
    checkPlanFloor(fanOf(n));
    const Dataset& d = dataset(n);
    const auto fail = [](const char* what) { throw std::runtime_error(std::string("floor differs: ") + what); };

    // The floor's tree read must match the store's folder and key reads, row by row, in id and
    // name.
    floor::TreeRows tree = floor::readTree(d);
    const auto folders = store::readFolders(d.user);
    const auto keys = store::readKeys(d.user);
    if (folders.size() != tree.folders.size() || keys.size() != tree.keys.size()) fail("tree row count");
    for (size_t i = 0; i < folders.size(); ++i)
        if (folders[i].id != tree.folders[i].id || folders[i].name != tree.folders[i].name) fail("folder rows");
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].id != tree.keys[i].id || keys[i].name != tree.keys[i].name) fail("key file rows");

    // Write-back and password change: the same stored bytes after either.
    const auto before = accountRows(d);
    // The floor rewrite runs first and the store rewrite second, and both snapshots must equal the
    // rows from before, since rewriting the unchanged tree must store the same bytes.
    floor::rewriteTree(d, d.tree, {});
    const auto byFloor = accountRows(d);
    store::rewriteTree(d.user, d.tree);
    if (byFloor != accountRows(d) || byFloor != before) fail("written-back tree");
    const QString otherPassword = QStringLiteral("another password");
    const QString otherKey = store::sessionKey(d.user, otherPassword);
    store::RekeyProgress silent;
    // The store changes to the other password and back, with the changed rows kept. The floor then
    // makes the same first change, which must give those rows, and changes back, which must give
    // the original rows, so the dataset ends as it began.
    store::rekeyAccount(d.user, d.key, otherPassword, silent);
    const auto rekeyedByStore = accountRows(d);
    store::rekeyAccount(d.user, otherKey, d.password, silent);
    floor::rekey(d, d.key, otherPassword, otherKey);
    if (accountRows(d) != rekeyedByStore) fail("re-enciphered rows");
    floor::rekey(d, otherKey, d.password, d.key);
    if (accountRows(d) != before) fail("rows enciphered back");

    const auto stored = store::readCredentials(d.user, d.listedKeyId);
    const auto raw = floor::readCredentials(d, d.listedKeyId);
    // The listed key file must hold exactly n credentials on both sides, compared in order.
    if (stored.size() != raw.size() || stored.size() != size_t(n)) fail("credential count");
    for (size_t i = 0; i < raw.size(); ++i)
        if (stored[i].user != raw[i].user || stored[i].password != raw[i].password ||
            stored[i].description != raw[i].description || stored[i].id != raw[i].id)
            fail("credential fields");

    // Both exchange files go to scratch paths and must be identical byte for byte.
    store::writeExchangeFile(d.scratchFile(QStringLiteral("a.kfd")), d.records);
    floor::exportFile(d.scratchFile(QStringLiteral("b.kfd")), d.records);
    if (readAll(d.scratchFile(QStringLiteral("a.kfd"))) != readAll(d.scratchFile(QStringLiteral("b.kfd"))))
        fail("exchange file bytes");

    // The floor import must report n rows. Each side's rows are read and then removed, so the
    // import key file ends empty, and the two imports are compared in order by id and description.
    if (floor::importFile(d, d.exchangeBytes, d.importKeyId) != size_t(n)) fail("import count");
    const auto imported = store::readCredentials(d.user, d.importKeyId);
    removeImported(d);
    store::insertEntries(d.user, d.importKeyId, asCredentials(store::readExchangeFile(d.exchangeBytes)));
    const auto importedByStore = store::readCredentials(d.user, d.importKeyId);
    removeImported(d);
    if (imported.size() != importedByStore.size()) fail("import rows");
    for (size_t i = 0; i < imported.size(); ++i)
        if (imported[i].id != importedByStore[i].id || imported[i].description != importedByStore[i].description)
            fail("imported rows");

    // The floor gives a number and the store a string, so they are compared as decimal text.
    if (QString::number(floor::nextFreeDataId(d)) != store::nextFreeId(d.user, store::table::data, store::column::dataId))
        fail("next free id");
}

}  // namespace bench
