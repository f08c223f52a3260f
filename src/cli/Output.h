#pragma once

#include <QJsonValue>
#include <QString>

namespace cli {

// Results go to standard output as UTF-8 lines or one JSON document;
// messages go to standard error.
namespace output {

// Text from the vault or from the command line as plain output shows it:
// every C0 and C1 control character and DEL written out as "\xNN". A name or
// an address is text, never a command to the terminal: it cannot colour the
// screen, move the cursor or print over what came before it.
QString visible(const QString& text);

// `text` as it is, then a line break: the caller makes its fields visible.
void line(const QString& text);
void json(const QJsonValue& value);
// Stored ids are whole numbers kept as text; a script reads them as numbers.
QJsonValue jsonId(const QString& id);
// A whole message made visible: it may quote names and paths.
void message(const QString& text);

}  // namespace output
}  // namespace cli
