#pragma once

#include <QString>
#include <QStringList>

// Statements shared by the single-row operations and the bulk ones, so that
// both write rows in the same column order. Internal to the store.
namespace store::sql {

// The tables as every database of this program holds them: all text, column
// order significant, since rows are inserted by position.
inline const QStringList createTables = {
    QStringLiteral("CREATE TABLE folders (folder_id varchar, parent_id varchar, child_index varchar, "
                   "user_id varchar, color varchar, name varchar)"),
    QStringLiteral("CREATE TABLE users (userid varchar NOT NULL PRIMARY KEY UNIQUE, password varchar NOT NULL)"),
    QStringLiteral("CREATE TABLE keys (user_id varchar, key_id varchar, parent_id varchar, name varchar)"),
    QStringLiteral("CREATE TABLE data (data_id varchar, parent_id varchar, user_id varchar, username varchar, "
                   "password varchar, url varchar, description text, fav varchar)"),
};

// folder id, parent id, depth, user name, colour, enciphered name
inline const QString insertFolder = QStringLiteral("INSERT INTO folders VALUES (?, ?, ?, ?, ?, ?)");
// user name, key id, parent id, enciphered name
inline const QString insertKey = QStringLiteral("INSERT INTO keys VALUES (?, ?, ?, ?)");
// data id, parent id, user name, four enciphered fields, favourite flag
inline const QString insertEntry = QStringLiteral("INSERT INTO data VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

inline const QString deleteFoldersOf = QStringLiteral("DELETE FROM folders WHERE user_id = ?");
inline const QString deleteKeysOf = QStringLiteral("DELETE FROM keys WHERE user_id = ?");
inline const QString deleteDataOf = QStringLiteral("DELETE FROM data WHERE user_id = ?");
inline const QString deleteUser = QStringLiteral("DELETE FROM users WHERE userid = ?");

inline const QString dataIdsOf = QStringLiteral("SELECT data_id FROM data WHERE user_id = ?");
inline const QString folderIdsOf = QStringLiteral("SELECT folder_id FROM folders WHERE user_id = ?");
inline const QString keyIdsOf = QStringLiteral("SELECT key_id FROM keys WHERE user_id = ?");

inline const QString notFavourite = QStringLiteral("0");
inline const QString favourite = QStringLiteral("1");
// The colour of a folder made without one chosen ("Normal").
inline const QString normalColour = QStringLiteral("0");

}  // namespace store::sql
