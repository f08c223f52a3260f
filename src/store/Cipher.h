#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace store {

// The error of a text that is not a number, worded as stored files' readers
// have always worded it: "'$ZZ' is not a valid integer value".
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& offendingText);
};

// Enciphered text: hex of RC4(key, percent-hex(UTF-8(widen(narrow(text))))).
// This is the stored format of every name and field; keep it exact.
QString encryptText(const QString& text);  // under the session key of the moment
QString decryptText(const QString& enciphered);
QString encryptWithKey(const QString& text, const QString& key);
QString decryptWithKey(const QString& enciphered, const QString& key);

QByteArray rc4Encrypt(const QByteArray& plainAnsi, const QByteArray& key);
QByteArray rc4Decrypt(const QByteArray& hexText, const QByteArray& key);

QString percentHexEncode(const QByteArray& bytes);
QByteArray percentHexDecode(const QString& text);  // throws ConversionError
QString hexEncode(const QByteArray& bytes);
QByteArray hexDecode(const QString& hexText);

}  // namespace store
