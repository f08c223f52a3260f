/*
 * Builds a benchmark folder for the command-line tool from a new database holding one account. The
 * account's session is set while two root key files are written and n sample credentials are
 * inserted under key file "0", then it is cleared. The same credentials are then written as an
 * exchange file and as a KeePass XML file.
 */
#include "CliFixture.h"

#include "KeePassXml.h"
#include "SampleCredentials.h"

#include "store/BulkOps.h"
#include "store/DatabasePath.h"
#include "store/Digest.h"
#include "store/ExchangeFile.h"
#include "store/Schema.h"
#include "store/Session.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace bench::cli {

void CliFixture::make(const QString& folder, int n) {
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot make " + folder.toStdString());
    const QString database = dir.filePath(QStringLiteral("kfd.db"));
    // Removes any earlier database, so each call starts from an empty file.
    QFile::remove(database);

    const QString account = QString::fromLatin1(user);
    const QString secret = QString::fromLatin1(password);
    store::setDatabaseFile(database);
    store::ensureDatabase();
    store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                         {store::accountId(account), store::passwordHash(secret)});
    // The session must hold the user and key before the writes below; it is cleared once they are
    // done.
    store::Session& session = store::Session::instance();
    session.setUserName(account);
    session.setKey(store::sessionKey(account, secret));

    const QString listed = QString::fromLatin1(listedKeyFile);
    store::rewriteTree(account, {{true, QStringLiteral("0"), QStringLiteral("-1"), {}, {}, listed},
                                 {true, QStringLiteral("1"), QStringLiteral("-1"), {}, {},
                                  QString::fromLatin1(importKeyFile)}});
    std::vector<store::Credential> entries;
    entries.reserve(size_t(n));
    for (int i = 0; i < n; ++i) entries.push_back(sampleCredential(i));
    store::insertEntries(account, QStringLiteral("0"), entries);
    session.clear();

    store::writeExchangeFile(dir.filePath(QStringLiteral("import.kfd")), store::exchangeRecords(entries));
    writeKeePassXml(dir.filePath(QStringLiteral("import.xml")), listed, entries);
}

}  // namespace bench::cli
