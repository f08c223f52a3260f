#pragma once

#include "RowProgress.h"
#include "StoredRows.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

// The exchange file (*.kfd): the credentials of one key file in plain form,
// percent-hex encoded between a BEGIN and an END line, followed by the
// md5Text digest of the record text so that a damaged file is refused.
namespace store {

struct ExchangeRecord {
    QString user, password, url, description;
};

// A file that is not a valid exchange file: too few lines, a body that is
// not percent-hex, or a digest that does not match.
class ExchangeFileError : public std::runtime_error {
public:
    explicit ExchangeFileError(const QString& reason);
};

// The whole file as text, every line ending in CR LF.
QString exchangeFileText(const std::vector<ExchangeRecord>& records);

// Writes the file as an export (ExportTarget.h): in one piece, owner-only,
// replacing an existing file but never one it must not. Throws ExportRefused
// or std::runtime_error.
void writeExchangeFile(const QString& path, const std::vector<ExchangeRecord>& records);

// Throws ExchangeFileError for a file that is not valid. `progress` hears of
// every line of the file and then of every record.
std::vector<ExchangeRecord> readExchangeFile(const QByteArray& fileBytes, const RowProgress& progress = {});

// The whole file at `path`, checked before anything is stored, as
// credentials ready for insertEntries: no id, never favourites. Throws
// std::runtime_error when the file cannot be read, ExchangeFileError when it
// is not valid.
std::vector<Credential> readExchangeCredentials(const QString& path, const RowProgress& progress = {});

// The credentials as the file writes them, in order.
std::vector<ExchangeRecord> exchangeRecords(const std::vector<Credential>& credentials);

}  // namespace store
