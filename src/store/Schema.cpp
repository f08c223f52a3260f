#include "Schema.h"

#include "Database.h"
#include "DatabasePath.h"
#include "PrivateFile.h"
#include "StoreSql.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <cstdlib>
#include <sqlite3.h>

namespace store {

namespace {

QMutex handlerMutex;
std::function<void()> fatalHandler;

bool onMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

void runFatalHandler() {
    std::function<void()> handler;
    {
        QMutexLocker lock(&handlerMutex);
        handler = fatalHandler;
    }
    if (!handler) std::_Exit(0);
    if (onMainThread()) return handler();
    // A worker's failure is shown by the main thread once the worker has
    // ended: the handler ends the process, which first waits for every
    // worker, so the worker must not wait for the handler, nor the handler
    // for a worker that still needs the main thread. Meanwhile the worker's
    // operation fails as any other database error does.
    QObject::connect(QThread::currentThread(), &QThread::finished, QCoreApplication::instance(), handler,
                     static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

// The database is built under a scratch name and moved into place only when
// complete: a half-made or empty kfd.db would be taken as the database by
// every later start, since an existing file is never examined.
void createDatabaseFile(const QString& target) {
    ScratchFile scratch(target);
    {
        Connection connection(scratch.path());
        Transaction transaction(connection);
        createTables(connection);
        transaction.commit();
    }
    if (scratch.moveToFreeTarget()) return;
    // Another thread may have put its own new database in place meanwhile.
    if (QFileInfo::exists(target)) return;
    throw DatabaseError(QStringLiteral("rename"), SQLITE_CANTOPEN,
                        QStringLiteral("cannot move the new database to ") + target);
}

}  // namespace

void createTables(Connection& connection) {
    for (const QString& statement : sql::createTables) connection.execute(statement);
}

void setFatalDatabaseHandler(std::function<void()> handler) {
    QMutexLocker lock(&handlerMutex);
    fatalHandler = std::move(handler);
}

void ensureDatabase() {
    const QString path = databasePath();
    if (QFileInfo::exists(path)) return;
    try {
        createDatabaseFile(path);
    } catch (const DatabaseError&) {
        runFatalHandler();
        throw;  // on a worker, or when a handler returns against its contract
    }
}

void execStatement(const QString& sqlText, const QStringList& values) {
    ensureDatabase();
    Connection connection(databasePath());
    Transaction transaction(connection);
    connection.execute(sqlText, values);
    transaction.commit();
}

}  // namespace store
