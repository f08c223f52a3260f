/*
 * Hand-written floor versions of the program's operations work directly on the SQLite file through
 * RawDb, RawStatement and MinimalCipher, bypassing the store. The operations are sign-in, reading
 * and showing the tree and credential lists, rewriting the tree, exporting and importing the
 * exchange file, finding a free data id, rekeying and planning the tree. Each function opens its
 * own connection on the Dataset's database path. Those that write wrap all their work in one BEGIN
 * and COMMIT. Names and credential fields are stored in the cipher's hex form under the dataset's
 * session key, except fav and the ids, which are plain text.
 */
#include "Floors.h"

#include "FloorCipher.h"
#include "RawSqlite.h"

#include <QFile>
#include <QHash>
#include <sqlite3.h>
#include <cstdio>
#include <stdexcept>

namespace bench::floor {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The first pass gives 32 hex characters; the second pass hashes only their first 16, since
// md5OfFirstHalf reads N bytes of UTF-16LE.
QString doubleMd5(const QString& text) { return md5OfFirstHalf(md5OfFirstHalf(text)); }

int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::runtime_error("floor: not percent-hex");
}

}  // namespace

// Both the account id and the password hash are double digests, compared as stored text; true only
// when that users row exists.
bool signIn(const Dataset& d) {
    const QString id = doubleMd5(d.user);
    const QString hash = doubleMd5(d.password);
    RawDb db(d.databasePath());
    RawStatement query(db, "SELECT 1 FROM users WHERE userid = ? AND password = ?");
    query.bind(1, id).bind(2, hash);
    const bool found = query.step();
    return found && !md5OfFirstHalf(d.user + hash).isEmpty();
}

// child_index is stored as text, so it is cast to sort numerically, with rowid breaking ties. Its
// value lands in the folder's depth field, which rewriteTree writes to that column. Key files come
// back in insertion order.
TreeRows readTree(const Dataset& d) {
    const MinimalCipher cipher(d.key);
    RawDb db(d.databasePath());
    TreeRows rows;
    RawStatement fq(db, "SELECT folder_id, parent_id, child_index, color, name FROM folders WHERE user_id = ? "
                        "ORDER BY CAST(child_index AS INTEGER), rowid");
    fq.bind(1, d.user);
    while (fq.step())
        rows.folders.push_back({fq.text(0), fq.text(1), fq.text(2), fq.text(3), fq.decrypt(4, cipher)});
    RawStatement kq(db, "SELECT key_id, parent_id, name FROM keys WHERE user_id = ? ORDER BY rowid");
    kq.bind(1, d.user);
    while (kq.step()) rows.keys.push_back({kq.text(0), kq.text(1), kq.decrypt(2, cipher)});
    return rows;
}

// Rows must list a parent folder before its children. A folder at depth "0", or whose parent has
// not been seen, becomes a root, and so does a key file with an unknown parent. Roots are
// collected and added in one call.
void fillTree(QTreeWidget& view, const TreeRows& rows, const QIcon& folderIcon, const QIcon& keyIcon) {
    view.clear();
    QHash<QString, QTreeWidgetItem*> folders;
    folders.reserve(qsizetype(rows.folders.size()));
    QList<QTreeWidgetItem*> roots;
    const auto place = [&](QTreeWidgetItem* item, const QString& parentId) {
        QTreeWidgetItem* parent = folders.value(parentId);
        if (parent)
            parent->addChild(item);
        else
            roots << item;
    };
    for (const store::StoredFolder& f : rows.folders) {
        auto* item = new QTreeWidgetItem(QStringList{f.name});
        item->setIcon(0, folderIcon);
        item->setData(0, Qt::UserRole, f.id);
        place(item, f.depth == QLatin1String("0") ? QString() : f.parentId);
        folders.insert(f.id, item);
    }
    for (const store::StoredKey& k : rows.keys) {
        auto* item = new QTreeWidgetItem(QStringList{k.name});
        item->setIcon(0, keyIcon);
        item->setData(0, Qt::UserRole, k.id);
        place(item, k.parentId);
    }
    view.addTopLevelItems(roots);
}

