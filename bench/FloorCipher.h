#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <string>

// The floors' own field cipher and digest, written apart from the program's
// so that the benchmark compares the program with the machine and not with
// itself. Minimal: it reads well-formed fields only, and the key is
// scheduled once per floor call.
namespace bench::floor {

class MinimalCipher {
public:
    explicit MinimalCipher(const QString& key);
    // Stored hex text (ASCII) to plain text.
    QString decrypt(const char* hex, int size) const;
    // Plain text to stored hex text.
    std::string encrypt(QStringView plain) const;

private:
    std::array<std::uint8_t, 256> scheduled_{};
};

// MD5 of the first N bytes of the UTF-16LE form of N code units, lowercase.
QString md5OfFirstHalf(const QString& text);

}  // namespace bench::floor
