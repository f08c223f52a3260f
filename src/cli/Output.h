#pragma once

#include <QJsonValue>
#include <QString>

namespace cli {

// Results go to standard output as UTF-8 lines or one JSON document;
// messages go to standard error.
namespace output {

void line(const QString& text);
void json(const QJsonValue& value);
void message(const QString& text);

}  // namespace output
}  // namespace cli
