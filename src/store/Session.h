#pragma once

#include "FileIdentity.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

namespace store {

// The database file a session was opened on has been removed, or another
// file has taken its place: nothing of the session may be stored anywhere.
class DatabaseReplaced : public std::runtime_error {
public:
    explicit DatabaseReplaced(const QString& message);
};

// The signed-in account and its life cycle: opened (user name and key), ending
// (every window, dialog and worker bound to it closes, cancels or is waited
// for), ended (key wiped). Every opening and every end gives a new
// generation number, so whatever was started for one session can tell that
// the session it belongs to is gone. The life cycle runs on the main thread;
// the cipher reads the key on any thread, hence the lock.
class Session : public QObject {
    Q_OBJECT
public:
    enum class State { Ended, Open, Ending };

    static Session& instance();

    // Ends the open session first, then opens this one.
    void open(const QString& userName, const QString& key);
    // Emits ending() for the session's windows and workers to let go of it,
    // then wipes the key and emits ended(). Does nothing unless a session is
    // open, so a window that ends the session while hiding can be hidden by
    // the ending itself.
    void end();

    State state() const;
    // Open while the user name is not empty and the key, trimmed, is not.
    bool isOpen() const;
    quint64 generation() const;
    QString key() const;
    QString userName() const;

    // Whether the database file at the database's path is no longer the one
    // the open session was opened on.
    bool databaseReplaced() const;
    // Throws DatabaseReplaced when it is no longer: every store operation asks
    // before it opens the file, which would otherwise make an empty database
    // in place of a removed one and store the session's rows there.
    void requireItsDatabase() const;

    // A password change replaces the key of the session it was started in,
    // and of no other. Returns whether that session is still the open one.
    bool replaceKey(quint64 generation, const QString& newKey);

    // Without the life cycle: for tools and tests that hold one account for
    // the life of the process.
    void setKey(const QString& key);
    void setUserName(const QString& userName);
    // Overwrites both texts with zeros before emptying them.
    void clear();

signals:
    void opened();
    void ending();
    void ended();

private:
    Session() = default;
    void settleStateLocked();
    mutable QMutex mutex_;
    QString key_;
    QString userName_;
    quint64 generation_ = 0;
    State state_ = State::Ended;
    // The database file of the open session.
    std::unique_ptr<PinnedFile> database_;
};

// What a window, dialog or worker records of the session it was opened in,
// to check before it writes that this session is still the open one.
class SessionTicket {
public:
    // The session open now (an invalid ticket when none is).
    SessionTicket();

    bool valid() const;
    const QString& userName() const { return userName_; }
    quint64 generation() const { return generation_; }

private:
    QString userName_;
    quint64 generation_ = 0;
};

}  // namespace store
