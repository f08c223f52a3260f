#pragma once

#include "cli/VaultTree.h"
#include "store/StoredRows.h"

#include <QString>
#include <vector>

namespace cli {

// The signed-in account's tree and credentials, read from the store as the
// window reads them.
class Vault {
public:
    explicit Vault(const QString& userName);

    const QString& userName() const { return userName_; }
    const VaultTree& tree() const { return tree_; }

    // The key file a path names; throws a user error otherwise.
    int keyFile(const QString& path) const { return tree_.resolve(path, VaultTree::Wanted::KeyFile); }
    std::vector<store::Credential> credentialsOf(int keyFile) const;

    // "PATH/USERNAME": the one credential of that user name in the key file,
    // or "PATH/#ID" for the credential with that id. Throws a user error
    // when none or several match.
    struct Found {
        int keyFile = -1;
        store::Credential credential;
    };
    Found credential(const QString& credentialPath) const;

    // The path of a credential as `credential` takes it.
    QString credentialPath(int keyFile, const store::Credential& credential) const;

private:
    QString userName_;
    VaultTree tree_;
};

}  // namespace cli
