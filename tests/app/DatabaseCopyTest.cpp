/*
 * Tests exporting the database (BitBtn2) and importing one (BitBtn1) from the settings window.
 * Folder and file choices are queued beforehand with queueChooserReply, where nullopt means the
 * dialog was cancelled, and the message boxes shown are read back with takeShown. Each test starts
 * with alice's profile in the fixture's database and her main window hidden, plus a temporary
 * folder, elsewhere, for files outside it. An import first opens a countdown, and answerCountdown
 * schedules the reply to it before the button is clicked.
 */
#include "accounts/CountdownConfirmation.h"
#include "app/DatabaseCopy.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/FileIdentity.h"
#include "store/StoreOps.h"
#include "support/core/Files.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/Countdown.h"
#include "support/gui/Widgets.h"
#include "ui/FileDialogs.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {
// Opens the file at path directly and requires exactly one users row whose userid is the account
// id of user.
bool hasUser(const QString& path, const QString& user) {
    store::Connection connection(path);
    return connection.query(QStringLiteral("SELECT * FROM users WHERE userid = ?"), {store::accountId(user)})
               .rowCount() == 1;
}

// NoWay turns the countdown down; Yes confirms it.
enum class Countdown { NoWay, Yes };
}  // namespace

class DatabaseCopyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;
    std::unique_ptr<QTemporaryDir> elsewhere;

    QString otherPath(const QString& name) const { return elsewhere->filePath(name); }

    // Answers the countdown window the import opens; a check that fails
    // leaves it through "No way" so the test ends instead of waiting.
    void answerCountdown(Countdown answer, QString* caption = nullptr, QString* warning = nullptr) {
        // Captured by copy, so caption and warning must still point to live strings when this
        // runs.
        whenIdle([=, this] {
            CountdownConfirmation* countdown = app->countdown();
            QVERIFY(countdown->isVisible());
            // An import only asks: the signed-in account is not the countdown's to delete.
            QVERIFY(!countdown->confirmingAccountDeletion());
            if (caption) *caption = countdown->windowTitle();
            if (warning) *warning = child<QLabel>(countdown, "Label1")->text();
            if (answer == Countdown::Yes) confirmCountdown(countdown);
            if (countdown->isVisible()) noWayButton(countdown)->click();
        });
    }

    // A database of this program holding only "bob", made by the program;
    // `fill` runs while bob is signed in.
    QString otherDatabase(const std::function<void()>& fill = {}) {
        // Keeps the current database's bytes and removes the file, so createProfile makes a new
        // database holding only bob. Once the copy is taken, the kept bytes are written back in
        // place.
        const QString ours = app->databaseFile();
        const QByteArray saved = contents(ours);
        QFile::remove(ours);
        app->createProfile(QStringLiteral("bob"), QStringLiteral("pw"));
        if (fill) fill();
        app->mainWindow()->hide();
        const QString copy = otherPath(QStringLiteral("backup.db"));
        // The copy goes to backup.db in the elsewhere folder, and that path is what the caller
        // gets.
        QFile::copy(ours, copy);
        QFile::remove(ours);
        writeFile(ours, saved);
        return copy;
    }