// The shown password is masked; the real one sits in column 0's user role and the credential id in
// column 1's.
void fillList(QTreeWidget& view, const std::vector<store::Credential>& rows, const QIcon& icon) {
    view.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const store::Credential& c : rows) {
        auto* item = new QTreeWidgetItem(QStringList{c.user, QStringLiteral("*******"), c.url, c.description});
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, c.password);
        item->setData(1, Qt::UserRole, c.id);
        items << item;
    }
    view.addTopLevelItems(items);
}

// Resetting makes attached views drop all cached rows and ask again.
void BareCredentialModel::setRows(std::vector<store::Credential> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A flat list: any valid parent has no children.
int BareCredentialModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int BareCredentialModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

// Only column 0 has an icon; every role other than decoration and display gives an empty value.
QVariant BareCredentialModel::data(const QModelIndex& index, int role) const {
    const store::Credential& c = rows_[size_t(index.row())];
    if (role == Qt::DecorationRole) return index.column() == 0 ? QVariant(icon_) : QVariant();
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 0: return c.user;
    case 1: return QStringLiteral("*******");
    case 2: return c.url;
    default: return c.description;
    }
}

// Returns one key file's credentials in insertion order, with fav left as stored.
std::vector<store::Credential> readCredentials(const Dataset& d, const QString& keyId) {
    const MinimalCipher cipher(d.key);
    RawDb db(d.databasePath());
    RawStatement q(db, "SELECT data_id, username, password, url, description, fav FROM data "
                       "WHERE user_id = ? AND parent_id = ? ORDER BY rowid");
    q.bind(1, d.user).bind(2, keyId);
    std::vector<store::Credential> rows;
    while (q.step())
        rows.push_back({q.text(0), q.decrypt(1, cipher), q.decrypt(2, cipher), q.decrypt(3, cipher),
                        q.decrypt(4, cipher), q.text(5)});
    return rows;
}

// All of the user's folders and key files are deleted and the given rows written back. Credentials
// are removed only for the listed key ids; the rest stay whatever their key file.
void rewriteTree(const Dataset& d, const std::vector<store::TreeRow>& rows, const QStringList& removedKeyIds) {
    const MinimalCipher cipher(d.key);
    RawDb db(d.databasePath());
    db.exec("BEGIN");
    RawStatement(db, "DELETE FROM folders WHERE user_id = ?").bind(1, d.user).runAndReset();
    RawStatement(db, "DELETE FROM keys WHERE user_id = ?").bind(1, d.user).runAndReset();
    if (!removedKeyIds.isEmpty()) {
        // One pass over the credentials, whatever the number of key files.
        db.exec("CREATE TEMP TABLE IF NOT EXISTS doomed (id TEXT PRIMARY KEY)");
        RawStatement add(db, "INSERT OR IGNORE INTO doomed VALUES (?)");
        for (const QString& id : removedKeyIds) add.bind(1, id).runAndReset();
        RawStatement(db, "DELETE FROM data WHERE user_id = ? AND parent_id IN (SELECT id FROM doomed)")
            .bind(1, d.user)
            .runAndReset();
        db.exec("DROP TABLE temp.doomed");
    }
    RawStatement folder(db, "INSERT INTO folders VALUES (?, ?, ?, ?, ?, ?)");
    RawStatement key(db, "INSERT INTO keys VALUES (?, ?, ?, ?)");
    for (const store::TreeRow& row : rows) {
        // Key files and folders take different column orders: keys start with the user, folders
        // with their own id.
        const std::string name = cipher.encrypt(row.name);
        if (row.isKey) {
            key.bind(1, d.user).bind(2, row.id).bind(3, row.parentId).bind(4, name).runAndReset();
        } else {
            folder.bind(1, row.id).bind(2, row.parentId).bind(3, row.depth).bind(4, d.user);
            folder.bind(5, row.colour).bind(6, name).runAndReset();
        }
    }
    db.exec("COMMIT");
}

