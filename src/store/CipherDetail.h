#pragma once

#include <QByteArray>

// The raw RC4 transform under the field cipher, open to tests so that it can
// be checked against published vectors on its own.
namespace store::detail {

// Standard RC4 (no discarded key stream); a key longer than 256 bytes counts
// with its first 256 bytes only. An empty key leaves the data unchanged.
QByteArray rc4Transform(const QByteArray& data, const QByteArray& key);

}  // namespace store::detail
