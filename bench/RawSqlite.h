/*
 * RAII wrappers over the SQLite C API that throw std::runtime_error when opening, preparing,
 * executing or stepping fails. RawStatement borrows its RawDb's handle, so the RawDb must outlive
 * every statement made from it. A statement is used by binding its 1-based parameters, then
 * calling step() until it returns false, reading columns after each true. runAndReset() then
 * leaves it ready to run again, which lets one prepared statement write many rows.
 */
#pragma once

#include "FloorCipher.h"

#include <QString>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

// SQLite as the floors use it: no layer of the program's own between the
// benchmark and the library.
namespace bench::floor {

class RawDb {
public:
    explicit RawDb(const QString& path) {
        // SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE: the database file must already exist,
        // or the constructor throws.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("floor: cannot open the database");
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    // Runs one or more statements with no result callback, e.g. "BEGIN" or "COMMIT", and throws
    // SQLite's own message on failure.
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class RawStatement {
public:
    RawStatement(RawDb& db, const char* sql) {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db.handle()));
    }
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because `utf8` is destroyed
    // when this returns; the size is passed so no terminator is needed.
    RawStatement& bind(int index, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    RawStatement& bind(int index, const std::string& ascii) {
        sqlite3_bind_text(stmt_, index, ascii.data(), int(ascii.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Returns true while a row is ready and false once the statement is done; any other code, such
    // as a constraint failure, throws.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) throw std::runtime_error("floor: step failed");
        return false;
    }
    // sqlite3_reset keeps the current bindings, so the next run only needs to rebind the values
    // that change.
    void runAndReset() {
        while (step()) {
        }
        sqlite3_reset(stmt_);
    }
    // The column pointer stays valid only until the next step or reset, so the text is copied into
    // a QString here.
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    }
    int integer(int column) const { return sqlite3_column_int(stmt_, column); }
    qint64 integer64(int column) const { return sqlite3_column_int64(stmt_, column); }
    // Hands the column's hex text and its byte length straight to the cipher, with no QString made
    // first.
    QString decrypt(int column, const MinimalCipher& cipher) const {
        const auto* hex = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return cipher.decrypt(hex, sqlite3_column_bytes(stmt_, column));
    }
    std::string bytes(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return std::string(text, size_t(sqlite3_column_bytes(stmt_, column)));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace bench::floor
