#pragma once

#include "store/StoreOps.h"
#include "store/StoredRows.h"

#include <QString>

// One row of the credential list: the working copy of a credential. Every
// command rebuilds the credential from it, never from what the Password
// column shows, which may be a mask.
namespace credentials {

enum Column { UserColumn = 0, PasswordColumn = 1, UrlColumn = 2, DescriptionColumn = 3, KeyFileColumn = 4 };
inline constexpr int ColumnCount = 4;
// Search results carry one more column: the key file's place in the tree.
inline constexpr int ResultColumnCount = 5;

// Written when a row is created while passwords are hidden.
inline const QString newRowMask = QStringLiteral("*******");
// Written when hiding is switched on over existing rows, and by a password edit.
inline const QString hiddenMask = QStringLiteral("******");

// What the Password column shows: which mask depends on what wrote the row.
enum class PasswordShown : unsigned char { Plain, NewRowMask, HiddenMask };

struct CredentialRow {
    store::EntryFields fields;
    QString dataId;
    bool favourite = false;
    PasswordShown shown = PasswordShown::Plain;
    // Search results only: the key file that holds the credential, and its
    // place in the tree.
    QString keyId{};
    QString keyFilePath{};
};

// A key file's own row for a stored credential; its texts are moved in.
inline CredentialRow keyFileRow(store::Credential entry) {
    return {{std::move(entry.user), std::move(entry.password), std::move(entry.url), std::move(entry.description)},
            std::move(entry.id),
            entry.isFavourite()};
}

}  // namespace credentials
