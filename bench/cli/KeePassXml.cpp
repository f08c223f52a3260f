/*
 * Writes the credentials as KeePass XML, with a Root group holding one named group that holds
 * every entry. Each entry's fields are written as String key and value pairs, and the UUIDs are
 * name-based, so the same input always gives the same file.
 */
#include "KeePassXml.h"

#include <QFile>
#include <QUuid>
#include <QXmlStreamWriter>
#include <stdexcept>

namespace bench::cli {
namespace {

// Fixed UUIDs, so that two fixtures of one size are the same file.
QString uuidOf(const QString& name) {
    // A version 5 UUID is derived from this fixed namespace and the name, so the same name always
    // gets the same UUID; its 16 bytes are stored as base64.
    static const QUuid space = QUuid::fromString(u"{6f1d3c52-8f1e-4a55-9d4b-3c0e8a7b2f10}");
    return QString::fromLatin1(QUuid::createUuidV5(space, name).toRfc4122().toBase64());
}

void field(QXmlStreamWriter& xml, const QString& key, const QString& value) {
    xml.writeStartElement(QStringLiteral("String"));
    xml.writeTextElement(QStringLiteral("Key"), key);
    xml.writeTextElement(QStringLiteral("Value"), value);
    xml.writeEndElement();
}

// Opens a Group element and leaves it open, so the later entries nest inside it; the caller must
// close it.
void group(QXmlStreamWriter& xml, const QString& name) {
    xml.writeStartElement(QStringLiteral("Group"));
    xml.writeTextElement(QStringLiteral("UUID"), uuidOf(QStringLiteral("group/") + name));
    xml.writeTextElement(QStringLiteral("Name"), name);
}

}  // namespace

void writeKeePassXml(const QString& path, const QString& groupName, const std::vector<store::Credential>& entries) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("KeePassFile"));
    xml.writeStartElement(QStringLiteral("Meta"));
    xml.writeTextElement(QStringLiteral("Generator"), QStringLiteral("keyfold-bench"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Root"));
    group(xml, QStringLiteral("Root"));
    group(xml, groupName);
    for (const store::Credential& entry : entries) {
        xml.writeStartElement(QStringLiteral("Entry"));
        // The entry's UUID comes from its id, and the user name serves as both the title and the
        // user name.
        xml.writeTextElement(QStringLiteral("UUID"), uuidOf(QStringLiteral("entry/") + entry.id));
        field(xml, QStringLiteral("Title"), entry.user);
        field(xml, QStringLiteral("UserName"), entry.user);
        field(xml, QStringLiteral("Password"), entry.password);
        field(xml, QStringLiteral("URL"), entry.url);
        field(xml, QStringLiteral("Notes"), entry.description);
        xml.writeEndElement();
    }
    // Two groups were opened with nothing closed between them, so the entries' group closes first
    // and the root group second.
    xml.writeEndElement();  // the entries' group
    xml.writeEndElement();  // the root group
    xml.writeEndElement();  // Root
    xml.writeEndElement();  // KeePassFile
    xml.writeEndDocument();
    // Both the writer's error state and the flush are checked, so a failed write throws rather
    // than leaving a partial file unreported.
    if (xml.hasError() || !file.flush()) throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace bench::cli
