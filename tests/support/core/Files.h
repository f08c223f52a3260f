#pragma once

#include <QByteArray>
#include <QString>

// Whole files as bytes, for tests that compare or plant file contents.

// Empty when the file cannot be read.
QByteArray contents(const QString& path);
// A file that cannot be written fails the running test.
void writeFile(const QString& path, const QByteArray& bytes);
