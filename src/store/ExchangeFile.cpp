#include "ExchangeFile.h"

#include "AnsiCodePage.h"
#include "Cipher.h"
#include "Digest.h"
#include "StoreSql.h"

#include <QFile>
#include <QSaveFile>
#include "PrivateFile.h"

#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace store {

namespace {

const QString kBeginLine = QStringLiteral("----- BEGIN KORVANE KEYFOLD FILE -----");
const QString kEndLine = QStringLiteral("----- END KORVANE KEYFOLD FILE -----");
const QString kCrLf = QStringLiteral("\r\n");
const QString kLineBreakMark = QStringLiteral("[CRLF]");
constexpr int kBodyWidth = 69;  // 23 bytes of percent-hex per line
constexpr int kFieldSeparators = 3;

QString recordText(const std::vector<ExchangeRecord>& records) {
    QString text;
    for (const ExchangeRecord& r : records) {
        QString description = r.description;
        description.replace(kCrLf, kLineBreakMark);
        text += r.user + u'|' + r.password + u'|' + r.url + u'|' + description + kCrLf;
    }
    return text;
}

std::optional<QStringConverter::Encoding> byteOrderMarkEncoding(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QStringConverter::Utf8;
    if (bytes.startsWith("\xFF\xFE")) return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return QStringConverter::Utf16BE;
    return std::nullopt;
}

// A byte-order mark chooses UTF-8 or UTF-16; without one the file is in the
// ANSI code page, which is what the writer produces.
QString decodeFileText(const QByteArray& bytes) {
    const auto encoding = byteOrderMarkEncoding(bytes);
    if (!encoding) return widen(bytes);
    QStringDecoder decoder(*encoding);  // skips the byte-order mark itself
    return decoder.decode(bytes);
}

// Breaks at CR LF, at a lone CR and at a lone LF; a break at the very end
// adds no empty line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < size) lines << text.mid(start);
    return lines;
}

// Fields end at the first three '|'; a field whose '|' is missing is empty,
// and the description is whatever follows the last '|' found.
ExchangeRecord parseRecord(const QString& line) {
    QStringList fields;
    qsizetype start = 0;
    for (int n = 0; n < kFieldSeparators; ++n) {
        const qsizetype bar = line.indexOf(u'|', start);
        if (bar < 0) break;
        fields << line.mid(start, bar - start);
        start = bar + 1;
    }
    while (fields.size() < kFieldSeparators) fields << QString();
    QString description = line.mid(start);
    description.replace(kLineBreakMark, kCrLf, Qt::CaseInsensitive);
    return {fields[0], fields[1], fields[2], description};
}

QString decodeBody(const QString& body) {
    try {
        return QString::fromUtf8(percentHexDecode(body));
    } catch (const ConversionError& e) {
        throw ExchangeFileError(QStringLiteral("the body is not percent-hex: ") + QString::fromStdString(e.what()));
    }
}

// The body as wrapText(percentHexEncode(utf8), kBodyWidth) lays it out: a
// CR LF after every full line, none after a shorter last one. Written as
// bytes straight away, since the file is plain ASCII: going through UTF-16
// texts of six times the record size made 10,000 records cost five times
// what the bytes need.
void appendWrappedPercentHex(QByteArray& out, const QByteArray& utf8) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    int column = 0;
    for (const char b : utf8) {
        const auto u = static_cast<unsigned char>(b);
        out += '%';
        out += kHexDigits[u >> 4];
        out += kHexDigits[u & 0x0F];
        column += 3;
        if (column == kBodyWidth) {
            out += "\r\n";
            column = 0;
        }
    }
}

// Every line of the file is ASCII, so its bytes are the same in the ANSI
// code page and in Latin-1.
QByteArray exchangeFileBytes(const std::vector<ExchangeRecord>& records) {
    const QString text = recordText(records);
    const QByteArray utf8 = text.toUtf8();
    const QByteArray crLf = kCrLf.toLatin1();
    QByteArray out;
    out.reserve(utf8.size() * 3 + (utf8.size() * 3 / kBodyWidth + 4) * 2 + kBeginLine.size() + kEndLine.size() + 32);
    out += kBeginLine.toLatin1() + crLf;
    appendWrappedPercentHex(out, utf8);
    out += crLf + kEndLine.toLatin1() + crLf + md5Text(text).toLatin1() + crLf;
    return out;
}

}  // namespace

ExchangeFileError::ExchangeFileError(const QString& reason) : std::runtime_error(reason.toStdString()) {}

QString exchangeFileText(const std::vector<ExchangeRecord>& records) {
    return QString::fromLatin1(exchangeFileBytes(records));
}

void writeExchangeFile(const QString& path, const std::vector<ExchangeRecord>& records) {
    QString error;
    if (!writePrivateFile(path, exchangeFileBytes(records), &error))
        throw std::runtime_error(QStringLiteral("Cannot write the file %1: %2").arg(path, error).toStdString());
}

std::vector<ExchangeRecord> readExchangeFile(const QByteArray& fileBytes) {
    QStringList lines = splitLines(decodeFileText(fileBytes));
    if (lines.size() < 3) throw ExchangeFileError(QStringLiteral("the file has fewer than three lines"));

    // The BEGIN and END lines are dropped unread: only the digest decides.
    lines.removeFirst();
    lines.removeAt(lines.size() - 2);
    const QString expectedDigest = lines.takeLast();

    const QString text = decodeBody(lines.join(QString()));
    if (md5Text(text) != expectedDigest) throw ExchangeFileError(QStringLiteral("the digest does not match"));

    std::vector<ExchangeRecord> records;
    for (const QString& line : splitLines(text)) records.push_back(parseRecord(line));
    return records;
}

std::vector<Credential> readExchangeCredentials(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read the file %1: %2").arg(path, file.errorString()).toStdString());
    std::vector<Credential> entries;
    for (const ExchangeRecord& record : readExchangeFile(file.readAll()))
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
