/*
 * Checks that rekeyAccount moves one account from its old password to a new one. The stored
 * password hash changes, and every folder, key file and credential is re-enciphered from the old
 * session key to the key derived from the new password, which rekeyAccount returns. init makes two
 * accounts with the same password and the same content, each written under its own session key, so
 * the untouched account shows what must not change. Tests compare deciphered views through
 * plainAccount, raw rows through rawTables after failures, and the order of progress reports
 * collected by Recorder.
 */
#include "store/BulkOps.h"
#include "store/Cipher.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/PasswordRekey.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QFile>
#include <QtTest>
#include <memory>

using namespace store;

namespace {

const QString kAlice = QStringLiteral("alice");
const QString kBob = QStringLiteral("bob");
// Both accounts start with kOld, so a rekey that touched the other account's rows would show in
// its checks.
const QString kOld = QStringLiteral("old pw");
const QString kNew = QStringLiteral("new pw");

// Records the reports in order, as one line each.
class Recorder : public RekeyProgress {
public:
    // Tables appear as int(RekeyTable); with fillAccount's content the expected lists hold start 0
    // 2, start 1 1 and start 2 2, the one-row table being the key files.
    QStringList events;
    void passwordRewritten() override { events << QStringLiteral("password"); }
    void tableStarted(RekeyTable table, int rows) override {
        events << QStringLiteral("start %1 %2").arg(int(table)).arg(rows);
    }
    void rowDone(RekeyTable table) override { events << QStringLiteral("row %1").arg(int(table)); }
    void tableDone(RekeyTable table) override { events << QStringLiteral("done %1").arg(int(table)); }
};

}  // namespace

class TestPasswordRekey : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> db_;
    std::unique_ptr<test::SessionScope> session_;

    void addAccount(const QString& user, const QString& password) {
        // users takes two values by position: the account id and the password hash.
        execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"), {accountId(user), passwordHash(password)});
    }

    // Two folders, one key file and two credentials, under the session key.
    void fillAccount(const QString& user) {
        insertFolder(user, QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("0"), user + " mail",
                     QStringLiteral("3"));
        // The euro sign here and the CR LF in the first credential check that non-ASCII text and
        // line breaks survive re-enciphering.
        insertFolder(user, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), user + " bank €",
                     QStringLiteral("5"));
        insertKey(user, QStringLiteral("0"), QStringLiteral("1"), user + " cards");
        insertEntry(user, QStringLiteral("0"), QStringLiteral("0"),
                    {QStringLiteral("me"), QStringLiteral("s3cret"), QStringLiteral("bank.example"),
                     QStringLiteral("line 1\r\nline 2")});
        // A credential with every field empty, so empty values must be carried over too.
        insertEntry(user, QStringLiteral("1"), QStringLiteral("0"), {QString(), QString(), QString(), QString()});
    }

    // Everything the account shows, deciphered under `key`.
    QStringList plainAccount(const QString& user, const QString& key) {
        // The scope makes reads decipher under key; every folder, key file and credential under
        // parent 0 becomes one line, so equal lists mean equal plaintext.
        test::SessionScope scope(user, key);
        QStringList lines;
        for (const StoredFolder& f : readFolders(user)) lines << f.id + f.parentId + f.depth + f.colour + f.name;
        for (const StoredKey& k : readKeys(user)) lines << k.id + k.parentId + k.name;
        for (const Credential& c : readCredentials(user, QStringLiteral("0")))
            lines << QStringList{c.id, c.user, c.password, c.url, c.description, c.fav}.join(u'|');
        return lines;
    }

    // Every row of the database file as stored, ciphertext included, so equal lists mean no stored
    // value changed.
    QStringList rawTables() const { return test::databaseRows(db_->path()); }

