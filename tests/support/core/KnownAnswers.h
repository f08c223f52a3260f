#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <vector>

// The known answers in tests/data/known-answers.json, computed independently
// of this program: the oracle for digests, cipher and exchange file.
namespace store::test {

struct KnownAnswer {
    QJsonArray args;
    QJsonValue expected;
};

std::vector<KnownAnswer> loadKnownAnswers(const QString& dataFolder, const QString& kind);

// For kinds whose arguments and answer are all texts: adds the columns
// "args" (QStringList) and "expected" (QString) and one row per answer.
// Returns the number of rows added.
int addTextKnownAnswerRows(const QString& dataFolder, const QString& kind);

#ifdef KEYFOLD_TEST_DATA
inline QString testDataFolder() { return QStringLiteral(KEYFOLD_TEST_DATA); }
#endif

}  // namespace store::test
