/*
 * Fills a temporary id table on a connection and uses it to delete the credentials under a set of
 * key files with one statement instead of one per id.
 */
#include "IdTable.h"

namespace store::detail {

void fillIdTable(Connection& connection, const QString& name, const QStringList& ids, const QStringList& values) {
    const QString table = QStringLiteral("temp.") + name;
    // Dropped first, so a table left by an earlier call on the same connection starts empty again.
    connection.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    connection.execute(QStringLiteral("CREATE TEMP TABLE %1 (id TEXT PRIMARY KEY, value TEXT)").arg(name));
    Statement add(connection, QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (?, ?)").arg(table));
    // values.value(i) gives a default QString past the end of `values`, so with no values every
    // row gets an empty value.
    for (qsizetype i = 0; i < ids.size(); ++i) add.run({ids[i], values.value(i)});
}

void removeEntriesOf(Connection& connection, const QString& userName, const QStringList& keyIds) {
    // With no ids, no table is made and no statement runs.
    if (keyIds.isEmpty()) return;
    fillIdTable(connection, QStringLiteral("removed_keys"), keyIds);
    connection.execute(QStringLiteral("DELETE FROM data WHERE user_id = ? AND parent_id IN "
                                      "(SELECT id FROM temp.removed_keys)"),
                       {userName});
}

}  // namespace store::detail
