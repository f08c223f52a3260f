#include "Session.h"

#include "KeyScheduleCache.h"
#include "Text.h"

#include <QMutexLocker>

namespace store {

namespace {

// Zeroes the characters in place first, so the old key does not linger in
// freed memory. A copy handed out earlier is the holder's own business.
void wipe(QString& text) {
    text.fill(QChar(u'\0'));
    text.clear();
}

}  // namespace

Session& Session::instance() {
    static Session session;
    return session;
}

QString Session::key() const {
    QMutexLocker lock(&mutex_);
    return key_;
}

void Session::setKey(const QString& key) {
    QMutexLocker lock(&mutex_);
    key_ = key;
}

QString Session::userName() const {
    QMutexLocker lock(&mutex_);
    return userName_;
}

void Session::setUserName(const QString& userName) {
    QMutexLocker lock(&mutex_);
    userName_ = userName;
}

bool Session::isOpen() const {
    QMutexLocker lock(&mutex_);
    return !userName_.isEmpty() && !isBlank(key_);
}

void Session::clear() {
    QMutexLocker lock(&mutex_);
    // First, so that the cache holds no copy of the key that the wipe below
    // would miss.
    detail::forgetKeySchedules();
    wipe(key_);
    wipe(userName_);
}

}  // namespace store
