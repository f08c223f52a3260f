#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Every operation makes sure the database exists, opens its own connection,
// binds every value as text and closes the connection whatever happens.
// Failures travel to the caller as DatabaseError or ConversionError.
namespace store {

// The fixed table and id-column names callers may pass.
namespace table {
inline const QString folders = QStringLiteral("folders");
inline const QString keys = QStringLiteral("keys");
inline const QString data = QStringLiteral("data");
}  // namespace table
namespace column {
inline const QString folderId = QStringLiteral("folder_id");
inline const QString keyId = QStringLiteral("key_id");
inline const QString dataId = QStringLiteral("data_id");
}  // namespace column

// The smallest non-negative id not yet used by the account in the table.
QString nextFreeId(const QString& userName, const QString& tableName, const QString& idColumn);
// Pure form of the same rule over ids as stored (trimmed, then converted).
int smallestFreeId(const QStringList& storedIds);

bool nameExists(const QString& userName, const QString& parentId, const QString& plainName,
                const QString& tableName);

// A credential's four fields in plain text; they are stored enciphered.
struct EntryFields {
    QString user;
    QString password;
    QString url;
    QString description;
};

// What the user creates: each call checks the name where the tree needs it
// unique, takes the smallest free id and inserts the row in one transaction
// on one connection, so that no other writer can take the id or the name in
// between. They return the new id, or nothing when the name is already
// taken under that parent.
std::optional<QString> addFolder(const QString& userName, const QString& parentId, const QString& depth,
                                 const QString& plainName, const QString& colour);
std::optional<QString> addKey(const QString& userName, const QString& parentId, const QString& plainName);
QString addEntry(const QString& userName, const QString& keyId, const EntryFields& fields);

void insertFolder(const QString& userName, const QString& folderId, const QString& parentId,
                  const QString& depth, const QString& plainName, const QString& colour);
void moveFolder(const QString& userName, const QString& folderId, const QString& parentId,
                const QString& depth);
void updateFolder(const QString& userName, const QString& folderId, const QString& plainName,
                  const QString& colour);
void deleteAllFolders(const QString& userName);
void deleteAllKeys(const QString& userName);

void insertKey(const QString& userName, const QString& keyId, const QString& parentId,
               const QString& plainName);
void moveKey(const QString& userName, const QString& keyId, const QString& parentId);
void renameKey(const QString& userName, const QString& keyId, const QString& plainName);

// A credential with an id of the caller's choice, never a favourite.
void insertEntry(const QString& userName, const QString& dataId, const QString& parentId, const EntryFields& fields);
void setEntryFavourite(const QString& userName, const QString& dataId, const QString& flag);
void deleteEntry(const QString& userName, const QString& dataId);
void updateEntry(const QString& userName, const QString& dataId, const EntryFields& fields);

// Deletes these folders and key files with the credentials of the key files,
// in one transaction: for a tree that may not be written back whole.
void deleteTreeNodes(const QString& userName, const QStringList& folderIds, const QStringList& keyIds);
// Removes the users row and every folders, keys and data row of the account,
// all or nothing.
void deleteAccount(const QString& userName);

// Whether folders, key files or credentials are stored under another
// spelling of `userName` with the same account id. The id digests only the
// first half of the name, so both spellings sign in to one account record,
// each with rows of its own: deleting the record, or changing its password,
// from one of them would orphan the other's rows.
bool rowsUnderAnotherSpelling(const QString& userName);

bool userExists(const QString& accountIdText);
bool checkCredentials(const QString& accountIdText, const QString& passwordHashText);

namespace testing {
// Runs inside the creating transaction, after the id is taken and before the
// row is inserted (tests let another writer try to get in between).
void setAfterIdTaken(std::function<void()> step);
}  // namespace testing

}  // namespace store
