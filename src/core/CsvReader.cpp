#include "core/CsvReader.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <csv.h>
#include <cstring>
#include <optional>

namespace core {
namespace {

constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");

int lineAt(QByteArrayView bytes, qsizetype offset) {
    return 1 + int(std::count(bytes.begin(), bytes.begin() + std::min(offset, bytes.size()), '\n'));
}

// Rows cut at '\n' never split a UTF-8 sequence, so the first line that is
// not UTF-8 on its own is where the file stops being UTF-8.
int firstLineNotUtf8(QByteArrayView bytes) {
    int line = 1;
    for (qsizetype start = 0; start < bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        if (!bytes.sliced(start, end - start).isValidUtf8()) return line;
        start = end + 1;
    }
    return line;
}

void checkText(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    if (const void* nul = std::memchr(bytes.data(), 0, size_t(bytes.size())))
        throw CsvError(lineAt(bytes, static_cast<const char*>(nul) - bytes.data()),
                       QStringLiteral("the file holds a NUL byte, so it is not a text file."));
    if (!bytes.isValidUtf8()) throw CsvError(firstLineNotUtf8(bytes), QStringLiteral("the text is not valid UTF-8."));
}

// libcsv trims blanks and tabs around unquoted fields unless told that
// nothing is a blank; a password may well begin with one.
int noBlanks(unsigned char) { return 0; }

// What the parser's callbacks build. libcsv is C: nothing may be thrown
// through it, so the first fault is kept and everything after it ignored.
class TableBuilder {
public:
    explicit TableBuilder(const store::RowProgress& progress) : progress_(progress) {}

    static void fieldEnded(void* data, size_t size, void* self) {
        static_cast<TableBuilder*>(self)->addField(static_cast<const char*>(data), qsizetype(size));
    }
    // With CSV_REPALL_NL every line break outside a row comes here too, with
    // no field before it: a blank line, or the LF of a CR LF.
    static void rowEnded(int terminator, void* self) { static_cast<TableBuilder*>(self)->endRow(terminator); }

    // The line the field being read began on.
    int line() const { return line_; }
    // Where the row being read began.
    int rowStart() const { return fields_.isEmpty() ? line_ : rowStart_; }
    const std::optional<CsvError>& fault() const { return fault_; }
    CsvTable take() { return std::move(table_); }

private:
    void addField(const char* data, qsizetype size) {
        if (fields_.isEmpty()) rowStart_ = line_;
        // A field that begins with U+FEFF keeps it: text is stored as
        // typed, and only the file's own byte-order mark is dropped.
        if (!fault_) fields_ << QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(
                                    QByteArrayView(data, size));
        line_ += int(std::count(data, data + size, '\n'));
    }

    void endRow(int terminator) {
        if (!fields_.isEmpty()) {
            if (!fault_) addRow();
            fields_.clear();
        }
        if (terminator == '\n') ++line_;
    }

    void addRow() {
        if (!haveHeader_) {
            table_.header = fields_;
            haveHeader_ = true;
        } else if (fields_.size() > table_.header.size()) {
            fault_.emplace(rowStart_, QStringLiteral("the row has %1 fields, but the header row names only %2 columns.")
                                          .arg(fields_.size())
                                          .arg(table_.header.size()));
            return;
        } else {
            table_.rows.push_back({rowStart_, fields_});
        }
        store::reportRow(progress_);
    }

    const store::RowProgress& progress_;
    CsvTable table_;
    QStringList fields_;
    bool haveHeader_ = false;
    int line_ = 1;
    int rowStart_ = 1;
    std::optional<CsvError> fault_;
};

class Parser {
public:
    Parser() {
        if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0)
            throw CsvError(0, QStringLiteral("The CSV reader could not start."));
        csv_set_space_func(&parser_, noBlanks);
    }
    ~Parser() { csv_free(&parser_); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    csv_parser* get() { return &parser_; }

private:
    csv_parser parser_{};
};

[[noreturn]] void throwMisplacedQuote(QByteArrayView bytes, size_t parsed, const TableBuilder& builder) {
    const int at = lineAt(bytes, qsizetype(parsed));
    const int fieldStart = builder.line();
    if (fieldStart < at)
        throw CsvError(at, QStringLiteral("a quote stands where none may; the quoted field that begins on line %1 "
                                          "is not closed where it should be.")
                               .arg(fieldStart));
    throw CsvError(at, QStringLiteral("a quote stands where none may (inside a field that does not begin with a "
                                      "quote, or right after a closing quote)."));
}

}  // namespace

CsvError::CsvError(int line, const QString& reason)
    : std::runtime_error((line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(reason) : reason).toStdString()),
      line_(line) {}

CsvTable parseCsv(QByteArrayView bytes, const store::RowProgress& progress) {
    if (bytes.startsWith(byteOrderMark)) bytes = bytes.sliced(byteOrderMark.size());
    checkText(bytes);

    Parser parser;
    TableBuilder builder(progress);
    const char* data = bytes.isEmpty() ? "" : bytes.data();
    const size_t parsed = csv_parse(parser.get(), data, size_t(bytes.size()), &TableBuilder::fieldEnded,
                                    &TableBuilder::rowEnded, &builder);
    if (parsed < size_t(bytes.size())) {
        if (csv_error(parser.get()) == CSV_EPARSE) throwMisplacedQuote(bytes, parsed, builder);
        throw CsvError(0, QStringLiteral("The file is too large to read."));
    }
    // Before the last row is finished: it is the one left open.
    const int openField = builder.line();
    if (csv_fini(parser.get(), &TableBuilder::fieldEnded, &TableBuilder::rowEnded, &builder) != 0 ||
        csv_error(parser.get()) == CSV_EPARSE)
        throw CsvError(openField, QStringLiteral("a quoted field begins here and is never closed."));
    if (builder.fault()) throw *builder.fault();

    CsvTable table = builder.take();
    if (table.header.isEmpty()) throw CsvError(1, QStringLiteral("the file holds no header row."));
    if (std::all_of(table.header.cbegin(), table.header.cend(), [](const QString& name) { return name.trimmed().isEmpty(); }))
        throw CsvError(1, QStringLiteral("the first row names no column, so it is not a header row."));
    return table;
}

CsvTable readCsvFile(const QString& path, const store::RowProgress& progress) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CsvError(0, QStringLiteral("The file cannot be read: %1").arg(file.errorString()));
    const auto tooLarge = [] {
        return CsvError(0, QStringLiteral("The file is larger than %1 MB, the most that can be imported.")
                               .arg(maxCsvFileBytes / (1024 * 1024)));
    };
    if (file.size() > maxCsvFileBytes) throw tooLarge();
    // A file that grows while it is read is cut off here, not read on.
    const QByteArray bytes = file.read(maxCsvFileBytes + 1);
    if (bytes.size() > maxCsvFileBytes) throw tooLarge();
    if (file.error() != QFileDevice::NoError)
        throw CsvError(0, QStringLiteral("The file cannot be read: %1").arg(file.errorString()));
    return parseCsv(bytes, progress);
}

}  // namespace core
