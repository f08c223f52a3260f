#include "app/SecondStart.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace app {
namespace {
const QByteArray showRequest = QByteArrayLiteral("show\n");
// A local socket answers at once; the limit only keeps a copy that hangs
// from holding up the second start, or a caller that says nothing from
// holding a connection.
constexpr int handOverMs = 2000;
}  // namespace

QString runtimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

QString secondStartSocketPath() { return runtimeFolder() + QStringLiteral("/KORVANE-KEYFOLD.socket"); }

SecondStartListener::SecondStartListener(QObject* parent) : QObject(parent) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = server_.nextPendingConnection()) serve(caller);
    });
}

bool SecondStartListener::listen(const QString& path) {
    QLocalServer::removeServer(path);
    return server_.listen(path);
}

void SecondStartListener::close() { server_.close(); }

void SecondStartListener::serve(QLocalSocket* caller) {
    connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
    QTimer::singleShot(handOverMs, caller, &QObject::deleteLater);
    const auto readRequest = [this, caller] {
        if (caller->bytesAvailable() < showRequest.size()) return;
        const bool asked = caller->read(showRequest.size()) == showRequest;
        caller->disconnectFromServer();
        if (asked) emit showRequested();
    };
    connect(caller, &QLocalSocket::readyRead, this, readRequest);
    // The second start may have written and gone before the connection was
    // taken up.
    readRequest();
}

bool askRunningCopyToShow(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(handOverMs)) return false;
    socket.write(showRequest);
    const bool handedOver = socket.waitForBytesWritten(handOverMs);
    socket.disconnectFromServer();
    return handedOver;
}

}  // namespace app
