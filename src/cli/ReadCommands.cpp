// The commands that only read: the tree, a key file's credentials, one
// credential, a search, and the exchange-file export.

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Vault.h"
#include "core/SearchRule.h"
#include "store/AccountCredentials.h"
#include "store/BulkOps.h"
#include "store/ExchangeFile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {
namespace {

const QString tab = QStringLiteral("\t");

// The JSON form of one credential; the password is added only when asked for, and the stored id
// becomes a number when it reads as one.
QJsonObject credentialJson(const store::Credential& entry, bool withPassword) {
    QJsonObject object{{QStringLiteral("id"), output::jsonId(entry.id)},
                       {QStringLiteral("username"), entry.user},
                       {QStringLiteral("url"), entry.url},
                       {QStringLiteral("description"), entry.description},
                       {QStringLiteral("favourite"), entry.isFavourite()}};
    if (withPassword) object.insert(QStringLiteral("password"), entry.password);
    return object;
}

// Lists the nodes below a folder, with -1 meaning the whole tree: in text one visible path per
// line, in JSON one array of path, name, kind and id.
void listTree(const Vault& vault, int folder, bool json) {
    const VaultTree& tree = vault.tree();
    QJsonArray nodes;
    for (int index : tree.below(folder)) {
        if (!json) {
            output::line(output::visible(tree.pathOf(index)));
            continue;
        }
        const core::PlannedNode& node = tree.node(index);
        nodes.append(QJsonObject{{QStringLiteral("path"), tree.pathOf(index)},
                                 {QStringLiteral("name"), node.label},
                                 {QStringLiteral("kind"), node.isKey ? QStringLiteral("keyfile") : QStringLiteral("folder")},
                                 {QStringLiteral("id"), output::jsonId(node.id)}});
    }
    if (json) output::json(nodes);
}

// Lists a key file's credentials, never with passwords: in text the user and the URL split by a
// tab; visible() turns a tab inside either field into \x09, so the columns cannot shift.
void listKeyFile(const Vault& vault, int keyFile, bool json) {
    QJsonArray rows;
    for (const store::Credential& entry : vault.credentialsOf(keyFile)) {
        if (json)
            rows.append(credentialJson(entry, false));
        else
            output::line(output::visible(entry.user) + tab + output::visible(entry.url));
    }
    if (json) output::json(rows);
}

// A multi-line description keeps one field per line: its later lines are
// indented. A lone carriage return is no line break: it is shown as text.
QString indentedLines(const QString& text) {
    QString lines = text;
    // For "a\r\nb\rc" the CRLF becomes a line feed, the split gives "a" and "b\rc", and the result
    // is "a", a line break, two spaces and "b\x0dc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList shown;
    for (const QString& line : lines.split(u'\n')) shown << output::visible(line);
    return shown.join(QStringLiteral("\n  "));
}

}  // namespace

void listCommand(const Vault& vault, const Invocation& invocation) {
    const bool json = invocation.json;
    // No operand, or one whose path splits into no names, lists the whole tree.
    if (invocation.operands.isEmpty() || VaultTree::splitPath(invocation.operands.front()).isEmpty()) {
        listTree(vault, -1, json);
        return;
    }
    // A key file lists its credentials, a folder the nodes below it.
    const int node = vault.tree().resolve(invocation.operands.front(), VaultTree::Wanted::Any);
    if (vault.tree().isKeyFile(node))
        listKeyFile(vault, node, json);
    else
        listTree(vault, node, json);
}

// Shows one credential; the password appears only with showPassword, in text between username and
// url, and a description's later lines are indented.
void showCommand(const Vault& vault, const Invocation& invocation) {
    const Vault::Found found = vault.credential(invocation.operands.front());
    const store::Credential& entry = found.credential;
    const QString path = vault.credentialPath(found.keyFile, entry);
    if (invocation.json) {
        QJsonObject object = credentialJson(entry, invocation.showPassword);
        object.insert(QStringLiteral("path"), path);
        output::json(object);
        return;
    }
    output::line(QStringLiteral("path: ") + output::visible(path));
    output::line(QStringLiteral("username: ") + output::visible(entry.user));
    if (invocation.showPassword) output::line(QStringLiteral("password: ") + output::visible(entry.password));
    output::line(QStringLiteral("url: ") + output::visible(entry.url));
    output::line(QStringLiteral("description: ") + indentedLines(entry.description));
    output::line(QStringLiteral("favourite: ") + (entry.isFavourite() ? QStringLiteral("yes") : QStringLiteral("no")));
    output::line(QStringLiteral("id: ") + output::visible(entry.id));
}

void searchCommand(const Vault& vault, const Invocation& invocation) {
    const QString text = invocation.operands.front();
    // An empty text is rejected before any credential is read.
    if (text.isEmpty()) throw userError(QStringLiteral("Give a text to search for."));
    // One pass over the account's credentials, not one query per key file.
    const QHash<QString, std::vector<store::Credential>> byKeyFile = store::readAccountCredentialsByKeyFile(vault.userName());
    const VaultTree& tree = vault.tree();
    // The window's search field finds by the same rule.
    const core::SearchRule rule(text);
    QJsonArray hits;
    // Key files are walked in the tree's order, so hits come out grouped by key file; credentials
    // whose key file is not in the tree, and key files with none, give nothing.
    for (int keyFile : tree.keyFiles()) {
        const auto entries = byKeyFile.constFind(tree.node(keyFile).id);
        if (entries == byKeyFile.constEnd()) continue;
        for (const store::Credential& entry : *entries) {
            // Only the user, URL and description are searched, never the password.
            if (!rule.finds(entry.user, entry.url, entry.description)) continue;
            const QString path = vault.credentialPath(keyFile, entry);
            if (invocation.json) {
                QJsonObject hit = credentialJson(entry, false);
                hit.insert(QStringLiteral("path"), path);
                hits.append(hit);
            } else {
                output::line(output::visible(path) + tab + output::visible(entry.url));
            }
        }
    }
    if (invocation.json) output::json(hits);
}

// Writes one key file's credentials to an exchange file: the first operand is the key file's path,
// the second the file written; write errors become user errors (exit code 1).
void exportCommand(const Vault& vault, const Invocation& invocation) {
    const QString& path = invocation.operands.at(0);
    const QString& fileName = invocation.operands.at(1);
    const int keyFile = vault.keyFile(path);
    const std::vector<store::Credential> entries = vault.credentialsOf(keyFile);
    try {
        store::writeExchangeFile(fileName, store::exchangeRecords(entries));
    } catch (const std::runtime_error& e) {
        throw userError(QString::fromStdString(e.what()));
    }
    output::message(QStringLiteral("Exported %1 credentials of '%2' to '%3'.")
                        .arg(QString::number(entries.size()), vault.tree().pathOf(keyFile), fileName));
}

}  // namespace cli
