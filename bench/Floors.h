#pragma once

#include "BenchData.h"

#include <QString>
#include <QStringList>
#include <vector>

// The least work each measured operation's result needs on this machine:
// raw SQLite on one connection, one transaction for writes, one prepared
// statement per kind of row, and the field cipher on the same fields. Each
// yields the same rows or file as the operation it stands beside.
namespace bench::floor {

bool signIn(const Dataset& d);
size_t readTree(const Dataset& d);
std::vector<store::Credential> readCredentials(const Dataset& d, const QString& keyId);
void rewriteTree(const Dataset& d, const std::vector<store::TreeRow>& rows, const QStringList& removedKeyIds);
void exportFile(const QString& path, const std::vector<store::ExchangeRecord>& records);
size_t importFile(const Dataset& d, const QByteArray& fileBytes, const QString& keyId);
int nextFreeDataId(const Dataset& d);

}  // namespace bench::floor