// Each credential becomes user|password|url|description plus CRLF, with the description's own
// CRLFs written as [CRLF]. The body is percent-hex of the UTF-8, between begin and end marker
// lines, followed by md5OfFirstHalf of the plain text on its own line.
void exportFile(const QString& path, const std::vector<store::ExchangeRecord>& records) {
    QString text;
    for (const store::ExchangeRecord& r : records) {
        text += r.user;
        text += u'|';
        text += r.password;
        text += u'|';
        text += r.url;
        text += u'|';
        text += QString(r.description).replace(QStringLiteral("\r\n"), QStringLiteral("[CRLF]"));
        text += QStringLiteral("\r\n");
    }
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3 + utf8.size() / 10 + 128);
    out += "----- BEGIN KORVANE KEYFOLD FILE -----\r\n";
    int column = 0;
    for (const char b : utf8) {
        const auto u = static_cast<unsigned char>(b);
        out += '%';
        out += kHex[u >> 4];
        out += kHex[u & 0x0F];
        // Every 23 bytes (69 characters) the body breaks its line.
        if ((column += 3) == 69) {
            out += "\r\n";
            column = 0;
        }
    }
    out += "\r\n----- END KORVANE KEYFOLD FILE -----\r\n";
    out += md5OfFirstHalf(text).toLatin1();
    out += "\r\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size())
        throw std::runtime_error("floor: cannot write the exchange file");
}

