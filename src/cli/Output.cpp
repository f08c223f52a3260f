#include "cli/Output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

namespace cli::output {
namespace {

void write(std::FILE* stream, const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream); }

bool isDeleteOrC1(char16_t c) { return c >= 0x7F && c <= 0x9F; }
bool isControl(char16_t c) { return c < 0x20 || isDeleteOrC1(c); }

// `text` with every character `needsEscape` picks written as `prefix` and
// `digits` hexadecimal digits of its code.
QString escaped(const QString& text, bool (*needsEscape)(char16_t), QLatin1StringView prefix, int digits) {
    if (std::none_of(text.cbegin(), text.cend(), [needsEscape](QChar c) { return needsEscape(c.unicode()); }))
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (needsEscape(c.unicode()))
            shown += prefix + QStringLiteral("%1").arg(c.unicode(), digits, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

}  // namespace

QString visible(const QString& text) { return escaped(text, isControl, QLatin1StringView("\\x"), 2); }

void line(const QString& text) { write(stdout, text.toUtf8() + '\n'); }

// JSON escapes the C0 controls itself; DEL and the C1 controls get the same
// \u escape, which reads back as the same text.
void json(const QJsonValue& value) {
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    const QString text = QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    write(stdout, escaped(text, isDeleteOrC1, QLatin1StringView("\\u"), 4).toUtf8());
}

void message(const QString& text) {
    std::fflush(stdout);
    write(stderr, visible(text).toUtf8() + '\n');
}

QJsonValue jsonId(const QString& id) {
    bool isNumber = false;
    const qint64 number = id.toLongLong(&isNumber);
    return isNumber ? QJsonValue(number) : QJsonValue(id);
}

}  // namespace cli::output
