/*
 * Turns an account's tree and credentials into CSV bytes and writes them to a file. readExportRows
 * plans the tree from the store, picks the scope's node (or the whole tree), gathers the ids of
 * the key files in scope and reads only their credentials. exportRows walks the same scope in tree
 * order and gives one row per credential: the group path is prefixed with the root group name, and
 * the description is split into title and notes. csvExportBytes encodes the header and rows field
 * by field, and writeCsvExportFile passes the bytes to the store's export writer.
 */
#include "core/CsvExport.h"

#include "store/BulkOps.h"
#include "store/ExportTarget.h"

#include <QSet>
#include <csv.h>

namespace core {
namespace {

// KeePassXC's group paths start at its root group, and its import drops
// that name again: a folder of ours named "Root" keeps its place.
const QString rootGroup = QStringLiteral("Root");

const QStringList header = {QStringLiteral("Group"), QStringLiteral("Title"),    QStringLiteral("Username"),
                            QStringLiteral("Password"), QStringLiteral("URL"), QStringLiteral("Notes")};

// The first line ends at the first CR LF, CR or LF.
std::pair<QString, QString> titleAndNotes(const QString& description) {
    qsizetype end = 0;
    while (end < description.size() && description[end] != u'\r' && description[end] != u'\n') ++end;
    if (end == description.size()) return {description, {}};
    // "Bank\r\nPIN on card" has end 4; mid(4, 2) is CR LF, so rest is 6, giving "Bank" and "PIN on
    // card". A lone CR or LF skips one character.
    const qsizetype rest = description.mid(end, 2) == QLatin1String("\r\n") ? end + 2 : end + 1;
    return {description.left(end), description.mid(rest)};
}

std::vector<int> scopeNodes(const TreeShape& tree, int top) {
    // -1 gives every node below the top. Otherwise the top node is listed first, so a key file
    // chosen as the scope exports its own credentials.
    if (top < 0) return tree.below();
    std::vector<int> nodes{top};
    const std::vector<int> below = tree.below(top);
    nodes.insert(nodes.end(), below.begin(), below.end());
    return nodes;
}

void appendField(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The first call, with no buffer, only measures; the second writes into the space just added
    // to the end.
    const size_t size = csv_write(nullptr, 0, utf8.constData(), size_t(utf8.size()));
    const qsizetype at = out.size();
    out.resize(at + qsizetype(size));
    csv_write(out.data() + at, size, utf8.constData(), size_t(utf8.size()));
}

void appendLine(QByteArray& out, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        appendField(out, fields[i]);
    }
    out += "\r\n";
}

}  // namespace

std::vector<CsvExportRow> exportRows(const TreeShape& tree,
                                     const QHash<QString, std::vector<store::Credential>>& byKeyFile, int folder) {
    std::vector<CsvExportRow> rows;
    for (int index : scopeNodes(tree, folder)) {
        if (!tree.node(index).isKey) continue;
        const auto credentials = byKeyFile.constFind(tree.node(index).id);
        // Key files with no entry in the map give no rows.
        if (credentials == byKeyFile.constEnd()) continue;
        // A key file "Work" in folder "Mail" gives "Root/Mail/Work".
        const QString group = (QStringList{rootGroup} + tree.names(index)).join(u'/');
        for (const store::Credential& c : *credentials) {
            auto [title, notes] = titleAndNotes(c.description);
            rows.push_back({group, std::move(title), c.user, c.password, c.url, std::move(notes)});
        }
    }
    return rows;
}

std::vector<CsvExportRow> readExportRows(const QString& userName, const CsvExportScope& scope) {
    const TreeShape tree(planTree(store::readFolders(userName), store::readKeys(userName)));
    const int top = scope.whole ? -1 : tree.find(scope.isKeyFile, scope.id);
    // An id that is not in the tree yields no rows, rather than falling back to the whole tree.
    if (!scope.whole && top < 0) return {};
    QSet<QString> keyIds;
    for (int index : scopeNodes(tree, top))
        if (tree.node(index).isKey) keyIds.insert(tree.node(index).id);
    return exportRows(tree, store::readCredentialsOfKeyFiles(userName, keyIds), top);
}

QByteArray csvExportBytes(const std::vector<CsvExportRow>& rows) {
    QByteArray out;
    appendLine(out, header);
    for (const CsvExportRow& row : rows) appendLine(out, {row.group, row.title, row.user, row.password, row.url, row.notes});
    return out;
}

void writeCsvExportFile(const QString& path, const QByteArray& bytes) {
    // Every password in the clear: written as the exchange file is, owner-only
    // and never onto the vault or what keeps it safe.
    store::writeExportFile(path, [&bytes](QIODevice& out) { out.write(bytes); });
}

}  // namespace core
