/*
 * Thin wrapper over the SQLite C API. Connection owns the sqlite3 handle, and each Statement
 * prepares on a Connection it borrows. Every failing result code becomes a DatabaseError, thrown
 * by Connection::fail with the connection's last error message. A Transaction begins on
 * construction and rolls back on destruction unless commit() returned. ResultSet keeps a whole
 * query's rows as text for lookup by column name.
 */
#include "Database.h"

#include <sqlite3.h>

namespace store {

namespace {

QString fromUtf8(const unsigned char* text) {
    // A NULL column gives a null QString.
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

}  // namespace

// The SQLite code is kept as well as the message, so callers can tell the failure kind apart.
DatabaseError::DatabaseError(const QString& step, int code, const QString& sqliteMessage)
    : std::runtime_error(QStringLiteral("Database error in step \"%1\": SQLite result code %2: %3")
                             .arg(step)
                             .arg(code)
                             .arg(sqliteMessage)
                             .toStdString()),
      code_(code) {}

// ---- ResultSet ----

ResultSet::ResultSet(QStringList columns, std::vector<QStringList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {
    // The first of two equally named columns wins, as a lookup by name would.
    for (int i = int(columns_.size()) - 1; i >= 0; --i) indexByLowerName_.insert(columns_[i].toLower(), i);
}

int ResultSet::columnIndex(const QString& column) const {
    // Lookup is case-insensitive through the lower-cased name map; a missing column gives -1.
    return indexByLowerName_.value(column.toLower(), -1);
}

QString ResultSet::field(const QString& column) const {
    const int index = columnIndex(column);
    // An unknown column throws with SQLITE_ERROR, and being past the last row throws with
    // SQLITE_RANGE.
    if (index < 0) throw DatabaseError(QStringLiteral("field"), SQLITE_ERROR, QStringLiteral("no such column: ") + column);
    if (eof()) throw DatabaseError(QStringLiteral("field"), SQLITE_RANGE, QStringLiteral("no current row"));
    return rows_[current_][index];
}

// ---- Statement ----

Statement::Statement(Connection& connection, const QString& sql) : connection_(connection) {
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(connection_.handle(), utf8.constData(), int(utf8.size()), &handle_, nullptr);
    if (rc != SQLITE_OK) connection_.fail(QStringLiteral("prepare"), rc);
}

Statement::~Statement() { sqlite3_finalize(handle_); }

void Statement::bindText(int index, QByteArrayView utf8) {
    // An empty value is bound as empty text, never as NULL.
    const char* text = utf8.isEmpty() ? "" : utf8.data();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's temporary UTF-8 buffer may be
    // freed right after.
    const int rc = sqlite3_bind_text(handle_, index, text, int(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) connection_.fail(QStringLiteral("bind"), rc);
}

void Statement::bind(const QStringList& values) {
    // Reset makes a used statement runnable again. Clearing the bindings sets any parameter beyond
    // values.size() to NULL instead of leaving the previous call's value.
    sqlite3_reset(handle_);
    sqlite3_clear_bindings(handle_);
    for (int i = 0; i < values.size(); ++i) bindText(i + 1, values[i].toUtf8());
}

bool Statement::step() {
    const int rc = sqlite3_step(handle_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any code other than ROW or DONE throws here.
    connection_.fail(QStringLiteral("step"), rc);
}

void Statement::run(const QStringList& values) {
    bind(values);
    // Every result row is stepped over and discarded, so the statement runs to completion.
    while (step()) {
    }
}

void Statement::runWithRowOf(const Statement& row) {
    sqlite3_reset(handle_);
    sqlite3_clear_bindings(handle_);
    for (int i = 0; i < row.columnCount(); ++i) {
        // Values are copied with their SQLite types intact; nothing is converted through text.
        const int rc = sqlite3_bind_value(handle_, i + 1, sqlite3_column_value(row.handle_, i));
        if (rc != SQLITE_OK) connection_.fail(QStringLiteral("bind"), rc);
    }
    while (step()) {
    }
}

void Statement::runUtf8(std::span<const QByteArrayView> values) {
    sqlite3_reset(handle_);
    sqlite3_clear_bindings(handle_);
    int index = 0;
    for (const QByteArrayView value : values) bindText(++index, value);
    while (step()) {
    }
}

QString Statement::column(int index) const { return fromUtf8(sqlite3_column_text(handle_, index)); }

QByteArrayView Statement::columnUtf8(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle_, index));
    if (!text) return {};
    // qstrnlen stops at the first NUL. Example: a 5-byte value with a NUL at offset 2 gives a
    // 2-byte view. The view points into SQLite's buffer and lasts only until the statement is
    // stepped or reset.
    return QByteArrayView(text, qsizetype(qstrnlen(text, size_t(sqlite3_column_bytes(handle_, index)))));
}

int Statement::columnCount() const { return sqlite3_column_count(handle_); }

QString Statement::columnName(int index) const { return QString::fromUtf8(sqlite3_column_name(handle_, index)); }

int Statement::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// ---- Connection ----

Connection::Connection(const QString& path, Access access) {
    const QByteArray utf8 = path.toUtf8();
    // ReadOnly never creates the file; the other access mode creates it when it is missing.
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(utf8.constData(), &db_, flags, nullptr);
    if (rc == SQLITE_OK) return;
    // A failed open may still hand back a handle that carries the error message. It is closed
    // either way, and closing a null handle does nothing.
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw DatabaseError(QStringLiteral("open"), rc, message);
}

Connection::~Connection() {
    if (!db_) return;
    // An open transaction is rolled back before closing, so closing never leaves partial writes
    // pending.
    if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

void Connection::fail(const QString& step, int code) const {
    throw DatabaseError(step, code, QString::fromUtf8(sqlite3_errmsg(db_)));
}

void Connection::execute(const QString& sql, const QStringList& values) {
    Statement statement(*this, sql);
    statement.run(values);
}

ResultSet Connection::query(const QString& sql, const QStringList& values) {
    Statement statement(*this, sql);
    // Column names are read from the prepared statement before any row is stepped, and every value
    // is read as text.
    const int count = statement.columnCount();
    QStringList columns;
    for (int i = 0; i < count; ++i) columns << statement.columnName(i);

    std::vector<QStringList> rows;
    statement.forEach(values, [&](const Statement& row) {
        QStringList fields;
        fields.reserve(count);
        for (int i = 0; i < count; ++i) fields << row.column(i);
        rows.push_back(std::move(fields));
    });
    return ResultSet(std::move(columns), std::move(rows));
}

namespace {

void runControl(Connection& connection, const char* sql, const QString& step) {
    // Used for the parameterless control statements, run through sqlite3_exec.
    const int rc = sqlite3_exec(connection.handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) connection.fail(step, rc);
}

}  // namespace

void Connection::begin() { runControl(*this, "BEGIN", QStringLiteral("begin")); }

void Connection::commit() { runControl(*this, "COMMIT", QStringLiteral("commit")); }

void Connection::rollback() { runControl(*this, "ROLLBACK", QStringLiteral("rollback")); }

// SQLite leaves autocommit mode only while a transaction is open.
bool Connection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

// ---- Transaction ----

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }

Transaction::~Transaction() {
    // Nothing is done when already committed, or when SQLite has already ended the transaction
    // after an error.
    if (done_ || !connection_.inTransaction()) return;
    try {
        connection_.rollback();
    } catch (const DatabaseError&) {
        // Closing the connection rolls back whatever is left.
    }
}

void Transaction::commit() {
    connection_.commit();
    // done_ is set only once commit has returned. If commit throws, the destructor still tries a
    // rollback.
    done_ = true;
}

}  // namespace store
