// Database faults met through the windows: the default error box shows the
// database error, the window stays open and usable, the file keeps what it
// held.
#include "accounts/SignInWindow.h"
#include "accounts/NewProfileWindow.h"
#include "app/MainWindow.h"
#include "credentials/CredentialDialog.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/Files.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "tree/TreeNodes.h"
#include "ui/FlatButton.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTableView>
#include <QTreeWidget>
#include <functional>
#include <memory>

using Step = std::function<void(AppFixture&)>;
// Lets QTest data rows carry each window command as a callable run against the fixture.
Q_DECLARE_METATYPE(Step)

namespace {

// Title every error box must carry; expectErrorBox compares it exactly.
const QString kTitle = QStringLiteral("Korvane Software - Keyfold");

using store::test::userRows;

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

// The boxes shown since the last call, less the questions the test answered.
QList<ui::testing::ShownMessage> shownBesideQuestions() {
    // takeShown empties the record, so each call sees only the boxes shown since the previous one;
    // questions are dropped because commands queue Yes answers to confirm deletions.
    QList<ui::testing::ShownMessage> shown = ui::testing::takeShown();
    shown.removeIf([](const ui::testing::ShownMessage& box) { return box.icon == ui::Icon::Question; });
    return shown;
}

// What the windows show and the store holds, in a few words.
QStringList seen(const AppFixture& app) {
    // Top-level labels are sorted so that their order in the tree does not matter, and the list
    // contributes its first column only.
    QStringList labels, users;
    QTreeWidget* tree = app.treeView();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) labels << tree::label(tree->topLevelItem(i));
    labels.sort();
    const QAbstractItemModel* list = app.credentialList()->model();
    for (int row = 0; row < list->rowCount(); ++row) users << list->index(row, 0).data().toString();
    // A separate connection counts rows in the file itself, so the stored counts can differ from
    // what the windows show.
    store::Connection connection(app.databaseFile());
    const int keys = connection.query(QStringLiteral("SELECT * FROM keys")).rowCount();
    const int credentials = connection.query(QStringLiteral("SELECT * FROM data")).rowCount();
    return {"tree: " + labels.join(u','),
            QStringLiteral("tree enabled: %1").arg(yesNo(tree->isEnabledTo(app.mainWindow()))),
            "list: " + users.join(u','),
            QStringLiteral("add dialog open: %1").arg(yesNo(app.credentialDialog()->isVisible())),
            QStringLiteral("stored: %1 keys, %2 credentials").arg(keys).arg(credentials)};
}

}  // namespace

// Database faults are provoked while the windows are in use, and the tests check the error boxes
// shown, which windows stay visible, and that the file still holds what it held before the fault.
class WindowFaultsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    // The one box shown: the default error box carrying `error`.
    void expectErrorBox(const QString& error) {
        // Exactly one box besides answered questions: an error box with the program's title whose
        // text contains the expected database error.
        const auto shown = shownBesideQuestions();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, kTitle);
        QCOMPARE(shown[0].icon, ui::Icon::Error);
        QVERIFY2(shown[0].text.contains(error), qPrintable(shown[0].text));
    }

