// "Import from another password manager" from the list menu and the tree
// menu, through the preview, into the store and back onto the screen; the
// CSV export from the tree menu.
#include "CredentialFixture.h"

#include "core/CsvFormats.h"
#include "core/CsvReader.h"
#include "store/Backups.h"
#include "store/Schema.h"
#include "support/core/FileModes.h"
#include "support/core/Files.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "tree/TreePanel.h"
#include "ui/BusyIndicator.h"
#include "ui/BusyWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTreeWidgetItemIterator>

using namespace credentials;
using namespace std::chrono_literals;

namespace {

// Joins the test data folder's csv subfolder with `name`; the macro is pasted next to "/csv/" as
// adjacent string literals, so it must expand to a string literal.
QString fixture(const char* name) { return QStringLiteral(KEYFOLD_TEST_DATA "/csv/") + QString::fromLatin1(name); }

// Gives one string per top-level item, with the cells of every column joined by '|', so a
// two-column row reads "Work (new)|2"; child items are not visited.
QStringList rowTexts(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(i)->text(c);
        rows << cells.join(u'|');
    }
    return rows;
}

// The tree as shown: indented labels, top-down.
QStringList shownTree() {
    QStringList lines;
    // QTreeWidgetItemIterator walks the whole tree depth first, parents before children, collapsed
    // branches included, so the order matches the tree from top to bottom.
    for (QTreeWidgetItemIterator it(child<QTreeWidget>(ui::mainWindow(), QStringLiteral("treecat"))); *it; ++it) {
        int depth = 0;
        // Depth is the number of parents above the item, and each level adds one dot: a key file
        // under a top-level folder reads ".Media".
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
        lines << QString(depth, u'.') + (*it)->text(0);
    }
    return lines;
}

// Looks the action up by object name, searching only inside the tree's "popcat" context menu, so
// an action of the same name in the list menu is not found.
QAction* treeMenuItem(const char* name) {
    return child<QAction>(child<QMenu>(ui::mainWindow(), QStringLiteral("popcat")), QString::fromLatin1(name));
}

// A preview that exists but is hidden counts as gone, so the polling in onPreview and the check in
// cleanup both treat a closed preview as no preview.
QWidget* previewWindow() {
    QWidget* window = ui::mainWindow()->findChild<QWidget*>(QStringLiteral("TFrmImportCsv"));
    return window && window->isVisible() ? window : nullptr;
}

// Scans every top-level widget for a visible BusyWindow; the fake clock in
// busyWindowShowsForALongImport calls this at each reading, while the import is still running.
bool busyWindowShown() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<ui::BusyWindow*>(window) && window->isVisible()) return true;
    return false;
}

// Reads a QLabel of the preview by object name.
QString text(const QWidget* window, const char* label) {
    return child<QLabel>(window, QString::fromLatin1(label))->text();
}

}  // namespace

// Each slot gets a new CredentialFixture from init. Before cleanup drops it, cleanup checks three
// things: that no preview is left open, that every queued answer was used, and that no message is
// left unread.
class CsvCommandsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;

    // Looks at the preview once it shows (the file is read first, behind the
    // busy window), then leaves it with `button`; a failed check leaves it
    // with Cancel, so the test does not hang.
    static void onPreview(std::function<void(QWidget*)> look, const char* button = "importButton", int triesLeft = 500) {
        // Must be called before the command is triggered, so the check is already queued when the
        // preview appears. When the callback runs and the preview is not yet visible, it queues
        // itself again with one try fewer, up to 500 times.
        whenIdle(
            [look = std::move(look), button, triesLeft]() mutable {
                QWidget* window = previewWindow();
                // The return leaves only this callback. When the tries run out, window is still
                // null and QVERIFY2 records the failure.
                if (!window && triesLeft > 0) return onPreview(std::move(look), button, triesLeft - 1);
                QVERIFY2(window, "the preview did not show");
                // The guard runs on every way out of this callback. It handles the case where
                // `button` did nothing, for example a disabled Import: the window is then still
                // visible, and the guard clicks Cancel so the command can return.
                auto leave = qScopeGuard([window] {
                    if (window->isVisible()) child<QAbstractButton>(window, QStringLiteral("cancelButton"))->click();
                });
                // A failing QCOMPARE inside `look` returns from `look` only. Control comes back
                // here and still clicks `button`.
                look(window);
                child<QAbstractButton>(window, QString::fromLatin1(button))->click();
            },
            10);
    }

    // The chooser reply is queued before the trigger, so the command's file chooser gets `path`
    // without showing a dialog.
    void importThrough(QAction* item, const QString& path) {
        ui::testing::queueChooserReply(path);
        item->trigger();
    }
    // The list menu's import action, found by object name on the fixture.
    QAction* listItem() const { return f->action("Importfromanotherpasswordmanager1"); }

    // Lists one string per credential of key file `keyId`, as "user|password|url|description|fav",
    // in the order readCredentials returns them. A description with a line break keeps its "\r\n"
    // inside the one string.
    QStringList stored(const QString& keyId) const {
        QStringList rows;
        for (const store::Credential& c : store::readCredentials(f->user, keyId))
            rows << QStringList{c.user, c.password, c.url, c.description, c.fav}.join(u'|');
        return rows;
    }

