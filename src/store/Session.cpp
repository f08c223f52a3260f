/*
 * Keeps the one process-wide session: the signed-in user, their key, a generation counter and the
 * pinned database file, all behind one mutex. It moves through Open, Ending and Ended. open() and
 * end() emit their signals with the lock released, so slots may call back into the session.
 * SessionTicket records the user and generation, so later work can tell whether that session still
 * holds.
 */
#include "Session.h"

#include "DatabasePath.h"
#include "KeyScheduleCache.h"
#include "Text.h"

#include <QDir>
#include <QMutexLocker>

namespace store {

namespace {

// Zeroes the characters in place first, so the old key does not linger in
// freed memory. A copy handed out earlier is the holder's own business.
void wipe(QString& text) {
    text.fill(QChar(u'\0'));
    // fill() overwrites the characters in place before clear() lets go of the buffer.
    text.clear();
}

}  // namespace

DatabaseReplaced::DatabaseReplaced(const QString& message) : std::runtime_error(message.toStdString()) {}

Session& Session::instance() {
    static Session session;
    return session;
}

void Session::open(const QString& userName, const QString& key) {
    // The previous session emits ending() and ended() and has its key wiped before the new texts
    // go in.
    end();
    {
        QMutexLocker lock(&mutex_);
        userName_ = userName;
        key_ = key;
        // Every ticket taken before this opening stops being valid.
        ++generation_;
        state_ = State::Open;
        // Pins the file now at the path, so later checks can tell whether another file took its
        // place.
        database_ = std::make_unique<PinnedFile>(databasePath());
    }
    // Emitted after the lock is released, since slots read the session and would otherwise block
    // on mutex_.
    emit opened();
}

void Session::end() {
    {
        QMutexLocker lock(&mutex_);
        // A call while Ending or Ended returns at once, so a slot of ending() that calls end()
        // again does nothing.
        if (state_ != State::Open) return;
        state_ = State::Ending;
    }
    // While slots run the key is still there, so work bound to the session can finish or cancel.
    emit ending();
    {
        QMutexLocker lock(&mutex_);
        wipe(key_);
        wipe(userName_);
        // For example, generation 3 given at opening becomes 4 here, and a ticket holding 3 fails
        // valid().
        ++generation_;
        state_ = State::Ended;
        database_.reset();
    }
    emit ended();
}

bool Session::databaseReplaced() const {
    QMutexLocker lock(&mutex_);
    // Tools and tests that point the store elsewhere meanwhile are not asking
    // about the session's file.
    return state_ == State::Open && database_ && database_->held() && database_->path() == databasePath() &&
           !database_->stillAtItsPath();
}

void Session::requireItsDatabase() const {
    if (databaseReplaced())
        throw DatabaseReplaced(QStringLiteral("The database file \"%1\" was removed or replaced since you signed in. "
                                              "Nothing was stored; the session ends.")
                                   .arg(QDir::toNativeSeparators(databasePath())));
}

Session::State Session::state() const {
    QMutexLocker lock(&mutex_);
    return state_;
}

bool Session::isOpen() const {
    QMutexLocker lock(&mutex_);
    // Reads the texts, not state_, so setKey and setUserName count too.
    return !userName_.isEmpty() && !isBlank(key_);
}

quint64 Session::generation() const {
    QMutexLocker lock(&mutex_);
    return generation_;
}

QString Session::key() const {
    QMutexLocker lock(&mutex_);
    return key_;
}

QString Session::userName() const {
    QMutexLocker lock(&mutex_);
    return userName_;
}

bool Session::replaceKey(quint64 generation, const QString& newKey) {
    QMutexLocker lock(&mutex_);
    // Refused once a later opening or end has moved the generation, or when the state is Ended. It
    // still succeeds during Ending.
    if (generation != generation_ || state_ == State::Ended) return false;
    wipe(key_);
    key_ = newKey;
    return true;
}

void Session::setKey(const QString& key) {
    QMutexLocker lock(&mutex_);
    key_ = key;
    settleStateLocked();
}

void Session::setUserName(const QString& userName) {
    QMutexLocker lock(&mutex_);
    userName_ = userName;
    settleStateLocked();
}

void Session::settleStateLocked() {
    if (state_ == State::Ending) return;
    // Outside the life cycle the state follows the texts: Open when both are set and the key is
    // not blank, Ended otherwise. During Ending it is left alone.
    state_ = !userName_.isEmpty() && !isBlank(key_) ? State::Open : State::Ended;
}

void Session::clear() {
    QMutexLocker lock(&mutex_);
    // First, so that the cache holds no copy of the key that the wipe below
    // would miss.
    detail::forgetKeySchedules();
    wipe(key_);
    wipe(userName_);
    ++generation_;
    // No signal is emitted, unlike end().
    state_ = State::Ended;
}

SessionTicket::SessionTicket() {
    const Session& session = Session::instance();
    // Otherwise the user name stays empty, which makes valid() false for good.
    if (!session.isOpen() || session.state() != Session::State::Open) return;
    userName_ = session.userName();
    generation_ = session.generation();
}

bool SessionTicket::valid() const {
    const Session& session = Session::instance();
    // The generation tells a session apart from a later one under the same user name.
    return !userName_.isEmpty() && session.state() == Session::State::Open && session.generation() == generation_ &&
           session.isOpen();
}

}  // namespace store