// The search for the last "-----" finds the end of the END line; searching again from just before
// it finds that line's opening "-----", and the newline before it ends the body. The buffer uses
// three body characters per byte as an upper bound; line breaks are skipped because they are not
// '%'.
size_t importFile(const Dataset& d, const QByteArray& fileBytes, const QString& keyId) {
    // Body: every line between the first and the END line, hex pairs after '%'.
    const qsizetype bodyStart = fileBytes.indexOf('\n') + 1;
    const qsizetype endLine = fileBytes.lastIndexOf("-----", fileBytes.lastIndexOf("-----") - 1);
    const qsizetype bodyEnd = fileBytes.lastIndexOf('\n', endLine);
    QByteArray utf8((bodyEnd - bodyStart) / 3, Qt::Uninitialized);
    char* out = utf8.data();
    const char* in = fileBytes.constData();
    for (qsizetype i = bodyStart; i < bodyEnd; ++i) {
        if (in[i] != '%') continue;
        *out++ = char(nibble(in[i + 1]) * 16 + nibble(in[i + 2]));
        i += 2;
    }
    utf8.truncate(out - utf8.constData());
    const QString text = QString::fromUtf8(utf8);
    // Searching from size - 2 skips the final newline, so this finds the last line, whose 32
    // characters are the digest.
    const QString digest = QString::fromLatin1(fileBytes.mid(fileBytes.lastIndexOf('\n', fileBytes.size() - 2) + 1, 32));
    if (md5OfFirstHalf(text) != digest) throw std::runtime_error("floor: digest mismatch");

    const MinimalCipher cipher(d.key);
    RawDb db(d.databasePath());
    db.exec("BEGIN");
    // Marks every non-negative numeric data id in use; new credentials take the lowest free ids in
    // turn. With 0, 1 and 3 used, three lines get 2, 4 and 5.
    std::vector<bool> used;
    {
        RawStatement ids(db, "SELECT data_id FROM data WHERE user_id = ?");
        ids.bind(1, d.user);
        while (ids.step()) {
            const int id = ids.integer(0);
            if (id >= 0 && size_t(id) >= used.size()) used.resize(size_t(id) + 1, false);
            if (id >= 0) used[size_t(id)] = true;
        }
    }
    RawStatement insert(db, "INSERT INTO data VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    size_t next = 0;
    size_t count = 0;
    // SkipEmptyParts drops the empty part after the final CRLF; a missing field is read as empty,
    // and every imported credential is stored with fav "0".
    for (QStringView line : QStringView(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const auto fields = line.split(u'|');
        while (next < used.size() && used[next]) ++next;
        const QString description = fields.value(3).toString().replace(QStringLiteral("[CRLF]"), QStringLiteral("\r\n"));
        insert.bind(1, QString::number(next++)).bind(2, keyId).bind(3, d.user);
        insert.bind(4, cipher.encrypt(fields.value(0))).bind(5, cipher.encrypt(fields.value(1)));
        insert.bind(6, cipher.encrypt(fields.value(2))).bind(7, cipher.encrypt(description));
        insert.bind(8, QStringLiteral("0")).runAndReset();
        ++count;
    }
    db.exec("COMMIT");
    return count;
}

// Returns the lowest non-negative id not used by the account's credentials, or 0 when it has none.
int nextFreeDataId(const Dataset& d) {
    RawDb db(d.databasePath());
    RawStatement ids(db, "SELECT data_id FROM data WHERE user_id = ?");
    ids.bind(1, d.user);
    std::vector<bool> used;
    while (ids.step()) {
        const int id = ids.integer(0);
        if (id >= 0 && size_t(id) >= used.size()) used.resize(size_t(id) + 1, false);
        if (id >= 0) used[size_t(id)] = true;
    }
    int next = 0;
    while (size_t(next) < used.size() && used[size_t(next)]) ++next;
    return next;
}

// In one transaction, replaces the stored password digest and decrypts every encrypted name and
// credential field of the user under the old key, re-encrypting it under the new one. Rows are
// addressed by rowid.
void rekey(const Dataset& d, const QString& oldKey, const QString& newPassword, const QString& newKey) {
    const MinimalCipher oldCipher(oldKey), newCipher(newKey);
    RawDb db(d.databasePath());
    db.exec("BEGIN");
    RawStatement(db, "UPDATE users SET password = ? WHERE userid = ?")
        .bind(1, doubleMd5(newPassword))
        .bind(2, doubleMd5(d.user))
        .runAndReset();
    struct Table {
        const char* select;
        const char* update;
        int fields;
    };
    const Table tables[] = {
        {"SELECT rowid, name FROM folders WHERE user_id = ?", "UPDATE folders SET name = ? WHERE rowid = ?", 1},
        {"SELECT rowid, name FROM keys WHERE user_id = ?", "UPDATE keys SET name = ? WHERE rowid = ?", 1},
        {"SELECT rowid, username, password, url, description FROM data WHERE user_id = ?",
         "UPDATE data SET username = ?, password = ?, url = ?, description = ? WHERE rowid = ?", 4},
    };
    for (const Table& t : tables) {
        // Read in full first, then rewritten: an update must not run under
        // the query that is still reading the same table.
        struct Row {
            qint64 rowid;
            std::string fields[4];
        };
        std::vector<Row> rows;
        {
            RawStatement q(db, t.select);
            q.bind(1, d.user);
            while (q.step()) {
                Row row{q.integer64(0), {}};
                for (int f = 0; f < t.fields; ++f) row.fields[f] = q.bytes(f + 1);
                rows.push_back(std::move(row));
            }
        }
        RawStatement update(db, t.update);
        for (const Row& row : rows) {
            for (int f = 0; f < t.fields; ++f) {
                const std::string& old = row.fields[f];
                update.bind(f + 1, newCipher.encrypt(oldCipher.decrypt(old.data(), int(old.size()))));
            }
            // The rowid goes to the placeholder after the rewritten fields.
            update.bind(t.fields + 1, std::to_string(row.rowid)).runAndReset();
        }
    }
    db.exec("COMMIT");
}

// parents[i] is the index of entry i's parent folder among the entries, or -1 for a root. Folders
// come first, then all key files. A folder whose parent was not placed earlier is dropped, and a
// key file with an unknown parent gets -1. With A at depth 0, B under A and C under an unknown
// folder, the result starts [-1, 0].
std::vector<int> planTree(const TreeRows& rows) {
    QHash<QString, int> folderIndex;
    folderIndex.reserve(qsizetype(rows.folders.size()));
    std::vector<int> parents;
    parents.reserve(rows.folders.size() + rows.keys.size());
    for (const store::StoredFolder& f : rows.folders) {
        const int parent = f.depth == QLatin1String("0") ? -1 : folderIndex.value(f.parentId, -2);
        if (parent == -2) continue;
        folderIndex.insert(f.id, int(parents.size()));
        parents.push_back(parent);
    }
    for (const store::StoredKey& k : rows.keys) parents.push_back(folderIndex.value(k.parentId, -1));
    return parents;
}

}  // namespace bench::floor
