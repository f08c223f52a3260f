/*
 * Reads a whole file, giving an empty array when it cannot be opened, and writes one, failing the
 * running test when opening or writing falls short.
 */
#include "support/core/Files.h"

#include <QFile>
#include <QTest>

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}
