#pragma once

#include "CipherDetail.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>

namespace store {

// The field cipher under one key, for work that enciphers or deciphers many
// fields: the key is scheduled once, each field costs one pass over its
// characters and one allocation for its result. The text it gives is the
// same as encryptWithKey / decryptWithKey under the same key, and so are the
// errors.
class FieldCipher {
public:
    explicit FieldCipher(const QString& key);

    QString encrypt(QStringView plain) const;
    // The same hex text as ASCII bytes, ready to be bound as UTF-8.
    QByteArray encryptToAscii(QStringView plain) const;

    // Throws ConversionError for text that does not decipher under the key.
    QString decrypt(QStringView enciphered) const;
    // The stored text as SQLite hands it over (UTF-8), without a QString of
    // the hex text in between.
    QString decryptUtf8(QByteArrayView enciphered) const;

private:
    std::shared_ptr<const detail::Rc4Schedule> schedule_;  // null: empty key
};

}  // namespace store
