#include "Digest.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace store {

// Only the first N bytes of the 2N-byte UTF-16LE form are digested: every
// stored account id, hash and key depends on this, so it stays as it is.
struct PiecewiseMd5Text::State {
    QCryptographicHash hash{QCryptographicHash::Md5};
    qsizetype bytesLeft;  // of the N to digest
    char pending[2 * 512];
};

PiecewiseMd5Text::PiecewiseMd5Text(qsizetype totalLength) : state_(std::make_unique<State>()) {
    state_->bytesLeft = totalLength;
}

PiecewiseMd5Text::~PiecewiseMd5Text() = default;

void PiecewiseMd5Text::add(QStringView piece) {
    // UTF-16LE in chunks of 512 units, cut short at the N-th byte.
    for (qsizetype start = 0; start < piece.size() && state_->bytesLeft > 0; start += 512) {
        const QStringView chunk = piece.mid(start, 512);
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            const char16_t unit = chunk[i].unicode();
            state_->pending[2 * i] = char(unit & 0xFF);
            state_->pending[2 * i + 1] = char(unit >> 8);
        }
        const qsizetype bytes = qMin(2 * chunk.size(), state_->bytesLeft);
        state_->hash.addData(QByteArrayView(state_->pending, bytes));
        state_->bytesLeft -= bytes;
    }
}

QString PiecewiseMd5Text::result() const { return QString::fromLatin1(state_->hash.result().toHex()); }

QString md5Text(const QString& text) {
    PiecewiseMd5Text digest(text.size());
    digest.add(text);
    return digest.result();
}

QString accountId(const QString& userName) { return md5Text(md5Text(userName)); }

QString passwordHash(const QString& password) { return md5Text(md5Text(password)); }

QString sessionKey(const QString& userName, const QString& password) {
    return md5Text(userName + passwordHash(password));
}

}  // namespace store