private slots:
    void init() {
        db_ = test::startStoreTest();
        QVERIFY(db_->isValid());
        ensureDatabase();
        addAccount(kAlice, kOld);
        addAccount(kBob, kOld);
        {
            // Each account is filled inside its own scope, so its rows are enciphered under its
            // own session key.
            test::SessionScope alice(kAlice, sessionKey(kAlice, kOld));
            fillAccount(kAlice);
        }
        {
            test::SessionScope bob(kBob, sessionKey(kBob, kOld));
            fillAccount(kBob);
        }
    }
    void cleanup() { db_.reset(); }

    void everyFieldFollowsTheNewKey() {
        const QStringList before = plainAccount(kAlice, sessionKey(kAlice, kOld));
        const QStringList bobBefore = plainAccount(kBob, sessionKey(kBob, kOld));
        Recorder progress;
        // Called with the old session key and the new password; the result must be the session key
        // the new password gives.
        const QString newKey = rekeyAccount(kAlice, sessionKey(kAlice, kOld), kNew, progress);

        QCOMPARE(newKey, sessionKey(kAlice, kNew));
        QCOMPARE(plainAccount(kAlice, newKey), before);
        QVERIFY(checkCredentials(accountId(kAlice), passwordHash(kNew)));
        QVERIFY(!checkCredentials(accountId(kAlice), passwordHash(kOld)));
        // The other account is neither re-enciphered nor locked out.
        QCOMPARE(plainAccount(kBob, sessionKey(kBob, kOld)), bobBefore);
        QVERIFY(checkCredentials(accountId(kBob), passwordHash(kOld)));

        // The password is rewritten before any table; each table then reports its row count at
        // start, one report per row, and a done.
        QCOMPARE(progress.events, (QStringList{"password", "start 0 2", "row 0", "row 0", "done 0", "start 1 1",
                                               "row 1", "done 1", "start 2 2", "row 2", "row 2", "done 2"}));
    }

    // Changes larger than a connection's page cache (2 MB by default) are
    // written to the file before the commit, which needs every other lock on
    // it gone: reading the next table through a second connection then
    // failed with "database is locked".
    void changesLargerThanThePageCache() {
        const QString key = sessionKey(kAlice, kOld);
        {
            test::SessionScope alice(kAlice, key);
            std::vector<TreeRow> rows;
            for (int i = 0; i < 600; ++i)  // 600 names of 6,000 hex characters: 3.6 MB
                rows.push_back({false, QString::number(i), QStringLiteral("-1"), QStringLiteral("0"),
                                QStringLiteral("1"), QString(1000, QChar(u'a' + i % 26))});
            rows.push_back({true, QStringLiteral("0"), QStringLiteral("0"), {}, {}, QStringLiteral("cards")});
            rewriteTree(kAlice, rows);
        }
        // Read after the large tree replaces fillAccount's content, so the comparison covers all
        // 601 rows: 600 folders and one key file.
        const QStringList before = plainAccount(kAlice, key);
        Recorder progress;
        const QString newKey = rekeyAccount(kAlice, key, kNew, progress);
        QCOMPARE(plainAccount(kAlice, newKey), before);
    }

    void emptyAccountOnlyChangesThePassword() {
        addAccount(QStringLiteral("carol"), kOld);
        Recorder progress;
        // An empty new password is accepted, and each table still reports start and done with zero
        // rows.
        rekeyAccount(QStringLiteral("carol"), sessionKey(QStringLiteral("carol"), kOld), QString(), progress);
        QVERIFY(checkCredentials(accountId(QStringLiteral("carol")), passwordHash(QString())));
        QCOMPARE(progress.events, (QStringList{"password", "start 0 0", "done 0", "start 1 0", "done 1", "start 2 0",
                                               "done 2"}));
    }

    void failureMidwayChangesNothing_data() {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("credential refused by a trigger") << "trigger";
        QTest::newRow("key-file name not under the old key") << "foreign key file";
        QTest::newRow("credential not under the old key") << "foreign credential";
    }
    void failureMidwayChangesNothing() {
        QFETCH(QString, breakage);
        // The trigger refuses the update of credential 1, so the failure comes in the last table,
        // after folders and key files are done.
        if (breakage == "trigger")
            db_->refuseWhen(QStringLiteral("data"), QStringLiteral("UPDATE"), QStringLiteral("NEW.data_id = '1'"));
        else if (breakage == "foreign key file")
            db_->execute(QStringLiteral("UPDATE keys SET name = ? WHERE user_id = ?"),
                         {encryptWithKey(QStringLiteral("enciphered under another key"), QStringLiteral("another key")), kAlice});
        else
            db_->execute(QStringLiteral("UPDATE data SET url = ? WHERE user_id = ? AND data_id = '1'"),
                         {encryptWithKey(QStringLiteral("enciphered under another key"), QStringLiteral("another key")), kAlice});
        // Taken after the breakage is in place, so only what rekeyAccount does is compared.
        const QStringList before = rawTables();

        Recorder progress;
        QVERIFY_THROWS_EXCEPTION(std::exception, rekeyAccount(kAlice, sessionKey(kAlice, kOld), kNew, progress));
        // Raw rows are equal, so the new password hash and every table finished before the failure
        // are rolled back.
        QCOMPARE(rawTables(), before);
        QVERIFY(checkCredentials(accountId(kAlice), passwordHash(kOld)));
        QVERIFY(progress.events.contains(QStringLiteral("done 0")));  // it did fail midway
    }

    void missingDatabaseIsNotCreated() {
        QVERIFY(QFile::remove(db_->path()));
        Recorder progress;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, rekeyAccount(kAlice, sessionKey(kAlice, kOld), kNew, progress));
        // The file stays absent and no progress is reported, not even the password step, unlike
        // the store operations that make a missing database again.
        QVERIFY(!QFile::exists(db_->path()));
        QVERIFY(progress.events.isEmpty());
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestPasswordRekey)
#include "PasswordRekeyTest.moc"
