#include "CredentialFixture.h"

#include "credentials/CredentialDialog.h"
#include "store/ExchangeFile.h"
#include "store/Session.h"
#include "support/core/TestRegistry.h"
#include "support/gui/Widgets.h"
#include "tree/TreeMenu.h"
#include "tree/TreePanel.h"
#include "ui/Icons.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace credentials;

// Searching every key file of the account and listing its favourites: the
// results take the list's place, and the list's commands act on them.
class CredentialSearchTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;
    const QString bankKey = QStringLiteral("1");

    QLineEdit* field() const { return f->searchField(); }

    // "Mail" at the root (the open key file) and "Work / Bank"; one
    // credential in each, and one more in Mail that the searches below miss.
    void twoKeyFiles() {
        store::insertFolder(f->user, QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("0"),
                            QStringLiteral("Work"), QStringLiteral("0"));
        store::insertKey(f->user, bankKey, QStringLiteral("0"), QStringLiteral("Bank"));
        storeIn(f->keyId, QStringLiteral("Alice.Smith"), QStringLiteral("secretword"),
                QStringLiteral("mail.example.com"), QStringLiteral("Personal inbox"));
        storeIn(bankKey, QStringLiteral("alice"), QStringLiteral("hunter2"), QStringLiteral("https://bank.test"),
                QStringLiteral("Savings ACCOUNT"));
        storeIn(f->keyId, QStringLiteral("newsletter"), QStringLiteral("x"), QString(), QString());
        f->app.signInAgain(f->user, QStringLiteral("pw"));
        f->open(f->keyId);
    }

    QString storeIn(const QString& keyId, const QString& entryUser, const QString& password, const QString& url,
                    const QString& description, const QString& fav = QStringLiteral("0")) {
        const QString id = store::addEntry(f->user, keyId, {entryUser, password, url, description});
        store::setEntryFavourite(f->user, id, fav);
        return id;
    }

    // "user @ key-file path" of every listed row.
    QStringList listed() const {
        QStringList rows;
        for (int i = 0; i < f->rowCount(); ++i)
            rows << f->row(i).fields.user + QStringLiteral(" @ ") + f->shown(i, KeyFileColumn);
        return rows;
    }

    store::Credential storedWithId(const QString& keyId, const QString& id) const {
        for (const store::Credential& c : store::readCredentials(f->user, keyId))
            if (c.id == id) return c;
        return {};
    }

