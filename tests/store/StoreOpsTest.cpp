/*
 * Checks the store's single-row operations against a fresh database for each test, with a session
 * for alice under kKey open throughout, so names and fields are enciphered as they are written. Id
 * allocation is followed from smallestFreeId over text ids, through nextFreeId over one account's
 * rows, to the add functions that use it. Name lookup, moves, renames, updates and deletes are
 * checked for touching only their own account and row. Stored text is compared to encryptText of
 * the plaintext. Failures are forced with refuseWhen triggers, a dropped table, or the
 * setAfterIdTaken hook, which runs a second writer between choosing an id and inserting.
 */
#include "store/Cipher.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QScopeGuard>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

using namespace store;

namespace {

const QString kAlice = QStringLiteral("alice");
const QString kBob = QStringLiteral("bob");
// Opened as alice's session key in init and held for the whole test.
const QString kKey = QStringLiteral("552898cf06c5d8f0291ee66339449770");

void addAccount(const QString& userName) {
    // Every account gets the password pw, which accountChecks relies on.
    execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"), {accountId(userName), passwordHash("pw")});
}

// One row in every table, so that removals can be told apart.
void fillAccount(const QString& userName) {
    addAccount(userName);
    insertFolder(userName, "0", "-1", "0", "Folder", "3");
    insertKey(userName, "0", "0", "Key");
    insertEntry(userName, "0", "0", {"user", "pass", "url", "desc"});
}

// A creation as a user action makes it: the new id, or nothing for a taken name.
using Creation = std::function<std::optional<QString>()>;

QString expectedConversionMessage(const QString& text) {
    // The offending text is quoted as it is after trimming: the blank id "  " is named as ''.
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

}  // namespace

// Registers the std::function type with Qt's meta-type system so test data columns can hold it.
Q_DECLARE_METATYPE(Creation)

class TestStoreOps : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> db_;
    std::unique_ptr<test::SessionScope> session_;

private slots:
    void init() {
        db_ = test::startStoreTest();
        QVERIFY(db_->isValid());
        // Alice's session stays open until cleanup, which closes it before the database goes.
        session_ = std::make_unique<test::SessionScope>(kAlice, kKey);
    }
    void cleanup() {
        session_.reset();
        db_.reset();
    }

