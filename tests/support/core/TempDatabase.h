#pragma once

#include "store/Database.h"
#include "store/Digest.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace store::test {

// A folder of the test's own for kfd.db; the store points at it for as long
// as the object lives.
class TempDatabase {
public:
    TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString folder() const;  // with its trailing separator
    QString path() const;    // folder() + "kfd.db"

    // Each on a fresh connection, as a second program would see the file.
    ResultSet query(const QString& sql, const QStringList& values = {}) const;
    void execute(const QString& sql, const QStringList& values = {}) const;
    int count(const QString& table, const QString& userName) const;  // rows of an account

    // Makes every `event` ("INSERT" or "UPDATE") on `table` whose new row meets
    // `condition` fail, to break a bulk pass in the middle.
    void refuseWhen(const QString& table, const QString& event, const QString& condition) const;

private:
    QTemporaryDir dir_;
};

// The start of a store test: a database of the test's own, and a fatal
// database error that throws (failing the test) instead of ending the process.
std::unique_ptr<TempDatabase> startStoreTest();

// A users row for `name` whose password is the name itself.
void addUser(const QString& databasePath, const QString& name);

// Every row of `table` in stored order, its fields joined by '|': a snapshot
// to compare before and after an operation.
QStringList tableRows(const QString& databasePath, const QString& table);
// How many accounts the file holds.
int userRows(const QString& databasePath);
// The rows of all four tables, each prefixed with its table's name and ':'.
QStringList databaseRows(const QString& databasePath);

// Opens a session for the test's scope and clears it afterwards.
class SessionScope {
public:
    SessionScope(const QString& userName, const QString& key);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;
};

// Runs `fill` in a session of that account, so that what it stores is
// enciphered under the account's own key, as the window would store it.
template <typename Fill>
void asAccount(const QString& user, const QString& password, Fill&& fill) {
    SessionScope session(user, sessionKey(user, password));
    fill();
}

}  // namespace store::test
