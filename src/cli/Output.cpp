#include "cli/Output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace cli::output {
namespace {

void write(std::FILE* stream, const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream); }

}  // namespace

void line(const QString& text) { write(stdout, text.toUtf8() + '\n'); }

void json(const QJsonValue& value) {
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    write(stdout, document.toJson(QJsonDocument::Indented));
}

void message(const QString& text) {
    std::fflush(stdout);
    write(stderr, text.toUtf8() + '\n');
}

}  // namespace cli::output