    void smallestFreeId_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << QStringList{} << 0;
        // Ids are read as integers, so order and padding do not matter: 0, 1 and 3 leave 2 free,
        // and 2, 1, 0 give 3.
        QTest::newRow("gap") << QStringList{"0", "1", "3"} << 2;
        QTest::newRow("zero free") << QStringList{"1", "2"} << 0;
        QTest::newRow("descending") << QStringList{"2", "1", "0"} << 3;
        QTest::newRow("blank padded") << QStringList{" 1 ", "\t0\r\n"} << 2;
        // Negative ids are skipped: -1 and -5 beside 0 give 1.
        QTest::newRow("negatives ignored") << QStringList{"-1", "-5", "0"} << 1;
        QTest::newRow("duplicates") << QStringList{"0", "0", "1", "1"} << 2;
        // The largest int is accepted and simply passed over; 1 is still free.
        QTest::newRow("far beyond") << QStringList{"2147483647", "0"} << 1;
        // A leading plus sign parses, so +0 and +1 take 0 and 1.
        QTest::newRow("signed") << QStringList{"+0", "+1"} << 2;
    }
    void smallestFreeId() {
        QFETCH(QStringList, ids);
        QFETCH(int, expected);
        QCOMPARE(store::smallestFreeId(ids), expected);
    }

    // Every id is converted, wherever the free one lies, and the first bad one
    // in stored order is named.
    void smallestFreeIdRefusesNonIntegers_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("offending");
        QTest::newRow("letters after a hit") << QStringList{"0", "abc"} << "abc";
        // Here 0 is free from the start, yet abc still throws: finding the answer does not cut
        // conversion short.
        QTest::newRow("letters where 0 is free") << QStringList{"5", "abc"} << "abc";
        QTest::newRow("first of two") << QStringList{"1", "x", "y"} << "x";
        QTest::newRow("fraction") << QStringList{"1.5"} << "1.5";
        // One past the largest int fails as out of range rather than wrapping.
        QTest::newRow("out of range") << QStringList{"2147483648"} << "2147483648";
        QTest::newRow("empty") << QStringList{"  "} << "";
    }
    void smallestFreeIdRefusesNonIntegers() {
        QFETCH(QStringList, ids);
        QFETCH(QString, offending);
        try {
            store::smallestFreeId(ids);
            QFAIL("no ConversionError");
        } catch (const ConversionError& e) {
            // The message must match exactly, offending text included.
            QCOMPARE(QString::fromStdString(e.what()), expectedConversionMessage(offending));
        }
    }

    void nextFreeIdCountsOnlyTheAccountsRows() {
        // Ids come back as text; an account with no key files gets 0.
        QCOMPARE(nextFreeId(kAlice, table::keys, column::keyId), QStringLiteral("0"));
        insertKey(kAlice, "0", "-1", "a");
        insertKey(kAlice, " 2 ", "-1", "b");
        insertKey(kBob, "1", "-1", "c");
        // Alice holds 0 and the padded 2, so 1 is free; Bob's 1 counts only for Bob, whose
        // smallest free id is then 0.
        QCOMPARE(nextFreeId(kAlice, table::keys, column::keyId), QStringLiteral("1"));
        QCOMPARE(nextFreeId(kBob, table::keys, column::keyId), QStringLiteral("0"));
        // Folders are counted apart from key files, so alice still gets 0 there.
        QCOMPARE(nextFreeId(kAlice, table::folders, column::folderId), QStringLiteral("0"));
    }

    void nextFreeIdThrowsOnStoredNonInteger() {
        insertEntry(kAlice, "0", "0", {"u", "p", "", ""});
        // A stored non-integer id fails the lookup even though 1 would be free.
        insertEntry(kAlice, "abc", "0", {"u", "p", "", ""});
        try {
            nextFreeId(kAlice, table::data, column::dataId);
            QFAIL("no ConversionError");
        } catch (const ConversionError& e) {
            QCOMPARE(QString::fromStdString(e.what()), expectedConversionMessage("abc"));
        }
    }

    void namesOutsideTheFixedSetAreRefused() {
        // Table and column names are checked against a fixed set: a real table outside it, a
        // column with SQL after it, and nameExists on the credentials table all throw
        // std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, nextFreeId(kAlice, "users", column::keyId));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, nextFreeId(kAlice, table::keys, "user_id; --"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, nameExists(kAlice, "-1", "x", table::data));
    }

    void nameExistsIsExactAndUnderOneParent_data() {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("parentId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<bool>("exists");
        // A match needs the same account, parent and table, and the name's exact letters.
        QTest::newRow("same") << kAlice << "-1" << "Bank" << table::folders << true;
        QTest::newRow("other capitals") << kAlice << "-1" << "bank" << table::folders << false;
        QTest::newRow("other parent") << kAlice << "0" << "Bank" << table::folders << false;
        QTest::newRow("other account") << kBob << "-1" << "Bank" << table::folders << false;
        QTest::newRow("other table") << kAlice << "-1" << "Bank" << table::keys << false;
        // The key file Bank lies under parent 4, so it is found there in keys, while keys has no
        // Bank at -1.
        QTest::newRow("key file") << kAlice << "4" << "Bank" << table::keys << true;
    }
    void nameExistsIsExactAndUnderOneParent() {
        QFETCH(QString, userName);
        QFETCH(QString, parentId);
        QFETCH(QString, name);
        QFETCH(QString, tableName);
        QFETCH(bool, exists);
        insertFolder(kAlice, "0", "-1", "0", "Bank", "0");
        insertKey(kAlice, "0", "4", "Bank");
        QCOMPARE(nameExists(userName, parentId, name, tableName), exists);
    }

    void creationsTakeTheIdNextFreeIdGives_data() {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("idColumn");
        QTest::addColumn<Creation>("create");
        QTest::newRow("folder") << "folders" << "folder_id"
                                << Creation([] { return addFolder(kAlice, "-1", "0", "New", "2"); });
        QTest::newRow("key file") << "keys" << "key_id" << Creation([] { return addKey(kAlice, "-1", "New"); });
        QTest::newRow("credential") << "data" << "data_id"
                                    << Creation([] { return addEntry(kAlice, "0", {"u", "p", "w", "d"}); });
    }
    void creationsTakeTheIdNextFreeIdGives() {
        QFETCH(QString, tableName);
        QFETCH(QString, idColumn);
        QFETCH(Creation, create);
        // Padded ids count, other accounts' ids do not.
        for (const auto& [user, id] : {std::pair{kAlice, "0"}, {kAlice, " 2 "}, {kBob, "1"}}) {
            insertFolder(user, id, "-1", "0", QStringLiteral("x") + id, "0");
            insertKey(user, id, "-1", QStringLiteral("x") + id);
            insertEntry(user, id, "0", {"u", "p", "", ""});
        }
        const QString expected = nextFreeId(kAlice, tableName, idColumn);
        QCOMPARE(expected, QStringLiteral("1"));
        // The creation returns the id itself; none would mean it was refused as a taken name.
        QCOMPARE(create().value_or(QStringLiteral("none")), expected);
        // After the creation alice holds 0, 1 and 2, so the next free id is 3.
        QCOMPARE(nextFreeId(kAlice, tableName, idColumn), QStringLiteral("3"));
    }

    // The id is taken and the row inserted in one transaction: a second
    // program that writes a row with the same id in between is refused
    // instead of leaving two rows with one id.
    void noOtherWriterGetsBetweenTheIdAndTheInsert_data() {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("idColumn");
        QTest::addColumn<QString>("otherWrite");
        QTest::addColumn<Creation>("create");
        // Each other write inserts, by column position, a row for alice with id 0, the id the
        // creation is about to use.
        QTest::newRow("folder") << "folders" << "folder_id"
                                << "INSERT INTO folders VALUES ('0', '-1', '0', 'alice', '0', 'other')"
                                << Creation([] { return addFolder(kAlice, "-1", "0", "New", "2"); });
        QTest::newRow("key file") << "keys" << "key_id" << "INSERT INTO keys VALUES ('alice', '0', '-1', 'other')"
                                  << Creation([] { return addKey(kAlice, "-1", "New"); });
        QTest::newRow("credential") << "data" << "data_id"
                                    << "INSERT INTO data VALUES ('0', '0', 'alice', 'o', 'o', '', '', '0')"
                                    << Creation([] { return addEntry(kAlice, "0", {"u", "p", "w", "d"}); });
    }
    void noOtherWriterGetsBetweenTheIdAndTheInsert() {
        QFETCH(QString, tableName);
        QFETCH(QString, idColumn);
        QFETCH(QString, otherWrite);
        QFETCH(Creation, create);
        bool otherRefused = false;
        // The hook runs after the creation has chosen its id and before it inserts; the write
        // through db_ is expected to fail with DatabaseError.
        testing::setAfterIdTaken([&] {
            try {
                db_->execute(otherWrite);
            } catch (const DatabaseError&) {
                otherRefused = true;
            }
        });
        // Clears the hook even when a QCOMPARE below returns early, so it cannot fire in a later
        // test.
        const auto resetHook = qScopeGuard([] { testing::setAfterIdTaken({}); });
        QCOMPARE(create().value_or(QStringLiteral("none")), QStringLiteral("0"));
        QVERIFY(otherRefused);
        // Exactly one row has id 0: the creation's own.
        QCOMPARE(db_->query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = '0'").arg(tableName, idColumn))
                     .fieldAt(0, 0),
                 QStringLiteral("1"));
    }

    void aTakenNameOrAFailedInsertStoresNothing_data() {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<Creation>("create");
        QTest::addColumn<bool>("refused");
        // Bank already exists as a folder at -1 and Mail as a key file under 0, so these creations
        // are refused by name and return nothing.
        QTest::newRow("folder name taken") << "folders" << Creation([] { return addFolder(kAlice, "-1", "0", "Bank", "2"); })
                                           << true;
        QTest::newRow("key name taken") << "keys" << Creation([] { return addKey(kAlice, "0", "Mail"); }) << true;
        QTest::newRow("folder, insert fails") << "folders"
                                              << Creation([] { return addFolder(kAlice, "-1", "0", "New", "2"); })
                                              << false;
        QTest::newRow("key file, insert fails") << "keys" << Creation([] { return addKey(kAlice, "0", "New"); })
                                                << false;
        QTest::newRow("credential, insert fails")
            << "data" << Creation([] { return addEntry(kAlice, "0", {"u", "p", "w", "d"}); }) << false;
    }
    void aTakenNameOrAFailedInsertStoresNothing() {
        QFETCH(QString, tableName);
        QFETCH(Creation, create);
        QFETCH(bool, refused);
        insertFolder(kAlice, "0", "-1", "0", "Bank", "0");
        insertKey(kAlice, "0", "0", "Mail");
        insertEntry(kAlice, "0", "0", {"u", "p", "w", "d"});
        const QStringList before = test::databaseRows(db_->path());
        if (refused) {
            QVERIFY(!create());
        } else {
            // A trigger with the condition 1 refuses every insert into the table, so the creation
            // throws after taking its id.
            db_->refuseWhen(tableName, QStringLiteral("INSERT"), QStringLiteral("1"));
            QVERIFY_THROWS_EXCEPTION(DatabaseError, create());
        }
        // In both paths the database is left row for row as it was.
        QCOMPARE(test::databaseRows(db_->path()), before);
    }

    void addEntryStoresTheRowInsertEntryWould() {
        const EntryFields fields{"me", "s3cret €", "bank.example", "two\r\nlines"};
        // addEntry takes the parent 5 and returns the id it chose; the test then deletes that row
        // and reinserts under the same id.
        const QString id = addEntry(kAlice, "5", fields);
        const QStringList added = test::tableRows(db_->path(), QStringLiteral("data"));
        deleteEntry(kAlice, id);
        insertEntry(kAlice, id, "5", fields);
        // Equal rows mean addEntry enciphers and lays out the fields the way insertEntry does.
        QCOMPARE(test::tableRows(db_->path(), QStringLiteral("data")), added);
    }

    void rowsAreWrittenByColumnPosition() {
        insertFolder(kAlice, "7", "-1", "0", "F", "5");
        insertKey(kAlice, "8", "7", "K");
        insertEntry(kAlice, "9", "8", {"u", "p", "", "d"});
        const auto folder = db_->query("SELECT * FROM folders");
        // Folder columns by position: id 7, parent -1, child index 0, account alice, colour 5,
        // then the enciphered name.
        QCOMPARE(folder.fieldAt(0, 0) + folder.fieldAt(0, 1) + folder.fieldAt(0, 2) + folder.fieldAt(0, 3) +
                     folder.fieldAt(0, 4),
                 QStringLiteral("7-10alice5"));
        QCOMPARE(folder.fieldAt(0, 5), encryptText("F"));
        const auto key = db_->query("SELECT * FROM keys");
        // Key file columns: account, id 8, parent 7, then the enciphered name.
        QCOMPARE(key.fieldAt(0, 0) + key.fieldAt(0, 1) + key.fieldAt(0, 2), QStringLiteral("alice87"));
        QCOMPARE(key.fieldAt(0, 3), encryptText("K"));
        const auto entry = db_->query("SELECT *, typeof(url) AS url_type FROM data");
        // Credential columns: id 9, parent 8, account, then the four fields and the favourite
        // flag.
        QCOMPARE(entry.fieldAt(0, 0) + entry.fieldAt(0, 1) + entry.fieldAt(0, 2), QStringLiteral("98alice"));
        QCOMPARE(entry.fieldAt(0, 3), encryptText("u"));
        QCOMPARE(entry.fieldAt(0, 4), encryptText("p"));
        // The empty url is stored as empty text rather than NULL, as typeof confirms.
        QCOMPARE(entry.fieldAt(0, 5), QString());
        QCOMPARE(entry.field("url_type"), QStringLiteral("text"));
        QCOMPARE(entry.fieldAt(0, 6), encryptText("d"));
        // A new credential is not a favourite: fav starts at 0.
        QCOMPARE(entry.fieldAt(0, 7), QStringLiteral("0"));
    }

    void favouriteFlagGoesAndComesBack() {
        insertEntry(kAlice, "0", "0", {"u", "p", "w", "d"});
        const QString inserted = db_->query("SELECT * FROM data").fieldAt(0, 7);
        setEntryFavourite(kAlice, "0", "1");
        QCOMPARE(db_->query("SELECT fav FROM data").fieldAt(0, 0), QStringLiteral("1"));
        setEntryFavourite(kAlice, "0", "0");
        // Setting the flag back to 0 gives the same value a fresh insert wrote.
        QCOMPARE(db_->query("SELECT fav FROM data").fieldAt(0, 0), inserted);
    }

    void updatesTouchOnlyTheirRow() {
        insertFolder(kAlice, "0", "-1", "0", "A", "0");
        insertFolder(kAlice, "1", "-1", "0", "B", "0");
        insertFolder(kBob, "0", "-1", "0", "A", "0");
        // moveFolder sets parent 1 and child index 1, and updateFolder sets the name A2 and colour
        // 9, so the three columns read 119.
        moveFolder(kAlice, "0", "1", "1");
        updateFolder(kAlice, "0", "A2", "9");
        const auto moved = db_->query("SELECT parent_id, child_index, color, name FROM folders "
                                      "WHERE user_id = 'alice' AND folder_id = '0'");
        QCOMPARE(moved.fieldAt(0, 0) + moved.fieldAt(0, 1) + moved.fieldAt(0, 2), QStringLiteral("119"));
        QCOMPARE(moved.fieldAt(0, 3), encryptText("A2"));
        // Bob's folder with the same id keeps parent -1, index 0 and colour 0.
        QCOMPARE(db_->query("SELECT parent_id || child_index || color FROM folders WHERE user_id = 'bob'").fieldAt(0, 0),
                 QStringLiteral("-100"));

        insertKey(kAlice, "0", "-1", "K");
        insertKey(kBob, "0", "-1", "K");
        moveKey(kAlice, "0", "1");
        renameKey(kAlice, "0", "K2");
        QCOMPARE(db_->query("SELECT parent_id FROM keys WHERE user_id = 'alice'").fieldAt(0, 0), QStringLiteral("1"));
        QCOMPARE(db_->query("SELECT name FROM keys WHERE user_id = 'alice'").fieldAt(0, 0), encryptText("K2"));
        QCOMPARE(db_->query("SELECT parent_id FROM keys WHERE user_id = 'bob'").fieldAt(0, 0), QStringLiteral("-1"));
    }

    void entryUpdateAndDelete() {
        insertEntry(kAlice, "0", "0", {"u", "p", "w", "d"});
        insertEntry(kAlice, "1", "0", {"u", "p", "w", "d"});
        insertEntry(kBob, "0", "0", {"u", "p", "w", "d"});
        updateEntry(kAlice, "0", {"u2", "p2", "w2", "d2"});
        const auto row = db_->query("SELECT username, password, url, description FROM data "
                                    "WHERE user_id = 'alice' AND data_id = '0'");
        QCOMPARE((QStringList{row.fieldAt(0, 0), row.fieldAt(0, 1), row.fieldAt(0, 2), row.fieldAt(0, 3)}),
                 (QStringList{encryptText("u2"), encryptText("p2"), encryptText("w2"), encryptText("d2")}));
        // alice's untouched credential 1 and bob's credential still hold u; the count of 2 relies
        // on one plaintext giving one ciphertext under the session.
        QCOMPARE(db_->query("SELECT count(*) FROM data WHERE username = ?", {encryptText("u")}).fieldAt(0, 0),
                 QStringLiteral("2"));
        deleteEntry(kAlice, "1");
        // Deleting alice's credential 1 leaves her credential 0 and bob's credential 0.
        QCOMPARE(db_->count("data", kAlice), 1);
        QCOMPARE(db_->count("data", kBob), 1);
    }

    // Quotes, semicolons and column names are plain values bound as text.
    void oddUserNamesStayIsolated() {
        const QStringList names{"a\"b", "x'; DELETE FROM keys; --", "user_id", "alice"};
        for (const QString& name : names) {
            insertKey(name, "0", "-1", "K");
            insertFolder(name, "0", "-1", "0", "F", "0");
        }
        // Deleting by the name with SQL in it removes only that account's key file, and the
        // account named user_id loses only its folder.
        deleteAllKeys(names[1]);
        deleteAllFolders(names[2]);
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(db_->count("keys", names[i]), i == 1 ? 0 : 1);
            QCOMPARE(db_->count("folders", names[i]), i == 2 ? 0 : 1);
        }
        // The account with a double quote in its name keeps key file 0, so 1 is next; the emptied
        // account starts again at 0.
        QCOMPARE(nextFreeId(names[0], table::keys, column::keyId), QStringLiteral("1"));
        QCOMPARE(nextFreeId(names[1], table::keys, column::keyId), QStringLiteral("0"));
    }

    void deleteAccountRemovesOnlyThatAccount() {
        fillAccount(kAlice);
        fillAccount(kBob);
        // The account row and its rows in all three tables go; bob's remain.
        deleteAccount(kAlice);
        QVERIFY(!userExists(accountId(kAlice)));
        QVERIFY(userExists(accountId(kBob)));
        for (const char* tableName : {"folders", "keys", "data"}) {
            QCOMPARE(db_->count(tableName, kAlice), 0);
            QCOMPARE(db_->count(tableName, kBob), 1);
        }
    }

    void deleteAccountIsAllOrNothing() {
        fillAccount(kAlice);
        db_->execute("DROP TABLE data");  // the third of four statements fails
        // The account row, key file and folder are all still there, so nothing the earlier
        // statements removed stays removed.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, deleteAccount(kAlice));
        QVERIFY(userExists(accountId(kAlice)));
        QCOMPARE(db_->count("keys", kAlice), 1);
        QCOMPARE(db_->count("folders", kAlice), 1);
    }

    void accountChecks() {
        addAccount(kAlice);
        QVERIFY(userExists(accountId(kAlice)));
        QVERIFY(!userExists(accountId(kBob)));
        QVERIFY(checkCredentials(accountId(kAlice), passwordHash("pw")));
        // The hash check tells pw from PW.
        QVERIFY(!checkCredentials(accountId(kAlice), passwordHash("PW")));
    }

    void everyOperationRecreatesAMissingDatabase() {
        insertKey(kAlice, "0", "-1", "K");
        QVERIFY(QFile::remove(db_->path()));
        // After the file is removed, the next operation makes it again with its schema, so the
        // free id starts over at 0.
        QCOMPARE(nextFreeId(kAlice, table::keys, column::keyId), QStringLiteral("0"));
        QVERIFY(QFileInfo::exists(db_->path()));
        // Four tables in sqlite_master, which are users, folders, keys and data.
        QCOMPARE(db_->query("SELECT count(*) FROM sqlite_master WHERE type = 'table'").fieldAt(0, 0),
                 QStringLiteral("4"));
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestStoreOps)
#include "StoreOpsTest.moc"