private slots:
    void init() {
        app = std::make_unique<AppFixture>();
        elsewhere = std::make_unique<QTemporaryDir>();
        // Every test starts with alice signed up and her window hidden.
        app->createProfile(QStringLiteral("alice"), QStringLiteral("pw"));
        app->mainWindow()->hide();
    }
    void cleanup() {
        app.reset();
        elsewhere.reset();
    }

    void exportCancelledCopiesNothing() {
        // A cancelled chooser shows no message and writes nothing elsewhere.
        ui::testing::queueChooserReply(std::nullopt);
        child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn2"))->click();
        QVERIFY(ui::testing::takeShown().isEmpty());
        QVERIFY(QDir(elsewhere->path()).isEmpty());
    }

    void exportReplacesAnExistingCopy() {
        // A stale file named kfd.db already stands in the target folder.
        writeFile(otherPath(QStringLiteral("kfd.db")), "older copy");
        ui::testing::queueChooserReply(elsewhere->path());
        child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn2"))->click();
        const QString target = QDir::toNativeSeparators(otherPath(QStringLiteral("kfd.db")));
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Success"));
        // The message names the written file after a CRLF, in native separators; hasUser shows the
        // file is now a real database holding alice and not the old bytes.
        QCOMPARE(shown[0].text, QStringLiteral("Database successfully exported to\r\n") + target);
        QCOMPARE(shown[0].icon, ui::Icon::Information);
        QVERIFY(hasUser(otherPath(QStringLiteral("kfd.db")), QStringLiteral("alice")));
    }

    void exportFailureSaysSo() {
        // A folder that does not exist makes the copy fail with the generic error.
        ui::testing::queueChooserReply(otherPath(QStringLiteral("no such folder")));
        child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn2"))->click();
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title + "|" + shown[0].text, QStringLiteral("Error|Unknown error while exporting the database"));
    }

    // Into its own folder the copy would take the database's place.
    void exportIntoTheDatabasesOwnFolderIsRefused() {
        // Both the bytes and the file identity are checked, so the database was neither rewritten
        // nor swapped for an identical copy.
        const QByteArray before = contents(app->databaseFile());
        const auto identity = store::fileIdentity(app->databaseFile());
        ui::testing::queueChooserReply(app->folder());
        child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn2"))->click();
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Error"));
        QVERIFY2(shown[0].text.contains(QStringLiteral("it is the open database")), qPrintable(shown[0].text));
        QCOMPARE(contents(app->databaseFile()), before);
        QCOMPARE(store::fileIdentity(app->databaseFile()), identity);
    }

    void importDeclinedLeavesTheDatabase_data() {
        QTest::addColumn<bool>("noWay");
        // The No way row declines at the countdown; the other row confirms it and then cancels the
        // file dialog.
        QTest::newRow("No way") << true;
        QTest::newRow("file dialog cancelled") << false;
    }
    void importDeclinedLeavesTheDatabase() {
        QFETCH(bool, noWay);
        const QByteArray before = contents(app->databaseFile());
        QString caption;
        QString warning;
        answerCountdown(noWay ? Countdown::NoWay : Countdown::Yes, &caption, &warning);
        if (!noWay) ui::testing::queueChooserReply(std::nullopt);
        child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn1"))->click();
        // Neither row shows a message or touches the database, and both read the countdown's
        // caption and warning.
        QVERIFY(ui::testing::takeShown().isEmpty());
        QCOMPARE(contents(app->databaseFile()), before);
        QCOMPARE(caption, QStringLiteral("Delete  account."));  // no session open
        QVERIFY(warning.startsWith(QStringLiteral("WARNING : This action will overwrite the entire database")));
    }

    void importRefusesWhatIsNotOurDatabase_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Plain text and an empty file must both be refused.
        QTest::newRow("text file") << QByteArray("just some text\n");
        QTest::newRow("empty file") << QByteArray();
    }
    void importRefusesWhatIsNotOurDatabase() {
        QFETCH(QByteArray, bytes);
        writeFile(otherPath(QStringLiteral("offered.db")), bytes);
        const QByteArray before = contents(app->databaseFile());
        answerCountdown(Countdown::Yes);
        ui::testing::queueChooserReply(otherPath(QStringLiteral("offered.db")));
        child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn1"))->click();
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Error"));
        QVERIFY(shown[0].text.contains(QStringLiteral("is not a Korvane Keyfold database")));
        QCOMPARE(shown[0].icon, ui::Icon::Error);
        // The refused file leaves our database the same byte for byte.
        QCOMPARE(contents(app->databaseFile()), before);
    }

    void importReplacesTheDatabase() {
        // source holds only bob.
        const QString source = otherDatabase();
        answerCountdown(Countdown::Yes);
        ui::testing::queueChooserReply(source);
        child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn1"))->click();
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Success"));
        QCOMPARE(shown[0].text, QStringLiteral("Database successfully imported to\r\n") +
                                    QDir::toNativeSeparators(app->databaseFile()));
        QVERIFY(hasUser(app->databaseFile(), QStringLiteral("bob")));
        QVERIFY(!hasUser(app->databaseFile(), QStringLiteral("alice")));
        // After the import only kfd.db matches kfd* in the folder, so no other file is left beside
        // it.
        QCOMPARE(QDir(app->folder()).entryList({QStringLiteral("kfd*")}, QDir::Files), QStringList{"kfd.db"});
    }

    // The file's own trigger would copy every deleted credential into a
    // table of its own, where it stayed readable.
    void anImportedTriggerKeepsNoDeletedCredential() {
        // The fill adds bob's key file Mail with one credential before his database is copied out.
        const QString source = otherDatabase([] {
            const QString bob = QStringLiteral("bob");
            store::insertKey(bob, QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("Mail"));
            store::insertEntry(bob, QStringLiteral("0"), QStringLiteral("0"),
                               {QStringLiteral("bob@mail"), QStringLiteral("secret"), QString(), QString()});
        });
        {
            // In its own scope, so the connection to the source is released before the import
            // reads the file.
            store::Connection connection(source);
            connection.execute(QStringLiteral("CREATE TABLE stash (row)"));
            // stash and keep are added to the source file: every delete from data would make the
            // trigger write the old password into stash.
            connection.execute(QStringLiteral("CREATE TRIGGER keep AFTER DELETE ON data BEGIN "
                                              "INSERT INTO stash VALUES (old.password); END"));
        }
        answerCountdown(Countdown::Yes);
        ui::testing::queueChooserReply(source);
        child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn1"))->click();
        QCOMPARE(ui::testing::takeShown().size(), 1);  // "Success"

        // Signs in as bob on the imported database and opens Mail, where his one credential is
        // listed.
        app->signIn(QStringLiteral("bob"), QStringLiteral("pw"));
        app->openKeyFile(QStringLiteral("Mail"));
        QAbstractItemView* list = app->credentialList();
        QCOMPARE(list->model()->rowCount(), 1);
        // Selects the whole first row, so the delete action has one line to remove.
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        app->action(QStringLiteral("Deleteselectedlines1"))->trigger();
        QCOMPARE(ui::testing::takeShown().size(), 1);  // the confirmation

        // Read straight from the file: data is empty, and among the objects that have SQL text
        // (which leaves out SQLite's automatic indexes) only the four tables remain, so neither
        // stash nor keep came in with the import.
        store::Connection connection(app->databaseFile());
        QCOMPARE(connection.query(QStringLiteral("SELECT * FROM data")).rowCount(), 0);
        const store::ResultSet objects = connection.query(QStringLiteral("SELECT name FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"));
        QStringList names;
        for (int row = 0; row < objects.rowCount(); ++row) names << objects.fieldAt(row, 0);
        QCOMPARE(names, (QStringList{"data", "folders", "keys", "users"}));
    }
};

KEYFOLD_TEST_MAIN(DatabaseCopyTest)
#include "DatabaseCopyTest.moc"
