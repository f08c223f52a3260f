#pragma once

#include <QString>

namespace store {

// The tables whose enciphered texts follow the account's key, in the order
// they are re-enciphered.
enum class RekeyTable { Folders, Keys, Credentials };

// What a password change reports while it works; every call comes from the
// thread that runs the change. The default does nothing.
class RekeyProgress {
public:
    virtual ~RekeyProgress() = default;
    // The users row holds the new password hash (not yet committed).
    virtual void passwordRewritten() {}
    // The rows of `table` were read; `rows` of them will be re-enciphered.
    virtual void tableStarted(RekeyTable table, int rows) { (void)table; (void)rows; }
    // One row of `table` was re-enciphered.
    virtual void rowDone(RekeyTable table) { (void)table; }
    // Every row of `table` was re-enciphered.
    virtual void tableDone(RekeyTable table) { (void)table; }
};

// Changes the account's password: rewrites its password hash and
// re-enciphers every folder name, key-file name and credential field from
// `oldKey` to the key of `newPassword`. Everything runs on one connection
// inside one transaction, so the account ends either wholly under the new
// key or untouched: any failure (the file
// missing or locked, a statement failing, a field that does not decipher
// under `oldKey`) rolls everything back and is thrown to the caller.
// Returns the new session key, valid once this returns.
QString rekeyAccount(const QString& userName, const QString& oldKey, const QString& newPassword,
                     RekeyProgress& progress);

}  // namespace store
