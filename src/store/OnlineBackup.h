#pragma once

#include <QString>

struct sqlite3;

namespace store {

// Copies every page of the open database `source` into the file at
// `targetPath` with SQLite's online backup, so the copy is consistent even
// while another connection writes. A writer on another connection makes the
// backup start over; a lock held a moment makes it wait and try again.
// Throws DatabaseError.
void copyDatabasePages(sqlite3* source, const QString& targetPath);

}  // namespace store
