#pragma once

#include <QString>
#include <QStringView>
#include <memory>

namespace store {

// MD5 of the first N bytes of the UTF-16LE form of a text of N code units,
// as 32 lowercase hex digits. Every stored account id, password hash and
// session key follows this rule, so it must never be "fixed".
QString md5Text(const QString& text);

// md5Text of a text handed over in pieces, for a text too large to be worth
// a copy of its own: `totalLength` is the whole text's length in code units.
class PiecewiseMd5Text {
public:
    explicit PiecewiseMd5Text(qsizetype totalLength);
    ~PiecewiseMd5Text();
    PiecewiseMd5Text(const PiecewiseMd5Text&) = delete;
    PiecewiseMd5Text& operator=(const PiecewiseMd5Text&) = delete;

    void add(QStringView piece);
    QString result() const;  // once every piece was added

private:
    struct State;
    std::unique_ptr<State> state_;
};

QString accountId(const QString& userName);        // md5Text(md5Text(user name))
QString passwordHash(const QString& password);     // md5Text(md5Text(password))
QString sessionKey(const QString& userName, const QString& password);  // md5Text(user + passwordHash(password))

}  // namespace store
