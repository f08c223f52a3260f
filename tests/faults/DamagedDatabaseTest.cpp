// Damaged kfd.db files read by the store: each gives the error or the skip
// it is meant to give, and nothing already stored is lost by reading it.
#include "store/BulkOps.h"
#include "store/Cipher.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/Files.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QFile>
#include <QtTest>
#include <functional>
#include <memory>

using namespace store;
using Read = std::function<QString()>;
// Registers the std::function type so QTest data columns can carry a read through QVariant.
Q_DECLARE_METATYPE(Read)

namespace {

// The account whose rows init() writes and every Read reads.
const QString kUser = QStringLiteral("alice");
// Key of the open session; the rows written in init() are enciphered under it.
const QString kKey = QStringLiteral("552898cf06c5d8f0291ee66339449770");
// A different key: text enciphered under it cannot be deciphered under kKey.
const QString kOtherKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// Gives "id=name" pairs joined by commas, or an empty string for no folders; with init()'s rows it
// gives "0=Bank".
QString names(const std::vector<StoredFolder>& folders) {
    QStringList list;
    for (const StoredFolder& f : folders) list << f.id + u'=' + f.name;
    return list.join(u',');
}
QString names(const std::vector<StoredKey>& keys) {
    QStringList list;
    for (const StoredKey& k : keys) list << k.id + u'=' + k.name;
    return list.join(u',');
}

// Folders first, then key files, as the tree loads them.
const Read readTree = [] {
    // With init()'s rows this gives "0=Bank;0=Mail"; the ';' keeps folders apart from key files
    // even when one side is empty.
    const QString folders = names(readFolders(kUser));
    return folders + u';' + names(readKeys(kUser));
};
const Read readList = [] {
    QStringList list;
    // Only key file "0" is read, which holds the single credential "one".
    for (const Credential& c : readCredentials(kUser, "0")) list << c.user;
    return list.join(u',');
};
const Read signInCheck = [] {
    // Gives "in" only when the users row matches the hash of "pw" written in init(); a missing
    // table throws instead.
    return checkCredentials(accountId(kUser), passwordHash("pw")) ? QStringLiteral("in") : QStringLiteral("out");
};

}  // namespace

// Reads a database in which init() wrote a user, a folder, a key file and a credential, after the
// file or its rows have been damaged.
class DamagedDatabaseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> db_;
    // Created after the database and reset before it in cleanup(), the reverse order.
    std::unique_ptr<test::SessionScope> session_;

    // The whole file as bytes, compared before and after a read to show the read wrote nothing.
    QByteArray fileBytes() const { return contents(db_->path()); }
    void replaceFile(const QByteArray& bytes) const { writeFile(db_->path(), bytes); }

private slots:
    void init() {
        db_ = test::startStoreTest();
        session_ = std::make_unique<test::SessionScope>(kUser, kKey);
        // Stores the hash of "pw", so signInCheck gives "in" on a sound file.
        execStatement("INSERT INTO users VALUES (?, ?)", {accountId(kUser), passwordHash("pw")});
        rewriteTree(kUser, {{false, "0", "-1", "0", "2", "Bank"}, {true, "0", "0", {}, {}, "Mail"}});
        // One credential "one" under key file "0", which readList reads.
        insertEntries(kUser, "0", {{{}, "one", "pw", "url", "note", "0"}});
    }
    void cleanup() {
        session_.reset();
        db_.reset();
    }

    // What lies in the file is replaced wholesale: the store must neither
    // replace it nor write to it while failing.
    void damagedFileFailsAndIsKept_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Read>("read");
        QTest::addColumn<QString>("error");
        // SQLite opens a zero-length file as a database with no tables, so the first table read is
        // missing.
        QTest::newRow("zero-length, sign-in") << QByteArray() << signInCheck << "no such table: users";
        QTest::newRow("zero-length, tree") << QByteArray() << readTree << "no such table: folders";
        // The repeated text fills more than a database header, and SQLite rejects the file with
        // result code 26.
        QTest::newRow("not a database, sign-in")
            << QByteArray("this is not a database file\n").repeated(200) << signInCheck
            << "SQLite result code 26: file is not a database";
        QTest::newRow("not a database, list")
            << QByteArray("this is not a database file\n").repeated(200) << readList
            << "SQLite result code 26: file is not a database";
    }
    void damagedFileFailsAndIsKept() {
        QFETCH(QByteArray, content);
        QFETCH(Read, read);
        QFETCH(QString, error);
        // Overwrites the sound database built in init(), so only the given bytes lie in the file.
        replaceFile(content);
        try {
            read();
            QFAIL("a damaged file was read without an error");
        } catch (const DatabaseError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(error), e.what());
        }
        // The damaged bytes must come back unchanged: the failed read neither created tables nor
        // rewrote the file.
        QCOMPARE(fileBytes(), content);
    }

    // Rows or tables damaged inside a sound file: the described error or
    // skip, and every row still there afterwards.
    void damagedRowsGiveErrorOrSkip_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<Read>("read");
        QTest::addColumn<QString>("expected");  // the read's result, or "error: <text>"
        QTest::newRow("missing keys table")
            << "DROP TABLE keys" << readTree << "error: no such table: keys";
        QTest::newRow("missing data table")
            << "DROP TABLE data" << readList << "error: no such table: data";
        QTest::newRow("missing users table")
            << "DROP TABLE users" << signInCheck << "error: no such table: users";
        // Ids come back as stored: the tree decides what a bad number means.
        QTest::newRow("ids that are not numbers")
            << "UPDATE folders SET folder_id = 'x1', parent_id = '', child_index = 'deep'; "
               "UPDATE keys SET key_id = '$7', parent_id = '1e3'"
            << readTree << "x1=Bank;$7=Mail";
        QTest::newRow("odd-length name")
            << "UPDATE folders SET name = substr(name, 2)" << readTree << "0=;0=Mail";
        QTest::newRow("lower-case hex name")
            << "UPDATE keys SET name = lower(name)" << readTree << "error: is not a valid integer value";
        QTest::newRow("name enciphered under another key")
            << "UPDATE keys SET name = '" + encryptWithKey("Mail", kOtherKey) + "'" << readTree
            << "error: is not a valid integer value";
        QTest::newRow("credential enciphered under another key")
            << "UPDATE data SET username = '" + encryptWithKey("one", kOtherKey) + "'" << readList
            << "error: is not a valid integer value";
    }
    void damagedRowsGiveErrorOrSkip() {
        QFETCH(QString, damage);
        QFETCH(Read, read);
        QFETCH(QString, expected);
        // Statements joined by "; " are run one at a time, so one row can carry several changes.
        for (const QString& statement : damage.split(QStringLiteral("; "))) db_->execute(statement);
        // Taken after the damage and before the read, so only the read itself can change the
        // bytes.
        const QByteArray before = fileBytes();
        QString outcome;
        try {
            outcome = read();
        } catch (const std::exception& e) {  // DatabaseError or ConversionError
            outcome = "error: " + QString::fromUtf8(e.what());
        }
        if (expected.startsWith("error: "))
            QVERIFY2(outcome.startsWith("error: ") && outcome.contains(expected.mid(7)), qPrintable(outcome));
        else
            QCOMPARE(outcome, expected);
        // Skips and errors alike leave every row in the file untouched.
        QCOMPARE(fileBytes(), before);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(DamagedDatabaseTest)
#include "DamagedDatabaseTest.moc"
