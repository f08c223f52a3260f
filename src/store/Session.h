#pragma once

#include <QMutex>
#include <QString>

namespace store {

// The signed-in account: its user name and session key. Written on the main
// thread only, read by the cipher on any thread, hence the lock.
class Session {
public:
    static Session& instance();

    QString key() const;
    void setKey(const QString& key);
    QString userName() const;
    void setUserName(const QString& userName);

    // Open while the user name is not empty and the key, trimmed, is not.
    bool isOpen() const;
    // Overwrites both texts with zeros before emptying them.
    void clear();

private:
    Session() = default;
    mutable QMutex mutex_;
    QString key_;
    QString userName_;
};

}  // namespace store
