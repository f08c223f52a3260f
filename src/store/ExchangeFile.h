#pragma once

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

// Writes the file in one piece, replacing an existing one; throws
// std::runtime_error when it cannot be written.
void writeExchangeFile(const QString& path, const std::vector<ExchangeRecord>& records);

// Throws ExchangeFileError for a file that is not valid.
std::vector<ExchangeRecord> readExchangeFile(const QByteArray& fileBytes);

}  // namespace store
