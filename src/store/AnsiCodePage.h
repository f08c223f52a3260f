#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// Windows-1252 stands in for the ANSI code page, so that files move between
// Windows and Linux unchanged. Characters it lacks become '?'.
QByteArray narrow(const QString& text);
QString widen(const QByteArray& bytes);

}  // namespace store
