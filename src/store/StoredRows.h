#pragma once

#include <QString>
#include <vector>

namespace store {

// A folder or key-file row as the tree writes it back (plain name).
struct TreeRow {
    bool isKey = false;
    QString id;
    QString parentId;  // "-1" at the root level
    QString depth;     // folders only
    QString colour;    // folders only
    QString name;
};

// A folder or key-file row as loaded (deciphered name, raw numeric texts).
struct StoredFolder {
    QString id, parentId, depth, colour, name;
};
struct StoredKey {
    QString id, parentId, name;
};

// One credential in plain text.
struct Credential {
    QString id;  // data_id
    QString user, password, url, description;
    QString fav;

    // Stored as "1"; anything else is not a favourite.
    bool isFavourite() const { return fav.size() == 1 && fav.front() == u'1'; }
};

}  // namespace store
