/*
 * Loads the known-answer entries of one kind from known-answers.json in a data folder and turns
 * them into Qt Test rows with a string list of args and an expected string. A missing file gives
 * no rows, and the count returned lets the caller fail on that.
 */
#include "KnownAnswers.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace store::test {

std::vector<KnownAnswer> loadKnownAnswers(const QString& dataFolder, const QString& kind) {
    QFile file(dataFolder + QStringLiteral("/known-answers.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<KnownAnswer> answers;
    // Unparsable JSON, or a top level that is not an array, gives an empty array and so no
    // answers.
    const QJsonArray all = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue& entry : all) {
        const QJsonObject object = entry.toObject();
        if (object.value(QStringLiteral("kind")).toString() == kind)
            answers.push_back({object.value(QStringLiteral("args")).toArray(), object.value(QStringLiteral("expected"))});
    }
    return answers;
}

int addTextKnownAnswerRows(const QString& dataFolder, const QString& kind) {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    const std::vector<KnownAnswer> answers = loadKnownAnswers(dataFolder, kind);
    for (size_t i = 0; i < answers.size(); ++i) {
        QStringList args;
        // A value that is not a string becomes an empty string through toString().
        for (const QJsonValue& arg : answers[i].args) args << arg.toString();
        // Rows are named by kind and index, as in "md5Text #0", so a failing row can be found by
        // its place among entries of that kind.
        const QString name = QStringLiteral("%1 #%2").arg(kind).arg(i);
        QTest::newRow(qPrintable(name)) << args << answers[i].expected.toString();
    }
    return int(answers.size());
}

}  // namespace store::test