private slots:
    // A fresh fixture for each test; showing the sign-in window creates the database, and
    // takeShown discards whatever boxes were shown while doing so.
    void init() {
        app = std::make_unique<AppFixture>();
        app->signInWindow()->show();  // creates the database
        ui::testing::takeShown();
    }
    void cleanup() { app.reset(); }

    void lockedDatabase_data() {
        QTest::addColumn<QString>("lock");
        QTest::newRow("write lock") << QStringLiteral("IMMEDIATE");
        QTest::newRow("exclusive lock") << QStringLiteral("EXCLUSIVE");
    }
    // Creating a second profile under a lock fails with an error box, keeps the new-profile window
    // open and never opens the main window; the same window then succeeds once the lock is gone.
    void lockedDatabase() {
        QFETCH(QString, lock);
        app->createProfile("alice", "pw");
        // Hidden so that the isVisible checks below show whether the next sign-in or profile
        // actually opened the main window.
        app->mainWindow()->hide();
        {
            store::Connection holder(app->databaseFile());
            holder.execute("BEGIN " + lock);
            app->createProfile("bob", "pw");
            expectErrorBox("SQLite result code 5");
            QVERIFY(app->newProfileWindow()->isVisible());
            QVERIFY(!app->mainWindow()->isVisible());
            holder.rollback();
        }
        // Only the first profile is stored: the failed creation left the users table as it was.
        QCOMPARE(userRows(app->databaseFile()), 1);
        // The same window, once the lock is gone, does its work.
        child<ui::FlatButton>(app->newProfileWindow(), "spadd")->click();
        // The spadd click adds the profile without the details being entered again, and no box is
        // shown.
        QVERIFY(ui::testing::takeShown().isEmpty());
        QVERIFY(app->mainWindow()->isVisible());
        QCOMPARE(userRows(app->databaseFile()), 2);
        app->mainWindow()->hide();

        {
            store::Connection holder(app->databaseFile());
            // Sign-in only reads, and a reserved lock still allows reading, so an exclusive lock
            // is needed to make sign-in fail.
            holder.execute("BEGIN EXCLUSIVE");
            app->signIn("alice", "pw");
            expectErrorBox("SQLite result code 5");
            QVERIFY(app->signInWindow()->isVisible());
            QVERIFY(!app->mainWindow()->isVisible());
        }
        // Leaving the block closed holder and ended its transaction, so the same sign-in window
        // now signs in.
        child<ui::FlatButton>(app->signInWindow(), "splog")->click();
        QVERIFY(app->mainWindow()->isVisible());
    }

    void damagedFileAtSignIn_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // SQLite opens an empty file as an empty database, so the fault surfaces as the missing
        // users table rather than as a format error.
        QTest::newRow("zero-length") << QByteArray() << "no such table: users";
        QTest::newRow("not a database") << QByteArray("plain text, not a database\n").repeated(100)
                                        << "file is not a database";
    }
    void damagedFileAtSignIn() {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        {
            QFile file(app->databaseFile());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        // Sign-in and profile creation both meet the damaged file; neither may recreate it or
        // write to it.
        app->signIn("alice", "pw");
        expectErrorBox(error);
        QVERIFY(app->signInWindow()->isVisible());
        app->createProfile("alice", "pw");
        expectErrorBox(error);
        QVERIFY(app->newProfileWindow()->isVisible());
        QCOMPARE(contents(app->databaseFile()), content);  // neither replaced nor written
    }

    void missingUsersTableAtSignIn() {
        app->createProfile("alice", "pw");
        app->mainWindow()->hide();
        // The temporary connection drops the table and closes before sign-in opens the file.
        store::Connection(app->databaseFile()).execute("DROP TABLE users");
        app->signIn("alice", "pw");
        expectErrorBox("no such table: users");
        QVERIFY(app->signInWindow()->isVisible());
        QVERIFY(!app->mainWindow()->isVisible());
    }

    // Each command is given while another connection holds the write lock,
    // then once more after it was released.
    void lockedWindowCommands_data() {
        QTest::addColumn<Step>("command");
        QTest::addColumn<bool>("showsError");  // the write-back pass reports to nobody
        QTest::addColumn<QStringList>("underLock");
        QTest::addColumn<QStringList>("afterRelease");
        // Builds the five lines of seen() in the same order; the tree stays enabled in every
        // expected state.
        const auto state = [](const char* tree, const char* list, bool dialog, int keys, int credentials) {
            return QStringList{QString::fromLatin1("tree: ") + tree, QStringLiteral("tree enabled: yes"),
                               QString::fromLatin1("list: ") + list, QStringLiteral("add dialog open: %1").arg(yesNo(dialog)),
                               QStringLiteral("stored: %1 keys, %2 credentials").arg(keys).arg(credentials)};
        };
        // The state left by the setup in lockedWindowCommands: the Mail and Work key files, the
        // two credentials of Mail in the list, and three credentials stored.
        const QStringList untouched = state("Mail,Work", "one,two", false, 2, 3);

        // The prompt reply is queued before the action fires, so the prompt is answered without a
        // user; after release Fresh joins the tree and a third key is stored.
        QTest::newRow("new root key file") << Step([](AppFixture& program) {
            ui::testing::queuePromptReply(QStringLiteral("Fresh"));
            program.action(QStringLiteral("Addkeyfile1"))->trigger();
        }) << true << untouched << state("Fresh,Mail,Work", "one,two", false, 3, 3);
        // Under the lock the dialog stays open with its fields; the second run fills them again
        // and saves, which adds the new user to the list and a fourth credential.
        QTest::newRow("add credential") << Step([](AppFixture& program) {
            CredentialDialog* dialog = program.credentialDialog();
            program.action(QStringLiteral("Addnewentry1"))->trigger();
            child<QLineEdit>(dialog, "edtuser")->setText(QStringLiteral("new"));
            child<QLineEdit>(dialog, "edtpwd")->setText(QStringLiteral("secret"));
            child<QAbstractButton>(dialog, "splog")->click();
        }) << true << state("Mail,Work", "one,two", true, 2, 3) << state("Mail,Work", "one,two,new", false, 2, 4);
        QTest::newRow("delete selected rows") << Step([](AppFixture& program) {
            // Selects both credentials of Mail, so after release only the credential of Work
            // remains stored.
            program.credentialList()->selectAll();
            ui::testing::queueAnswer(ui::Answer::Yes);
            program.action(QStringLiteral("Deleteselectedlines1"))->trigger();
        }) << true << untouched << state("Mail,Work", "", false, 2, 1);
        // The node leaves the tree at once; the pass that would store that
        // fails and keeps the key file's rows for the next pass.
        QTest::newRow("tree deletion write-back") << Step([](AppFixture& program) {
            QTreeWidget* tree = program.treeView();
            tree->clearSelection();
            tree->topLevelItem(0)->setSelected(true);
            ui::testing::queueAnswer(ui::Answer::Yes);
            program.action(QStringLiteral("Deletekeyfile1"))->trigger();
            // The write-back runs on a worker, so the test waits for it before counting boxes; a
            // failed pass shows none.
            program.mainWindow()->waitForWorkers();
        }) << false << state("Work", "one,two", false, 2, 3) << state("", "one,two", false, 0, 0);
    }
    // Data is inserted through the store and then loaded by signing in again; opening Mail fills
    // the list with one and two before anything is locked.
    void lockedWindowCommands() {
        QFETCH(Step, command);
        QFETCH(bool, showsError);
        QFETCH(QStringList, underLock);
        QFETCH(QStringList, afterRelease);
        app->createProfile("alice", "pw");
        store::insertKey("alice", "0", "-1", "Mail");
        store::insertKey("alice", "1", "-1", "Work");
        store::insertEntry("alice", "0", "0", {"one", "pw1", {}, {}});
        store::insertEntry("alice", "1", "0", {"two", "pw2", {}, {}});
        store::insertEntry("alice", "2", "1", {"three", "pw3", {}, {}});
        app->signInAgain("alice", "pw");
        app->openKeyFile("Mail");
        // A snapshot of every row, which the file must still match after the command ran under the
        // lock.
        const QStringList stored = store::test::databaseRows(app->databaseFile());
        {
            store::Connection holder(app->databaseFile());
            holder.execute("BEGIN IMMEDIATE");
            command(*app);
            if (showsError)
                expectErrorBox("SQLite result code 5");
            else
                QVERIFY(shownBesideQuestions().isEmpty());
            holder.rollback();
        }
        QCOMPARE(store::test::databaseRows(app->databaseFile()), stored);
        // The views may differ from the untouched state under the lock, as when the deleted node
        // has already left the tree, while the file did not change.
        QCOMPARE(seen(*app), underLock);
        // The same command again with the lock released; in the tree-deletion row this deletes the
        // remaining top-level node, and the pass also stores the deletion that failed earlier,
        // leaving no keys and no credentials.
        command(*app);
        QVERIFY(shownBesideQuestions().isEmpty());
        QCOMPARE(seen(*app), afterRelease);
    }
};

KEYFOLD_TEST_MAIN(WindowFaultsTest)
#include "WindowFaultsTest.moc"
