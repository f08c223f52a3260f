#include "ExchangeFile.h"

#include "AnsiCodePage.h"
#include "Cipher.h"
#include "CipherDetail.h"
#include "Digest.h"
#include "ExportTarget.h"
#include "HexDigits.h"
#include "StoreSql.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <array>
#include <optional>

namespace store {

namespace {

const QString kBeginLine = QStringLiteral("----- BEGIN KORVANE KEYFOLD FILE -----");
const QString kEndLine = QStringLiteral("----- END KORVANE KEYFOLD FILE -----");
const QString kCrLf = QStringLiteral("\r\n");
const QString kLineBreakMark = QStringLiteral("[CRLF]");
constexpr int kBodyWidth = 69;  // 23 bytes of percent-hex per line
constexpr int kFieldSeparators = 3;

// One record's line of the record text, CR LF included.
QString recordLine(const ExchangeRecord& r) {
    QString description = r.description;
    description.replace(kCrLf, kLineBreakMark);
    return r.user + u'|' + r.password + u'|' + r.url + u'|' + description + kCrLf;
}

// The record text's length in code units, without making it.
qsizetype recordTextLength(const std::vector<ExchangeRecord>& records) {
    const qsizetype markGrowth = kLineBreakMark.size() - kCrLf.size();
    qsizetype length = 0;
    for (const ExchangeRecord& r : records)
        length += r.user.size() + r.password.size() + r.url.size() + r.description.size() + kFieldSeparators +
                  r.description.count(kCrLf) * markGrowth + kCrLf.size();
    return length;
}

std::optional<QStringConverter::Encoding> byteOrderMarkEncoding(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QStringConverter::Utf8;
    if (bytes.startsWith("\xFF\xFE")) return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return QStringConverter::Utf16BE;
    return std::nullopt;
}

char16_t codeOf(QChar c) { return c.unicode(); }
char16_t codeOf(char c) { return static_cast<unsigned char>(c); }
QChar charOf(QChar c) { return c; }
QChar charOf(char c) { return widen(c); }  // the file's ANSI code page

bool isLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

struct LineSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Breaks at CR LF, at a lone CR and at a lone LF; a break at the very end
// adds no empty line. Works on the file's text (UTF-16) or on its ANSI bytes
// alike, so that a file without a byte-order mark is read without a UTF-16
// copy of twice its size.
template <typename View, typename OnLine>
void forEachLine(View text, OnLine onLine) {
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = codeOf(text[i]);
        if (!isLineBreak(c)) continue;
        onLine(LineSpan{start, i});
        if (c == u'\r' && i + 1 < size && codeOf(text[i + 1]) == u'\n') ++i;
        start = i + 1;
    }
    if (start < size) onLine(LineSpan{start, size});
}

// Fields end at the first three '|'; a field whose '|' is missing is empty,
// and the description is whatever follows the last '|' found.
ExchangeRecord parseRecord(QStringView line) {
    QString fields[kFieldSeparators];
    qsizetype start = 0;
    for (QString& field : fields) {
        const qsizetype bar = line.indexOf(u'|', start);
        if (bar < 0) break;
        field = line.mid(start, bar - start).toString();
        start = bar + 1;
    }
    QString description = line.mid(start).toString();
    description.replace(kLineBreakMark, kCrLf, Qt::CaseInsensitive);
    return {fields[0], fields[1], fields[2], description};
}

// The body is every line between the first one and the END line, joined;
// as lines hold no CR or LF, that is the span between them less its line
// breaks. Of the percent-hex, the first character of each triple is never
// looked at, and one or two characters left over at the end are ignored.
template <typename View>
QString decodeBody(View file, qsizetype begin, qsizetype end) {
    QByteArray utf8((end - begin) / 3, Qt::Uninitialized);
    char* out = utf8.data();
    qsizetype high = 0;  // where the triple being read has its first digit
    int place = 0;
    try {
        for (qsizetype i = begin; i < end; ++i) {
            if (isLineBreak(codeOf(file[i]))) continue;
            // A whole triple on one line, as the writer lays them out, in one
            // step; a line break or a bad digit takes the slow way below.
            if (place == 0 && i + 2 < end) {
                const int h = detail::eitherCaseHexValue(codeOf(file[i + 1]));
                const int l = detail::eitherCaseHexValue(codeOf(file[i + 2]));
                if ((h | l) >= 0) {
                    *out++ = char(h << 4 | l);
                    i += 2;
                    continue;
                }
            }
            if (place == 1)
                high = i;
            else if (place == 2)
                *out++ = char(detail::percentHexByte(charOf(file[high]), charOf(file[i])));
            place = place == 2 ? 0 : place + 1;
        }
    } catch (const ConversionError& e) {
        throw ExchangeFileError(QStringLiteral("the body is not percent-hex: ") + QString::fromStdString(e.what()));
    }
    utf8.truncate(out - utf8.constData());
    return QString::fromUtf8(utf8);
}

template <typename View>
QString textOf(View file, LineSpan line) {
    QString text(line.end - line.begin, Qt::Uninitialized);
    for (qsizetype i = line.begin; i < line.end; ++i) text[i - line.begin] = charOf(file[i]);
    return text;
}

template <typename View>
std::vector<ExchangeRecord> readFileText(View file, const RowProgress& progress) {
    // Only the second line and the last three are needed: the BEGIN and END
    // lines are dropped unread, the digest alone decides.
    qsizetype lineCount = 0;
    LineSpan secondLine;
    std::array<LineSpan, 3> lastThree;
    forEachLine(file, [&](LineSpan line) {
        if (lineCount == 1) secondLine = line;
        lastThree = {lastThree[1], lastThree[2], line};
        ++lineCount;
        reportRow(progress);
    });
    if (lineCount < 3) throw ExchangeFileError(QStringLiteral("the file has fewer than three lines"));

    const QString expectedDigest = textOf(file, lastThree[2]);
    const QString text = lineCount == 3 ? QString() : decodeBody(file, secondLine.begin, lastThree[0].end);
    if (md5Text(text) != expectedDigest) throw ExchangeFileError(QStringLiteral("the digest does not match"));

    std::vector<ExchangeRecord> records;
    const QStringView textView(text);
    forEachLine(textView, [&](LineSpan line) {
        records.push_back(parseRecord(textView.sliced(line.begin, line.end - line.begin)));
        reportRow(progress);
    });
    return records;
}

// The body as wrapText(percentHexEncode(utf8), kBodyWidth) lays it out: a
// CR LF after every full line, none after a shorter last one. Written as
// bytes straight away, since the file is plain ASCII: going through UTF-16
// texts of six times the record size made 10,000 records cost five times
// what the bytes need.
class WrappedPercentHex {
public:
    explicit WrappedPercentHex(QByteArray& out) : out_(out) {}
    void append(const QByteArray& utf8) {
        for (const char b : utf8) {
            const auto u = static_cast<unsigned char>(b);
            const char triple[3] = {'%', detail::kUpperHexDigits[u >> 4], detail::kUpperHexDigits[u & 0x0F]};
            out_.append(triple, 3);
            column_ += 3;
            if (column_ == kBodyWidth) {
                out_.append("\r\n", 2);
                column_ = 0;
            }
        }
    }

private:
    QByteArray& out_;
    int column_ = 0;
};

// Every line of the file is ASCII, so its bytes are the same in the ANSI
// code page and in Latin-1. The record text is made one line at a time and
// digested as it goes: the file is the only copy of all the records.
QByteArray exchangeFileBytes(const std::vector<ExchangeRecord>& records) {
    const qsizetype textLength = recordTextLength(records);
    PiecewiseMd5Text digest(textLength);
    QByteArray out;
    out.reserve(textLength * 3 + (textLength * 3 / kBodyWidth + 4) * 2 + kBeginLine.size() + kEndLine.size() + 32);
    out += kBeginLine.toLatin1() + "\r\n";
    WrappedPercentHex body(out);
    for (const ExchangeRecord& r : records) {
        const QString line = recordLine(r);
        digest.add(line);
        body.append(line.toUtf8());
    }
    out += "\r\n" + kEndLine.toLatin1() + "\r\n" + digest.result().toLatin1() + "\r\n";
    return out;
}

}  // namespace

