#include "FaultScenarios.h"

#include "store/Backups.h"
#include "store/BulkOps.h"
#include "store/Database.h"
#include "store/DatabasePath.h"
#include "store/DatabaseFile.h"
#include "store/Digest.h"
#include "store/ExchangeFile.h"
#include "store/PasswordRekey.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "store/StoreOps.h"

#include <QDir>
#include <QFile>

namespace faults {

namespace {

const QString kUser = QStringLiteral("faulty");
const QString kKey = QStringLiteral("552898cf06c5d8f0291ee66339449770");
constexpr int kTreeSize = 150;      // folders and as many key files
constexpr int kEntriesPerKey = 2;
constexpr int kImportSize = 40;     // records in the exchange file
constexpr int kAccounts = 60;

QString n(int i) { return QString::number(i); }

// A tree whose shape and names depend on `variant`, so that the two
// variants differ in every row.
std::vector<store::TreeRow> tree(int variant, int size) {
    std::vector<store::TreeRow> rows;
    for (int i = 0; i < size; ++i) {
        const int parent = i == 0 ? -1 : (variant == 0 ? i - 1 : (i - 1) / 2);
        const QString depth = n(variant == 0 ? i : i / 2);
        rows.push_back({false, n(i), n(parent), depth, n((i + variant) % 8),
                        QStringLiteral("Folder %1/%2").arg(variant).arg(i)});
    }
    for (int i = 0; i < size; ++i)
        rows.push_back({true, n(i), n((i * (variant + 3)) % size), {}, {},
                        QStringLiteral("Key file %1/%2").arg(variant).arg(i)});
    return rows;
}

store::Credential entry(const QString& tag, int i) {
    return {{}, tag + "-user-" + n(i), tag + "-pw-" + n(i), "https://" + tag + ".example/" + n(i),
            tag + " line one\r\nline two " + n(i), QStringLiteral("0")};
}

void fillKeyFiles(const QString& userName, int keyCount) {
    for (int k = 0; k < keyCount; ++k) {
        std::vector<store::Credential> entries;
        for (int e = 0; e < kEntriesPerKey; ++e) entries.push_back(entry(userName + n(k), e));
        store::insertEntries(userName, n(k), entries);
    }
}

void addUser(const QString& userName) {
    store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                         {store::accountId(userName), store::passwordHash(QStringLiteral("pw"))});
}

QString exchangeFilePath() { return store::databaseFolder() + QStringLiteral("import.kfd"); }

// Rewrites the whole tree, alternating two shapes; the first rewrite also
// drops the credentials of the upper half of the key files.
Scenario treeRewrite() {
    return {QStringLiteral("rewriteTree"), 1000,
            [] {
                addUser(kUser);
                store::rewriteTree(kUser, tree(0, kTreeSize));
                fillKeyFiles(kUser, kTreeSize);
            },
            [](int index) {
                const int variant = (index + 1) % 2;
                QStringList removed;
                if (index == 0)
                    for (int k = kTreeSize / 2; k < kTreeSize; ++k) removed << n(k);
                store::rewriteTree(kUser, tree(variant, kTreeSize), removed);
            }};
}

Scenario exchangeImport() {
    return {QStringLiteral("importExchangeFile"), 1000,
            [] {
                addUser(kUser);
                store::rewriteTree(kUser, tree(0, 3));
                fillKeyFiles(kUser, 3);
                std::vector<store::ExchangeRecord> records;
                for (int i = 0; i < kImportSize; ++i) {
                    const store::Credential c = entry(QStringLiteral("import"), i);
                    records.push_back({c.user, c.password, c.url, c.description});
                }
                store::writeExchangeFile(exchangeFilePath(), records);
            },
            [](int) {
                QFile file(exchangeFilePath());
                if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the exchange file");
                std::vector<store::Credential> entries;
                for (const store::ExchangeRecord& r : store::readExchangeFile(file.readAll()))
                    entries.push_back({{}, r.user, r.password, r.url, r.description, {}});
                store::insertEntries(kUser, QStringLiteral("1"), entries);
            }};
}

// The number leads: account ids digest only the first half of the name.
QString accountName(int i) { return QStringLiteral("%1-account").arg(i, 2, 10, QChar(u'0')); }

Scenario accountDeletion() {
    return {QStringLiteral("deleteAccount"), kAccounts,
            [] {
                for (int a = 0; a < kAccounts; ++a) {
                    addUser(accountName(a));
                    store::rewriteTree(accountName(a), tree(a % 2, 8));
                    fillKeyFiles(accountName(a), 8);
                }
            },
            [](int index) { store::deleteAccount(accountName(index)); }};
}

// Step i changes the password from the one of step i - 1 (the prepared key at
// first) to "pw-<i + 1>", re-enciphering the whole tree and every credential.
QString passwordOfStep(int index) { return QStringLiteral("pw-%1").arg(index); }

Scenario passwordChange() {
    return {QStringLiteral("rekeyAccount"), 1000,
            [] {
                addUser(kUser);
                store::rewriteTree(kUser, tree(0, kTreeSize));
                fillKeyFiles(kUser, kTreeSize);
            },
            [](int index) {
                const QString oldKey = index == 0 ? kKey : store::sessionKey(kUser, passwordOfStep(index));
                store::RekeyProgress quiet;
                store::rekeyAccount(kUser, oldKey, passwordOfStep(index + 1), quiet);
            }};
}

QString importSourcePath(int variant) {
    return store::databaseFolder() + QStringLiteral("import-%1.db").arg(variant);
}

// Two databases beside kfd.db, each different in every table, imported in
// turn over it.
Scenario databaseImport() {
    return {QStringLiteral("importDatabaseFrom"), 1000,
            [] {
                const QString home = store::databaseFolder();
                for (int variant = 0; variant < 2; ++variant) {
                    store::setDatabaseFolder(home + QStringLiteral("source-%1/").arg(variant));
                    QDir().mkpath(store::databaseFolder());
                    store::ensureDatabase();
                    addUser(kUser + n(variant));
                    store::rewriteTree(kUser, tree(variant, kTreeSize));
                    fillKeyFiles(kUser, kTreeSize / (variant + 1));
                    QFile::rename(store::databasePath(), home + QStringLiteral("import-%1.db").arg(variant));
                }
                store::setDatabaseFolder(home);
                addUser(kUser);
                store::rewriteTree(kUser, tree(1, 5));
            },
            [](int index) { store::importDatabaseFrom(importSourcePath(index % 2)); }};
}

// Many older backups, and copies named from the future that have no
// record: the first rotation has many files to remove.
void fillBackupFolder(int olderBackups) {
    const QDateTime earlier(QDate(2026, 11, 1), QTime(9, 0, 0));
    for (int day = 0; day < olderBackups; ++day)
        store::backUpDatabase(store::BackupReason::FirstSignInOfDay, olderBackups, earlier.addSecs(3600 * day));
    for (const char* name : {"kfd-2099-01-01T00-00-00.db", "kfd-2099-01-02T00-00-00.db"})
        QFile::copy(store::databasePath(), store::backupFolder() + QLatin1String(name));
}

void takeBackup(int index) {
    const QDateTime first(QDate(2026, 12, 15), QTime(12, 0, 0));
    store::backUpDatabase(store::BackupReason::FirstSignInOfDay, backupsKept, first.addSecs(index));
}

// Backups of a filled database, one a second, backupsKept kept: the
// database itself is never written. A kill mostly lands in a copy.
Scenario automaticBackup() {
    return {QStringLiteral("backUpDatabase"), 1000,
            [] {
                addUser(kUser);
                store::rewriteTree(kUser, tree(0, kTreeSize));
                fillKeyFiles(kUser, kTreeSize);
                fillBackupFolder(20);
            },
            takeBackup};
}

// The same with a small database and a full folder: the copy is quick and
// the first rotation long, so a kill mostly lands while it removes backups.
Scenario backupRotation() {
    return {QStringLiteral("rotateBackups"), 1000,
            [] {
                addUser(kUser);
                store::rewriteTree(kUser, tree(0, 5));
                fillBackupFolder(60);
            },
            takeBackup};
}

}  // namespace

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all{treeRewrite(), exchangeImport(), accountDeletion(), passwordChange(),
                                           databaseImport(), automaticBackup(), backupRotation()};
    return all;
}

const Scenario* findScenario(const QString& name) {
    for (const Scenario& s : scenarios())
        if (s.name == name) return &s;
    return nullptr;
}

void openSession() {
    store::Session::instance().open(kUser, kKey);
}

}  // namespace faults