private slots:
    void init() { f = std::make_unique<CredentialFixture>(); }
    void cleanup() {
        // Resets the busy timing here as well, so a test that replaced it cannot leave its fake
        // clock behind for the next test.
        ui::BusyIndicator::setTiming(ui::BusyIndicator::defaultTiming());
        QVERIFY(!previewWindow());
        QVERIFY(AppFixture::answersUsedUp());
        // Every message a test causes must be read with shownTitlesAndTexts inside the test, or
        // this check fails.
        QCOMPARE(shownTitlesAndTexts(), QStringList());
        f.reset();
    }

    // The file has groups: they are kept by default; a backup is taken
    // first; the tree shows the new folders and key files at once.
    void listMenuImportKeepsTheGroups() {
        // The rows and the backup count are taken before anything runs. The newest backup is
        // compared with this snapshot below, which shows that the backup holds the database as it
        // was before the import wrote to it.
        const QStringList before = store::test::databaseRows(f->app.databaseFile());
        const size_t backups = store::listBackups().size();
        onPreview([](QWidget* window) {
            // The column box is hidden because the file's header is recognized, so no column needs
            // choosing.
            QVERIFY(text(window, "fileSummary").contains(QStringLiteral("a Bitwarden export, 4 rows")));
            QVERIFY(!child<QGroupBox>(window, QStringLiteral("columnsBox"))->isVisible());
            QVERIFY(child<QRadioButton>(window, QStringLiteral("keepGroups"))->isChecked());
            auto* into = child<QRadioButton>(window, QStringLiteral("intoOpenKeyFile"));
            QVERIFY(into->isEnabled());
            QCOMPARE(into->text(), QStringLiteral("&Into the open key file, Mail"));
            // Each target is "name (new)|row count", and the counts add up to the file's 4 rows.
            // Social/Media is a key file inside the new folder Social, which gives the "1 new
            // folder". The row without a folder goes to "Imported".
            QCOMPARE(rowTexts(child<QTreeWidget>(window, QStringLiteral("targetList"))),
                     QStringList({"Social/Media (new)|1", "Work (new)|2", "Imported (new)|1"}));
            QCOMPARE(text(window, "storedCounts"), QStringLiteral("4 credentials into 3 key files (3 new), 1 new folder."));
            QCOMPARE(text(window, "skippedCounts"), QStringLiteral("Skipped: none."));
            // Passwords masked, an empty one left empty.
            QCOMPARE(rowTexts(child<QTreeWidget>(window, QStringLiteral("previewList"))),
                     QStringList({"Social/Media|tw_user|*******|https://twitter.com|Twitter",
                                  "Work|worker|*******|https://intra.example|Intranet",
                                  "Imported|solo|*******|https://nofolder.example|No folder", "Work||||Door code"}));
        });
        importThrough(listItem(), fixture("bitwarden.csv"));

        // The finish message repeats the preview's counts and separates the two lines with "\r\n".
        QCOMPARE(shownTitlesAndTexts(), QStringList{"Import finished / Imported 4 credentials into 3 key files (3 new), "
                                                    "1 new folder.\r\nSkipped: none."});
        // The new folder, its key file and the new root key files appear in the tree right after
        // the import, next to the fixture's Mail.
        QCOMPARE(shownTree(), QStringList({"Social", ".Media", "Mail", "Work", "Imported"}));
        // Key file "2" holds the two Work rows. The quote inside the password and the two-line
        // note come through unchanged, and both rows are stored with fav "0".
        QCOMPARE(stored("2"), QStringList({"worker|say \"hi\"|https://intra.example|Intranet|0",
                                           "|||Door code\r\n1234 then #|0"}));
        const std::vector<store::Backup> after = store::listBackups();
        QCOMPARE(after.size(), backups + 1);
        // Expects listBackups to put the backup just taken first.
        QCOMPARE(store::test::databaseRows(after.front().path), before);
    }

    // Without groups the open key file is the default; its list and the
    // search show the new rows at once.
    void intoTheOpenKeyFileShowsTheRowsAndFindsThem() {
        f->searchField()->setText(QStringLiteral("alice"));  // the search has read the account
        QCOMPARE(f->rowCount(), 0);
        f->panel->clearSearch();
        // The file has no group column, so the open key file is preselected and takes all 3 rows.
        onPreview([](QWidget* window) {
            QVERIFY(child<QRadioButton>(window, QStringLiteral("intoOpenKeyFile"))->isChecked());
            QCOMPARE(rowTexts(child<QTreeWidget>(window, QStringLiteral("targetList"))), QStringList{"Mail|3"});
        });
        importThrough(listItem(), fixture("chrome.csv"));
        QCOMPARE(shownTitlesAndTexts(),
                 QStringList{"Import finished / Imported 3 credentials into 1 key file.\r\nSkipped: none."});
        QCOMPARE(f->rowCount(), 3);
        // The quote and the comma inside the quoted CSV field survive into the stored password.
        QCOMPARE(f->row(0).fields.password, QStringLiteral("pa\"ss,word"));
        QCOMPARE(shownTree(), QStringList{"Mail"});
        f->searchField()->setText(QStringLiteral("alice"));
        // The same search that found nothing before the import now finds 2 of the 3 new rows, so
        // the import refreshed what the search reads.
        QCOMPARE(f->rowCount(), 2);
    }

    void refusedFileNamesTheLineAndStoresNothing() {
        const QString path = f->app.folder() + QStringLiteral("broken.csv");
        writeFile(path, "name,url,username,password\r\nA,https://a,u,p\r\nB,https://b,u,\"open\r\n");
        const QStringList before = store::test::databaseRows(f->app.databaseFile());
        const size_t backups = store::listBackups().size();
        importThrough(listItem(), path);
        QCOMPARE(shownTitlesAndTexts(), QStringList{"Cannot import the file / Line 3: a quoted field begins here and "
                                                    "is never closed.\r\nNothing was imported."});
        // The database is unchanged and no backup is taken: the refusal comes before either step.
        QCOMPARE(store::test::databaseRows(f->app.databaseFile()), before);
        QCOMPARE(store::listBackups().size(), backups);
    }

    // Nothing is guessed: every field starts at "(none)", and nothing can be
    // imported until a column is chosen.
    void unknownColumnsAreChosenByThePerson() {
        onPreview([](QWidget* window) {
            // The header is not recognized, so the column box shows and every field waits for a
            // choice.
            QVERIFY(child<QGroupBox>(window, QStringLiteral("columnsBox"))->isVisible());
            auto* importButton = child<QAbstractButton>(window, QStringLiteral("importButton"));
            QVERIFY(!importButton->isEnabled());
            QCOMPARE(text(window, "storedCounts"), QStringLiteral("Choose a column for at least one field."));
            const std::pair<const char*, const char*> choices[] = {
                {"userColumn", "Login"}, {"passwordColumn", "Secret"}, {"titleColumn", "Site"}, {"groupColumn", "Folder"}};
            for (const auto& [name, column] : choices) {
                auto* choice = child<QComboBox>(window, QString::fromLatin1(name));
                QCOMPARE(choice->currentText(), QStringLiteral("(none)"));
                // Each column is picked by its header text, as a person would pick it from the
                // list.
                choice->setCurrentIndex(choice->findText(QString::fromLatin1(column)));
            }
            QVERIFY(importButton->isEnabled());
            // A group column makes "keep the groups" the default.
            QVERIFY(child<QRadioButton>(window, QStringLiteral("keepGroups"))->isChecked());
            // Picking the Folder column creates a new folder and key file, Hobby/Boards, and the
            // row with no folder goes to "Imported", which gives the 2 new key files.
            QCOMPARE(text(window, "storedCounts"), QStringLiteral("2 credentials into 2 key files (2 new), 1 new folder."));
        });
        importThrough(listItem(), fixture("other.csv"));
        QCOMPARE(shownTitlesAndTexts().size(), 1);
        QCOMPARE(shownTree(), QStringList({"Hobby", ".Boards", "Mail", "Imported"}));
        // Key file "1" gets the row with an empty address.
        QCOMPARE(stored("1"), QStringList{"forum_user|fpw||Forum|0"});
    }

    // A row that repeats a stored credential is skipped unless kept; the
    // preview says so either way. Cancel stores nothing and takes no backup.
    void duplicatesAreCountedAndCancelStoresNothing() {
        // This credential repeats one row of chrome.csv, so the preview counts that row as a
        // duplicate.
        f->storeEntry(QStringLiteral("alice"), QStringLiteral("s3cret"), QStringLiteral("https://bank.example"));
        const QStringList before = store::test::databaseRows(f->app.databaseFile());
        const size_t backups = store::listBackups().size();
        onPreview(
            [](QWidget* window) {
                QCOMPARE(text(window, "storedCounts"), QStringLiteral("2 credentials into 1 key file."));
                QCOMPARE(text(window, "skippedCounts"), QStringLiteral("Skipped: 1 duplicate of a stored credential."));
                // Ticking keepDuplicates updates both counts at once, before anything is imported.
                child<QCheckBox>(window, QStringLiteral("keepDuplicates"))->setChecked(true);
                QCOMPARE(text(window, "storedCounts"), QStringLiteral("3 credentials into 1 key file."));
                QCOMPARE(text(window, "skippedCounts"),
                         QStringLiteral("Skipped: none.\n1 row that repeats a stored credential is imported all the same."));
            },
            "cancelButton");
        importThrough(listItem(), fixture("chrome.csv"));
        // Because the preview was left with Cancel, the database is unchanged and no backup is
        // taken: the backup comes only after the import is confirmed.
        QCOMPARE(store::test::databaseRows(f->app.databaseFile()), before);
        QCOMPARE(store::listBackups().size(), backups);
    }

    // The tree menu's item works with no key file open: only the groups
    // (here the root key file "Imported") can take the rows.
    void treeMenuImportsWithNoKeyFileOpen() {
        // The tree is loaded before endSession, so its context menu is in use while the credential
        // list is empty.
        child<TreePanel>(f->main, QStringLiteral("treePanel"))->loadTree();
        f->panel->endSession();  // as after signing in: nothing listed
        onPreview([](QWidget* window) {
            // With no key file open, that choice is disabled, and keeping the groups is
            // preselected even though every row lands in "Imported".
            QVERIFY(!child<QRadioButton>(window, QStringLiteral("intoOpenKeyFile"))->isEnabled());
            QVERIFY(child<QRadioButton>(window, QStringLiteral("keepGroups"))->isChecked());
            QCOMPARE(rowTexts(child<QTreeWidget>(window, QStringLiteral("targetList"))),
                     QStringList{"Imported (new)|3"});
        });
        importThrough(treeMenuItem("Importfromanotherpasswordmanager2"), fixture("1password.csv"));
        QCOMPARE(shownTitlesAndTexts(), QStringList{"Import finished / Imported 3 credentials into 1 key file (1 new).\r\n"
                                                    "Skipped: none."});
        QCOMPARE(shownTree(), QStringList({"Mail", "Imported"}));
        QCOMPARE(stored("1").size(), 3);
    }

    // The busy window comes up only for an import that takes a while.
    void busyWindowShowsForALongImport_data() {
        // `rows` sets the file size; `shown` says whether the busy window must appear at some
        // point during the import.
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a few rows") << 3 << false;
        QTest::newRow("many rows") << 400 << true;
    }
    void busyWindowShowsForALongImport() {
        QFETCH(int, rows);
        QFETCH(bool, shown);
        QByteArray file = "name,url,username,password\n";
        // The header is recognized, so no column needs choosing. The names differ on every row, so
        // no row is skipped as a repeat.
        for (int i = 0; i < rows; ++i) file += QStringLiteral("n%1,https://%1.example,u%1,p%1\n").arg(i).toUtf8();
        const QString path = f->app.folder() + QStringLiteral("many.csv");
        writeFile(path, file);
        // Each reading of the work's clock is 10 ms of work; the indicator
        // reads it once every few dozen rows.
        std::chrono::milliseconds now{0};
        bool sawBusyWindow = false;
        // The guard is declared after `now` and `sawBusyWindow`, so it is destroyed first and
        // removes the clock that refers to them before they go out of scope.
        const auto restore = qScopeGuard([] { ui::BusyIndicator::setTiming(ui::BusyIndicator::defaultTiming()); });
        // The fake clock moves by 10 ms only when it is read, so the time the import seems to take
        // grows with the number of rows, not with real time. Three rows stay short and 400 rows
        // run long.
        ui::BusyIndicator::setTiming({50ms, 0ms, [&] {
                                          now += 10ms;
                                          // The busy window is looked for at every clock reading,
                                          // because it may close before the import returns.
                                          sawBusyWindow = sawBusyWindow || busyWindowShown();
                                          return now;
                                      }});
        // The preview is accepted as it is.
        onPreview([](QWidget*) {});
        importThrough(listItem(), path);
        QCOMPARE(shownTitlesAndTexts().size(), 1);
        QCOMPARE(sawBusyWindow, shown);
        // Every generated row lands in the open key file.
        QCOMPARE(store::readCredentials(f->user, f->keyId).size(), size_t(rows));
    }

    // A warning first; then the file, owner-only, in KeePassXC's columns.
    void exportEverythingWarnsThenWritesAnOwnerOnlyFile() {
        const store::test::UsualUmask umask;
        // The description's first line becomes the exported Title and the rest becomes Notes, as
        // the expected file below shows.
        f->storeEntry(QStringLiteral("a"), QStringLiteral("p,1"), QStringLiteral("https://a.example"),
                      QStringLiteral("Title\r\nnotes"));
        // Adds a folder Bank holding a key file Savings with one credential, so the export has a
        // nested group path.
        store::insertFolder(f->user, "0", "-1", "0", "Bank", "2");
        store::insertKey(f->user, "1", "0", "Savings");
        store::insertEntries(f->user, "1", {{{}, "b", "q", "", "", "0"}});
        const QString chosen = f->app.folder() + QStringLiteral("out");

        // Answering No to the warning shows that one message and writes no file.
        ui::testing::queueAnswer(ui::Answer::No);
        treeMenuItem("Exporteverythingtocsv1")->trigger();
        QCOMPARE(ui::testing::takeShown().size(), 1);
        QVERIFY(!QFile::exists(chosen + QStringLiteral(".csv")));

        ui::testing::queueChooserReply(chosen);
        treeMenuItem("Exporteverythingtocsv1")->trigger();
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, QStringLiteral("Export to CSV"));
        QCOMPARE(shown[0].icon, ui::Icon::Warning);
        QCOMPARE(shown[0].buttons, ui::Buttons::YesNo);
        QVERIFY(shown[0].text.contains(QStringLiteral("every password")));
        // ".csv" is appended to the chosen name, and the count covers the credentials of both key
        // files.
        QCOMPARE(shown[1].text, QStringLiteral("2 credentials written to\r\n") + chosen + QStringLiteral(".csv"));
        QCOMPARE(store::test::fileMode(chosen + QStringLiteral(".csv")), QStringLiteral("0600"));
        // Every field is quoted, lines end in "\r\n", and the group path starts at "Root". The
        // comma in "p,1" stays inside its quotes.
        QCOMPARE(contents(chosen + QStringLiteral(".csv")),
                 QByteArray("\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\r\n"
                            "\"Root/Bank/Savings\",\"\",\"b\",\"q\",\"\",\"\"\r\n"
                            "\"Root/Mail\",\"Title\",\"a\",\"p,1\",\"https://a.example\",\"notes\"\r\n"));
    }

    void exportFolderHoldsOnlyWhatIsBelowIt() {
        f->storeEntry(QStringLiteral("a"), QStringLiteral("p"));
        store::insertFolder(f->user, "0", "-1", "0", "Bank", "2");
        store::insertKey(f->user, "1", "0", "Savings");
        store::insertEntries(f->user, "1", {{{}, "b", "q", "", "", "0"}});
        child<TreePanel>(f->main, QStringLiteral("treePanel"))->loadTree();
        auto* tree = child<QTreeWidget>(f->main, QStringLiteral("treecat"));
        // Top-level item 0 is Bank, as the next line checks, so the folder export covers only
        // Savings.
        tree->setCurrentItem(tree->topLevelItem(0));
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Bank"));
        const QString path = f->app.folder() + QStringLiteral("bank.csv");
        ui::testing::queueChooserReply(path);
        treeMenuItem("Exportfoldertocsv1")->trigger();
        QCOMPARE(ui::testing::takeShown().size(), 2);
        // The file is read back with the app's own CSV reader. Only the Savings row is there, not
        // Mail's credential; field 0 is the Group column.
        const core::CsvTable table = core::readCsvFile(path);
        QCOMPARE(table.rows.size(), size_t(1));
        QCOMPARE(table.rows[0].fields.value(0), QStringLiteral("Root/Bank/Savings"));
    }
};

KEYFOLD_TEST_MAIN(CsvCommandsTest)
#include "CsvCommandsTest.moc"