ExchangeFileError::ExchangeFileError(const QString& reason) : std::runtime_error(reason.toStdString()) {}

QString exchangeFileText(const std::vector<ExchangeRecord>& records) {
    return QString::fromLatin1(exchangeFileBytes(records));
}

void writeExchangeFile(const QString& path, const std::vector<ExchangeRecord>& records) {
    const QByteArray bytes = exchangeFileBytes(records);
    writeExportFile(path, [&bytes](QIODevice& out) { out.write(bytes); });
}

std::vector<ExchangeRecord> readExchangeFile(const QByteArray& fileBytes, const RowProgress& progress) {
    // A byte-order mark chooses UTF-8 or UTF-16; without one the file is in
    // the ANSI code page, which is what the writer produces, and is read as
    // the bytes it is.
    const auto encoding = byteOrderMarkEncoding(fileBytes);
    if (!encoding) return readFileText(QByteArrayView(fileBytes), progress);
    QStringDecoder decoder(*encoding);  // skips the byte-order mark itself
    const QString text = decoder.decode(fileBytes);
    return readFileText(QStringView(text), progress);
}

std::vector<Credential> readExchangeCredentials(const QString& path, const RowProgress& progress) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read the file %1: %2").arg(path, file.errorString()).toStdString());
    std::vector<Credential> entries;
    for (const ExchangeRecord& record : readExchangeFile(file.readAll(), progress))
        entries.push_back({QString(), record.user, record.password, record.url, record.description, sql::notFavourite});
    return entries;
}

std::vector<ExchangeRecord> exchangeRecords(const std::vector<Credential>& credentials) {
    std::vector<ExchangeRecord> records;
    records.reserve(credentials.size());
    for (const Credential& entry : credentials)
        records.push_back({entry.user, entry.password, entry.url, entry.description});
    return records;
}

}  // namespace store
