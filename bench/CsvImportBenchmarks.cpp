/*
 * Measures importing a generated CSV export through the program's parse, recognise, plan and store
 * path, against a floor that parses the same bytes with libcsv and inserts the rows with raw
 * SQLite in one transaction. CsvImportData owns a temporary database per size with one registered
 * account and the file's bytes; csvData builds each one once and activates it. measureImports
 * clears the account, untimed, before every iteration, so each import starts from an empty
 * account. checkCsvImportFloor runs both imports in turn and compares every stored row.
 */
#include "CsvImportBenchmarks.h"

#include "FloorCipher.h"
#include "Pairs.h"
#include "RawSqlite.h"

#include "core/CsvFormats.h"
#include "core/CsvReader.h"
#include "core/CsvRecords.h"
#include "core/ImportPlan.h"
#include "store/BulkOps.h"
#include "store/Database.h"
#include "store/DatabasePath.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/Session.h"

#include <QHash>
#include <QTemporaryDir>
#include <csv.h>
#include <map>
#include <memory>

namespace bench {

namespace {

// A Bitwarden export of N rows into N/100 key files, 25 to a folder: quoted
// fields with commas, quotes and line breaks, a favourite every seventh row,
// a TOTP secret every tenth. Imported into an account of a database of its
// own that holds nothing else.
class CsvImportData {
public:
    // activate runs before the insert so that execStatement reaches this database. Row i goes to
    // key file i % keyFiles, inside folder (key file / 25): with n = 5000 there are 50 key files,
    // and row 137 lands in "Team 1/Vault 37". Names hold a comma, notes a line break and passwords
    // a doubled quote. The favourite column is "1" on every seventh row, and the TOTP column is
    // filled on every tenth row; both are empty otherwise.
    explicit CsvImportData(int n) : n_(n) {
        if (!dir_.isValid()) throw std::runtime_error("cannot make a temporary folder");
        key = store::sessionKey(user, QStringLiteral("csv bench"));
        activate();
        store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                             {store::accountId(user), store::passwordHash(QStringLiteral("csv bench"))});
        bytes = "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp\r\n";
        const int keyFiles = std::max(1, n / 100);
        for (int i = 0; i < n; ++i) {
            const int k = i % keyFiles;
            bytes += QStringLiteral("Team %1/Vault %2,%3,login,\"Site %4, main\",\"Notes for %4\nsecond line\",,0,"
                                    "https://site%4.example/login,user%4@example.com,\"P@ss,%4\"\"x\",%5\r\n")
                         .arg(k / 25)
                         .arg(k)
                         .arg(i % 7 == 0 ? QStringLiteral("1") : QString())
                         .arg(i)
                         .arg(i % 10 == 0 ? QStringLiteral("JBSWY3DPEHPK%1").arg(i) : QString())
                         .toUtf8();
        }
    }

    void activate() const {
        store::setDatabaseFolder(dir_.path() + u'/');
        store::Session::instance().setUserName(user);
        store::Session::instance().setKey(key);
    }
    // The path comes from the store, so it is this dataset's only after activate.
    QString databasePath() const { return store::databasePath(); }
    // Keeps the users row, so the account can be imported into again.
    void clearAccount() const {
        for (const char* table : {"folders", "keys", "data"})
            store::execStatement(QStringLiteral("DELETE FROM %1 WHERE user_id = ?").arg(QLatin1String(table)), {user});
    }

    QString user = QStringLiteral("csv importer");
    QString key;
    QByteArray bytes;

private:
    int n_;
    QTemporaryDir dir_;
};

// Each size is built once per process; activate runs on every lookup because another size may have
// been activated since.
CsvImportData& csvData(int n) {
    static std::map<int, std::unique_ptr<CsvImportData>> made;
    auto& slot = made[n];
    if (!slot) slot = std::make_unique<CsvImportData>(n);
    slot->activate();
    return *slot;
}

// What the window does once the person has said "Import", and what
// keyfold-cli does: read, recognise, plan against the stored tree, store.
void importCsv(const CsvImportData& d) {
    // Plans against the account's stored tree with empty options, then hands the planned batch to
    // the store.
    const core::CsvTable table = core::parseCsv(d.bytes);
    const core::CsvRecords records = core::readRecords(table, core::recogniseFormat(table.header).value().layout);
    const core::ImportGround ground = core::readImportGround(d.user, records.records, {});
    store::storeImport(d.user, core::planImport(records, ground, {}).batch);
}

// ---- the floor ---------------------------------------------------------------

// libcsv with callbacks that keep the fields of the row being read.
struct RawRows {
    std::vector<std::string> fields;
    std::function<void(const std::vector<std::string>&)> onRow;
    bool header = true;

    // libcsv passes each field as a pointer and a size, not a terminated string, so the copy takes
    // the size explicitly.
    static void field(void* data, size_t size, void* self) {
        static_cast<RawRows*>(self)->fields.emplace_back(static_cast<const char*>(data), size);
    }
    // Empty rows are skipped. The first non-empty row is the header and is dropped; every later
    // row goes to onRow, and the fields are then cleared for the next row.
    static void row(int, void* self) {
        auto* rows = static_cast<RawRows*>(self);
        if (rows->fields.empty()) return;
        if (!rows->header) rows->onRow(rows->fields);
        rows->header = false;
        rows->fields.clear();
    }
};

// Counting no character as a space keeps leading and trailing blanks inside fields.
int noBlanks(unsigned char) { return 0; }

QString utf8(const std::string& bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); }

