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
// replaces an existing kfd.db in one step. Throws ExportRefused when that
// kfd.db is the database itself (or one of its companions), DatabaseError on
// any other failure.
QString exportDatabaseTo(const QString& folder);

// Replaces the database by the rows of the tables folders, users, keys and
// data in `file`, copied into a database the program builds itself: the
// file's own triggers, views, indexes and other tables stay behind, so no
// code of the file ever runs under the program's statements. Throws
// NotKeyfoldDatabase when `file` is not an SQLite database holding those
// tables with their columns, or holds rows they refuse; DatabaseError when
// copying fails otherwise. In both cases the current database is left as it
// was. The copy is built next to the database and renamed over it in one
// step, so no half-copied database is ever seen.
void importDatabaseFrom(const QString& file);

}  // namespace store