private slots:
    void init() {
        f = std::make_unique<CredentialFixture>();
        twoKeyFiles();
    }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void matchesUserAddressAndDescriptionNeverThePassword_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const QString mail = QStringLiteral("Alice.Smith @ Mail");
        const QString bank = QStringLiteral("alice @ Work / Bank");
        QTest::newRow("user name, other case") << "SMITH" << QStringList{mail};
        QTest::newRow("address") << "Example.COM" << QStringList{mail};
        QTest::newRow("description, other case") << "account" << QStringList{bank};
        QTest::newRow("across key files") << "Alice" << QStringList{mail, bank};
        QTest::newRow("password") << "secretword" << QStringList{};
        QTest::newRow("part of a password") << "hunter" << QStringList{};
        QTest::newRow("end of one field into the next") << "compersonal" << QStringList{};
        QTest::newRow("address into description") << "testsavings" << QStringList{};
        // newsletter lies in Mail, but nothing of its own says "mail".
        QTest::newRow("not the key-file name") << "MAIL" << QStringList{mail};
    }
    void matchesUserAddressAndDescriptionNeverThePassword() {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        field()->setText(text);
        QVERIFY(f->showingResults());
        QCOMPARE(listed(), found);
        QCOMPARE(f->rows->headerData(KeyFileColumn, Qt::Horizontal).toString(), QStringLiteral("Key file"));
        // The password column keeps its mask in a result row.
        for (int i = 0; i < f->rowCount(); ++i) QCOMPARE(f->shown(i, PasswordColumn), newRowMask);
    }

    // Ctrl+F from the tree, typing filters as it goes, Escape lists the key
    // file that was open.
    void keyboardFindsAndEscapeReturnsToTheOpenKeyFile() {
        f->main->showSafe();
        f->main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->main));
        auto* tree = child<QTreeWidget>(f->main, QStringLiteral("treecat"));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(field()->hasFocus());

        QTest::keyClicks(field(), QStringLiteral("ali"));
        QCOMPARE(f->rowCount(), 2);
        QVERIFY(f->list->isVisible());
        QTest::keyClicks(field(), QStringLiteral("ce."));
        QCOMPARE(listed(), QStringList{QStringLiteral("Alice.Smith @ Mail")});

        QTest::keyClick(field(), Qt::Key_Escape);
        QCOMPARE(field()->text(), QString());
        QVERIFY(!f->showingResults());
        QCOMPARE(f->rows->columnCount(), ColumnCount);
        QCOMPARE(f->rowCount(), 2);
        QCOMPARE(f->row(0).fields.user, QStringLiteral("Alice.Smith"));
        QCOMPARE(f->row(1).fields.user, QStringLiteral("newsletter"));
        QVERIFY(f->list->isVisible());
    }

    // From the field to the first result with one key; Escape in the results
    // clears the search as it does in the field.
    void keysLeadFromTheFieldIntoTheResultsAndBack_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    void keysLeadFromTheFieldIntoTheResultsAndBack() {
        QFETCH(int, key);
        QVERIFY(f->focusList());
        field()->setFocus();
        QTest::keyClicks(field(), QStringLiteral("ali"));
        QCOMPARE(f->rowCount(), 2);
        QCOMPARE(f->selectedCount(), 0);

        QTest::keyClick(field(), Qt::Key(key));
        QVERIFY(f->list->hasFocus());
        QCOMPARE(f->selectedCount(), 1);
        QCOMPARE(f->list->currentIndex().row(), 0);
        QVERIFY(f->list->selectionModel()->isRowSelected(0, {}));
        QCOMPARE(field()->text(), QStringLiteral("ali"));

        QTest::keyClick(f->list, Qt::Key_Escape);
        QCOMPARE(field()->text(), QString());
        QVERIFY(!f->showingResults());
        QCOMPARE(f->users(), (QStringList{"Alice.Smith", "newsletter"}));
    }

    // Down with nothing found stays in the field.
    void downWithoutResultsStaysInTheField() {
        QVERIFY(f->focusList());
        field()->setFocus();
        QTest::keyClicks(field(), QStringLiteral("nobody"));
        QCOMPARE(f->rowCount(), 0);
        QTest::keyClick(field(), Qt::Key_Down);
        QVERIFY(field()->hasFocus());
    }

    // The line above the list says what it shows, and follows the rows.
    void headingSaysWhatIsListed() {
        const QLabel* heading = child<QLabel>(f->main, QStringLiteral("listHeading"));
        QCOMPARE(heading->text(), QStringLiteral("Mail"));
        field()->setText(QStringLiteral("ali"));
        QCOMPARE(heading->text(), QStringLiteral("Search: ali, 2 results"));
        f->select({0});
        ui::testing::queueAnswer(ui::Answer::Yes);
        f->action("Deleteselectedlines1")->trigger();
        ui::testing::takeShown();
        QCOMPARE(heading->text(), QStringLiteral("Search: ali, 1 result"));
        f->select({0});
        f->action("Flagasfavorite1")->trigger();
        field()->setText(QStringLiteral("nobody"));
        QCOMPARE(heading->text(), QStringLiteral("Search: nobody, 0 results"));

        child<QAction>(f->main, QStringLiteral("Favourites1"))->trigger();
        QCOMPARE(heading->text(), QStringLiteral("Favourites, 1"));

        f->open(bankKey);
        QCOMPARE(heading->text(), QStringLiteral("Work / Bank"));
        f->main->showSafe();
        QCOMPARE(heading->text(), QString());
    }

    // Results listed again keep the selection on the credential that was
    // selected, wherever it now stands; an edit does not lose it either.
    void relistingKeepsTheSelectionOnTheSameCredential() {
        field()->setText(QStringLiteral("e"));
        QCOMPARE(listed(), (QStringList{QStringLiteral("Alice.Smith @ Mail"), QStringLiteral("alice @ Work / Bank"),
                                        QStringLiteral("newsletter @ Mail")}));
        f->select({2});
        const QString newsletterId = f->row(2).dataId;
        f->action("Editentry1")->trigger();
        CredentialDialogControls controls{f->app.credentialDialog()};
        controls.user()->setText(QStringLiteral("newsletter-e"));
        controls.button("splog")->click();

        field()->setText(QStringLiteral("ne"));
        QCOMPARE(listed(), QStringList{QStringLiteral("newsletter-e @ Mail")});
        QCOMPARE(f->selectedCount(), 1);
        QCOMPARE(f->row(f->list->currentIndex().row()).dataId, newsletterId);
        QVERIFY(f->list->selectionModel()->isRowSelected(0, {}));
        field()->setText(QStringLiteral("e"));
        QCOMPARE(f->selectedCount(), 1);
        QVERIFY(f->list->selectionModel()->isRowSelected(2, {}));
    }

    // With no key file open, clearing the search shows the safe again.
    void clearingWithNoKeyFileOpenShowsTheSafe() {
        store::Session::instance().end();
        f->app.signIn(f->user, QStringLiteral("pw"));  // the safe, no key file listed
        field()->setText(QStringLiteral("alice"));
        QVERIFY(f->list->isVisible());
        QTest::keyClick(field(), Qt::Key_Escape);
        QVERIFY(child<QLabel>(f->main, QStringLiteral("imgsafe"))->isVisible());
        QVERIFY(!f->list->isVisible());
    }

    // Favourite, edit, delete and Enter on a result row reach the row of
    // its own key file, and the results follow.
    void commandsOnAResultRowChangeTheRightStoredRow() {
        field()->setText(QStringLiteral("alice"));
        QCOMPARE(f->rowCount(), 2);
        f->select({1});  // alice in Work / Bank
        const QString bankId = f->row(1).dataId;

        f->action("Flagasfavorite1")->trigger();
        QCOMPARE(f->star(1), ui::img::StarOrange);
        QCOMPARE(storedWithId(bankKey, bankId).fav, QStringLiteral("1"));
        QCOMPARE(f->stored().at(0).fav, QStringLiteral("0"));

        QVERIFY(f->focusList());
        QTest::keyClick(f->list, Qt::Key_Return);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hunter2"));

        ui::testing::queuePromptReply(QStringLiteral("alicia"));
        f->action("Username2")->trigger();
        QCOMPARE(f->row(1).fields.user, QStringLiteral("alicia"));
        QCOMPARE(storedWithId(bankKey, bankId).user, QStringLiteral("alicia"));
        QCOMPARE(f->stored().at(0).user, QStringLiteral("Alice.Smith"));
        ui::testing::takePromptCaptions();

        // The search remembers the change: "alice" no longer finds the row.
        field()->setText(QStringLiteral("alicia"));
        QCOMPARE(listed(), QStringList{QStringLiteral("alicia @ Work / Bank")});
        field()->setText(QStringLiteral("alice"));
        QCOMPARE(listed(), QStringList{QStringLiteral("Alice.Smith @ Mail")});

        field()->setText(QStringLiteral("alicia"));
        f->select({0});
        ui::testing::queueAnswer(ui::Answer::Yes);
        f->action("Deleteselectedlines1")->trigger();
        ui::testing::takeShown();
        QCOMPARE(f->rowCount(), 0);
        QVERIFY(store::readCredentials(f->user, bankKey).empty());
        QCOMPARE(int(f->stored().size()), 2);
        field()->setText(QStringLiteral("a"));
        QCOMPARE(listed(), QStringList{QStringLiteral("Alice.Smith @ Mail")});
    }

    // "Add new entry" acts on the selected result's key file, and is offered
    // only with a row selected.
    void addNewEntryGoesToTheSelectedResultsKeyFile() {
        field()->setText(QStringLiteral("alice"));
        f->list->clearSelection();
        f->openMenu();
        QVERIFY(!f->action("Addnewentry1")->isEnabled());
        QVERIFY(!f->action("Importfromfilekfd1")->isEnabled());
        QVERIFY(!f->action("Exporttofilekfd1")->isEnabled());

        f->select({1});
        f->openMenu();
        QVERIFY(f->action("Addnewentry1")->isEnabled());
        f->action("Addnewentry1")->trigger();
        CredentialDialog* dialog = f->app.credentialDialog();
        const CredentialDialogControls controls{dialog};
        QVERIFY(dialog->isVisible());
        controls.user()->setText(QStringLiteral("alice2"));
        controls.password()->setText(QStringLiteral("pw2"));
        controls.button("splog")->click();
        QVERIFY(!dialog->isVisible());

        const auto bank = store::readCredentials(f->user, bankKey);
        QCOMPARE(int(bank.size()), 2);
        QCOMPARE(bank.at(1).user, QStringLiteral("alice2"));
        QCOMPARE(int(f->stored().size()), 2);
        QCOMPARE(listed(), (QStringList{QStringLiteral("Alice.Smith @ Mail"), QStringLiteral("alice @ Work / Bank"),
                                        QStringLiteral("alice2 @ Work / Bank")}));
    }

    // Export writes the selected result's whole key file, not the results;
    // import lands in that key file and shows up in the results.
    void exportAndImportActOnTheSelectedResultsKeyFile() {
        storeIn(bankKey, QStringLiteral("other"), QStringLiteral("po"), QString(), QString());
        field()->setText(QStringLiteral("alice"));
        f->select({1});  // alice in Work / Bank
        const QString file = f->app.folder() + QStringLiteral("bank.kfd");
        ui::testing::queueChooserReply(file);
        f->action("Exporttofilekfd1")->trigger();
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const std::vector<store::ExchangeRecord> records = store::readExchangeFile(written.readAll());
        QCOMPARE(int(records.size()), 2);
        QCOMPARE(records.at(0).user, QStringLiteral("alice"));
        QCOMPARE(records.at(1).user, QStringLiteral("other"));

        ui::testing::queueChooserReply(file);
        f->action("Importfromfilekfd1")->trigger();
        QCOMPARE(int(store::readCredentials(f->user, bankKey).size()), 4);
        QCOMPARE(int(f->stored().size()), 2);
        QCOMPARE(listed(), (QStringList{QStringLiteral("Alice.Smith @ Mail"), QStringLiteral("alice @ Work / Bank"),
                                        QStringLiteral("alice @ Work / Bank")}));
    }

    // A key file deleted from the tree takes its rows out of the results.
    void deletedKeyFileLeavesTheResults() {
        field()->setText(QStringLiteral("alice"));
        QCOMPARE(f->rowCount(), 2);
        emit child<TreePanel>(f->main, QStringLiteral("treePanel"))->keyFilesRemoved({bankKey});
        QCOMPARE(listed(), QStringList{QStringLiteral("Alice.Smith @ Mail")});
    }

    // Log-off empties field and results; the next session reads its own
    // account afresh.
    void resultsVanishAtLogOff() {
        field()->setText(QStringLiteral("alice"));
        QCOMPARE(f->rowCount(), 2);
        store::Session::instance().end();
        QCOMPARE(f->rowCount(), 0);
        QCOMPARE(field()->text(), QString());
        QVERIFY(!f->showingResults());

        f->app.createProfile(QStringLiteral("bob"), QStringLiteral("pw"));
        field()->setText(QStringLiteral("alice"));
        QCOMPARE(f->rowCount(), 0);
        store::Session::instance().end();

        // Written while alice was away: her next session's search finds it.
        f->app.signIn(f->user, QStringLiteral("pw"));
        storeIn(bankKey, QStringLiteral("alice-late"), QStringLiteral("p"), QString(), QString());
        field()->setText(QStringLiteral("alice"));
        QCOMPARE(listed(), (QStringList{QStringLiteral("Alice.Smith @ Mail"), QStringLiteral("alice @ Work / Bank"),
                                        QStringLiteral("alice-late @ Work / Bank")}));
    }

    // The favourites of every key file, from the tree menu or Ctrl+B.
    void favouritesListEveryFavouriteOfTheAccount() {
        const QString mailFavourite = storeIn(f->keyId, QStringLiteral("m-fav"), QStringLiteral("p"), QString(),
                                              QString(), QStringLiteral("1"));
        storeIn(bankKey, QStringLiteral("b-fav"), QStringLiteral("p"), QString(), QString(), QStringLiteral("1"));
        child<QAction>(f->main, QStringLiteral("Favourites1"))->trigger();
        QCOMPARE(listed(), (QStringList{QStringLiteral("m-fav @ Mail"), QStringLiteral("b-fav @ Work / Bank")}));

        // Unflagging one leaves the list at the next showing.
        f->select({0});
        f->action("Unflagfavorite1")->trigger();
        QCOMPARE(storedWithId(f->keyId, mailFavourite).fav, QStringLiteral("0"));
        QTest::keyClick(field(), Qt::Key_Escape);
        QVERIFY(!f->showingResults());

        f->main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->main));
        QTest::keyClick(f->main, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(listed(), QStringList{QStringLiteral("b-fav @ Work / Bank")});
    }
};

KEYFOLD_TEST_MAIN(CredentialSearchTest)
#include "CredentialSearchTest.moc"
