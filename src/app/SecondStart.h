#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace app {

// The per-user runtime folder, which holds the single-instance lock and
// the socket below; the temporary folder where the desktop offers none.
QString runtimeFolder();

// Where the running copy listens for a second start: beside the
// single-instance lock, in the per-user runtime folder.
QString secondStartSocketPath();

// The running copy's ear. A second start has no window of its own to offer
// once it has said "Already in memory"; it asks the running copy to show
// one, so that a person who cannot see the notification area gets back in.
class SecondStartListener : public QObject {
    Q_OBJECT
public:
    explicit SecondStartListener(QObject* parent = nullptr);

    // Listens at `path`, readable and writable by this user only. Whatever
    // lies there is taken for what a copy that died left behind: the caller
    // holds the single-instance lock, so no live copy can be listening.
    // Returns false when it cannot listen; the program runs on without.
    bool listen(const QString& path);
    // Stops listening and removes the socket; before the lock is let go, so
    // that it never removes the socket of the copy that starts next.
    void close();

signals:
    void showRequested();

private:
    void serve(QLocalSocket* caller);

    QLocalServer server_;
};

// The second start's side: asks the copy listening at `path` to show its
// window. Returns whether the request was handed over.
bool askRunningCopyToShow(const QString& path);

}  // namespace app