// The same rows for the same file, with the file's columns known in advance:
// Bitwarden's, folder paths of two names, every row a login.
void importCsvFloor(const CsvImportData& d) {
    const floor::MinimalCipher cipher(d.key);
    floor::RawDb db(d.databasePath());
    db.exec("BEGIN");
    // Refuses a non-empty account, because the floor numbers folders, keys and data from 0 and
    // would collide with stored ids.
    for (const char* ids : {"SELECT folder_id FROM folders WHERE user_id = ?", "SELECT key_id FROM keys WHERE user_id = ?",
                            "SELECT data_id FROM data WHERE user_id = ?"}) {
        floor::RawStatement query(db, ids);
        query.bind(1, d.user);
        if (query.step()) throw std::runtime_error("floor: the account is not empty");
    }
    // Depth and colour are fixed at '0'; the parent is bound to "-1", so every folder is a root.
    floor::RawStatement addFolder(db, "INSERT INTO folders VALUES (?, ?, '0', ?, '0', ?)");
    floor::RawStatement addKey(db, "INSERT INTO keys VALUES (?, ?, ?, ?)");
    floor::RawStatement addEntry(db, "INSERT INTO data VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    QHash<QString, QString> folders, keys;
    int dataId = 0;
    const std::string user = d.user.toStdString();

    RawRows rows;
    // Splits at the first slash: "Team 1/Vault 37" gives folder "Team 1" and key file "Vault 37".
    // A missing map entry is inserted empty, so size() - 1 is the next id in order of first sight.
    // Key files are keyed by the whole path, so equal names in different folders stay apart.
    rows.onRow = [&](const std::vector<std::string>& f) {
        const QString path = utf8(f[0]);
        const qsizetype slash = path.indexOf(u'/');
        const QString folderName = path.left(slash), keyName = path.mid(slash + 1);
        QString& folderId = folders[folderName];
        if (folderId.isEmpty()) {
            folderId = QString::number(folders.size() - 1);
            addFolder.bind(1, folderId).bind(2, std::string("-1")).bind(3, user).bind(4, cipher.encrypt(folderName));
            addFolder.runAndReset();
        }
        QString& keyId = keys[path];
        if (keyId.isEmpty()) {
            keyId = QString::number(keys.size() - 1);
            addKey.bind(1, user).bind(2, keyId).bind(3, folderId).bind(4, cipher.encrypt(keyName));
            addKey.runAndReset();
        }
        // The description is name, CRLF, notes, plus a "TOTP:" line when that column is filled;
        // columns 7, 8 and 9 are URI, username and password.
        QString description = utf8(f[3]) + QStringLiteral("\r\n") + utf8(f[4]);
        if (!f[10].empty()) description += QStringLiteral("\r\nTOTP: ") + utf8(f[10]);
        addEntry.bind(1, QString::number(dataId++)).bind(2, keyId).bind(3, user);
        addEntry.bind(4, cipher.encrypt(utf8(f[8]))).bind(5, cipher.encrypt(utf8(f[9])));
        addEntry.bind(6, cipher.encrypt(utf8(f[7]))).bind(7, cipher.encrypt(description));
        addEntry.bind(8, std::string(f[1] == "1" ? "1" : "0")).runAndReset();
    };
    csv_parser parser;
    // With CSV_STRICT_FINI, csv_fini fails on a file that ends inside an open quote.
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_space_func(&parser, noBlanks);
    // The parse counts only if every byte was consumed and csv_fini returned 0; the parser is
    // freed before any throw.
    const bool parsed = csv_parse(&parser, d.bytes.constData(), size_t(d.bytes.size()), RawRows::field, RawRows::row,
                                  &rows) == size_t(d.bytes.size()) &&
                        csv_fini(&parser, RawRows::field, RawRows::row, &rows) == 0;
    csv_free(&parser);
    if (!parsed) throw std::runtime_error("floor: the file does not parse");
    db.exec("COMMIT");
}

// Every row of the account, sorted: the two must store the same.
QStringList accountRows(const CsvImportData& d) {
    store::Connection connection(d.databasePath());
    QStringList rows;
    for (const char* table : {"folders", "keys", "data"}) {
        const store::ResultSet result = connection.query(
            QStringLiteral("SELECT * FROM %1 WHERE user_id = ?").arg(QLatin1String(table)), {d.user});
        for (int r = 0; r < result.rowCount(); ++r) {
            QStringList row{QLatin1String(table)};
            for (int c = 0; c < result.columnCount(); ++c) row << result.fieldAt(r, c);
            rows << row.join(u'|');
        }
    }
    rows.sort();
    return rows;
}

// The final clear leaves the account empty for the next benchmark or check.
template <typename Import>
void measureImports(benchmark::State& state, int n, Import import) {
    const CsvImportData& d = csvData(n);
    for (auto _ : state) {
        state.PauseTiming();
        d.clearAccount();
        state.ResumeTiming();
        import(d);
    }
    d.clearAccount();
}

}  // namespace

void registerCsvImportBenchmarks() {
    registerPair(
        "CSV import (N rows, N/100 key files)",
        [](benchmark::State& state, int n) { measureImports(state, n, importCsv); },
        [](benchmark::State& state, int n) { measureImports(state, n, importCsvFloor); });
}

// The expected count is N credentials, N/100 key files and ceil((N/100)/25) folders: for N = 5000
// that is 5000 + 50 + 2 = 5052.
void checkCsvImportFloor(int n) {
    const CsvImportData& d = csvData(n);
    d.clearAccount();
    importCsv(d);
    const QStringList byProgram = accountRows(d);
    d.clearAccount();
    importCsvFloor(d);
    const QStringList byFloor = accountRows(d);
    d.clearAccount();
    if (byProgram != byFloor || byProgram.size() != n + n / 100 + (n / 100 + 24) / 25)
        throw std::runtime_error("floor differs: CSV import");
}

}  // namespace bench
