#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// A file offered for import that is not a database of this program.
class NotKeyfoldDatabase : public std::runtime_error {
public:
    explicit NotKeyfoldDatabase(const QString& message);
};

// Copies the database into `folder` as "kfd.db" and returns that path. The
// copy is taken with SQLite's online backup, so it is consistent even while
// another connection writes, and lands under a scratch name that then
// replaces an existing kfd.db in one step. Throws DatabaseError on failure.
QString exportDatabaseTo(const QString& folder);

// Replaces the database by the database in `file`. Throws NotKeyfoldDatabase
// when `file` is not an SQLite database holding the tables folders, users,
// keys and data, DatabaseError when copying fails; in both cases the current
// database is left as it was. The copy is built next to the database and
// renamed over it in one step, so no half-copied database is ever seen.
void importDatabaseFrom(const QString& file);

}  // namespace store
