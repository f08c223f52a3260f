#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

namespace store::detail {

// The folders, keys and data tables have no index, so a statement per id
// reads the whole table once per id, which grows with the square of a folder
// tree's size. The ids go into a table of the connection's own instead,
// `temp.NAME (id, value)`, that one statement matches in a single pass. A
// later equal id replaces the earlier one, as a later statement would have.
void fillIdTable(Connection& connection, const QString& name, const QStringList& ids,
                 const QStringList& values = {});

// Deletes the credentials of these key files.
void removeEntriesOf(Connection& connection, const QString& userName, const QStringList& keyIds);

}  // namespace store::detail
