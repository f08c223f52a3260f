#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// Any failure of the database layer. The message names the failing step and
// carries SQLite's result code and message.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& step, int code, const QString& sqliteMessage);
    int code() const { return code_; }

private:
    int code_;
};

// A query result held in full: rows by count, a current row, fields by
// column name (case-insensitive) as text; NULL reads as empty text.
class ResultSet {
public:
    ResultSet() = default;
    ResultSet(QStringList columns, std::vector<QStringList> rows);

    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return int(columns_.size()); }
    bool eof() const { return current_ >= rows_.size(); }
    void next() { ++current_; }
    // Throws DatabaseError for an unknown column or past the last row.
    QString field(const QString& column) const;
    QString fieldAt(int row, int column) const { return rows_[size_t(row)][column]; }
    int columnIndex(const QString& column) const;  // -1 when absent

private:
    QStringList columns_;
    QHash<QString, int> indexByLowerName_;
    std::vector<QStringList> rows_;
    size_t current_ = 0;
};

class Connection;

// A prepared statement for bulk work: bind text values and run it again and
// again without preparing it anew.
class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void run(const QStringList& values);  // a writing statement, to completion
    // Runs a writing statement with the values of the current row of `row`,
    // each as stored there: NULL, number, text or blob.
    void runWithRowOf(const Statement& row);
    // The same with values that are UTF-8 already, as bulk work has them:
    // no QString and no conversion per value.
    void runUtf8(std::span<const QByteArrayView> values);
    void runUtf8(std::initializer_list<QByteArrayView> values) { runUtf8(std::span(values.begin(), values.size())); }
    // Steps a query row by row; the callback reads columns by index as text.
    template <typename RowFn>
    void forEach(const QStringList& values, RowFn&& onRow);
    QString column(int index) const;  // NULL reads as empty text
    // The column's UTF-8 text as SQLite holds it, up to a NUL as column()
    // reads it; valid until the next step.
    QByteArrayView columnUtf8(int index) const;
    int columnIndex(const QString& name) const;  // case-insensitive, -1 when absent
    int columnCount() const;
    QString columnName(int index) const;

private:
    void bind(const QStringList& values);
    void bindText(int index, QByteArrayView utf8);
    bool step();  // true while a row is ready

    Connection& connection_;
    sqlite3_stmt* handle_ = nullptr;
};

// One open handle on the database file, owned by the operation that opened
// it; an open transaction is rolled back when it closes.
class Connection {
public:
    enum class Access { ReadWrite, ReadOnly };
    // ReadWrite creates a missing file; ReadOnly never creates nor writes one.
    explicit Connection(const QString& path, Access access = Access::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void execute(const QString& sql, const QStringList& values = {});
    ResultSet query(const QString& sql, const QStringList& values = {});
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(const QString& step, int code) const;

private:
    sqlite3* db_ = nullptr;
};

// Begins on construction; rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

template <typename RowFn>
void Statement::forEach(const QStringList& values, RowFn&& onRow) {
    bind(values);
    while (step()) onRow(*this);
}

}  // namespace store
