/*
 * Loads the account's folders and key files once, when constructed, and answers path questions
 * against that tree. Credentials are read from the store again on each call. A credential path is
 * split and unescaped by the tree. Its leading names are escaped again and resolved to a key file,
 * and its last name is matched against user names, falling back to the "#ID" form only when no
 * user name matches. credentialPath writes exactly the form that credential() reads back.
 */
#include "cli/Vault.h"

#include "cli/CliError.h"
#include "store/BulkOps.h"

#include <QRegularExpression>

namespace cli {

Vault::Vault(const QString& userName)
    : userName_(userName), tree_(core::planTree(store::readFolders(userName), store::readKeys(userName))) {}

std::vector<store::Credential> Vault::credentialsOf(int keyFile) const {
    // The window lists a key file by its node's id, so do we.
    return store::readCredentials(userName_, tree_.node(keyFile).id);
}

QString Vault::credentialPath(int keyFile, const store::Credential& credential) const {
    // A key file's path has no trailing '/', so key file "Mail/Work" and user "a/b" give
    // "Mail/Work/a\/b".
    return tree_.pathOf(keyFile) + u'/' + VaultTree::escapeName(credential.user);
}

Vault::Found Vault::credential(const QString& credentialPath) const {
    QStringList names = VaultTree::splitPath(credentialPath);
    if (names.size() < 2)
        throw userError(QStringLiteral("'%1' names no credential: give the key file's path, '/' and the user name.")
                            .arg(credentialPath));
    // The last name is the user name, already unescaped; the names before it lead to the key file.
    const QString wanted = names.takeLast();
    QStringList escaped;
    // keyFile splits its path again, so each name is escaped again; without this a name holding
    // '/' would be split into two names.
    for (const QString& name : names) escaped << VaultTree::escapeName(name);
    const QString keyPath = escaped.join(u'/');
    const int key = keyFile(keyPath);

    std::vector<store::Credential> matches;
    const std::vector<store::Credential> all = credentialsOf(key);
    for (const store::Credential& entry : all)
        if (entry.user == wanted) matches.push_back(entry);
    static const QRegularExpression byId(QStringLiteral("^#(\\d+)$"));
    // The id form is tried only when no user name matched, so a credential whose user name is
    // literally "#42" wins over the credential with id 42.
    if (const QRegularExpressionMatch id = byId.match(wanted); matches.empty() && id.hasMatch())
        for (const store::Credential& entry : all)
            if (entry.id == id.captured(1)) matches.push_back(entry);

    if (matches.empty())
        throw userError(QStringLiteral("'%1' holds no credential with the user name '%2'.").arg(keyPath, wanted));
    // Duplicate user names are allowed in a key file, so the error lists each match's id for the
    // "#ID" form.
    if (matches.size() > 1) {
        QStringList ids;
        for (const store::Credential& entry : matches) ids << QStringLiteral("#") + entry.id;
        throw userError(QStringLiteral("'%1' is ambiguous: %2 credentials of '%3' have the user name '%4' (%5); "
                                       "give '%3/#ID' to pick one.")
                            .arg(credentialPath, QString::number(matches.size()), keyPath, wanted,
                                 ids.join(QStringLiteral(", "))));
    }
    return {key, matches.front()};
}

}  // namespace cli
