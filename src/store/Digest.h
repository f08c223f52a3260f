#pragma once

#include <QString>

namespace store {

// MD5 of the first N bytes of the UTF-16LE form of a text of N code units,
// as 32 lowercase hex digits. Every stored account id, password hash and
// session key follows this rule, so it must never be "fixed".
QString md5Text(const QString& text);

QString accountId(const QString& userName);        // md5Text(md5Text(user name))
QString passwordHash(const QString& password);     // md5Text(md5Text(password))
QString sessionKey(const QString& userName, const QString& password);  // md5Text(user + passwordHash(password))

}  // namespace store
