/*
 * Drives the credential list's context menu and shortcuts through CredentialFixture: menu layout,
 * which items show for a selection, favourites, clipboard copies, per-field edits, the description
 * windows and deletion. Each test starts from a fresh fixture, and most list three stored
 * credentials and select rows by index. They then check both the listed row and the stored entry,
 * so a change must reach the store as well as the model. Prompt replies and confirmation answers
 * are queued before the action fires, and cleanup requires every queued answer to have been used.
 */
#include "CredentialFixture.h"

#include "credentials/DescriptionEditor.h"
#include "credentials/DescriptionViewer.h"
#include "support/core/TestRegistry.h"
#include "ui/Icons.h"
#include "ui/InputPrompt.h"

#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

using namespace credentials;

class CredentialCommandsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;

    // Three credentials listed: "a" (a favourite), "b" and "c".
    void listThree() {
        // The fifth argument "1" makes "a" the only favourite. Its description carries a CRLF so
        // the tests can check that line breaks survive.
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"), QStringLiteral("ua"), QStringLiteral("da1\r\nda2"),
                      QStringLiteral("1"));
        f->storeEntry(QStringLiteral("b"), QStringLiteral("pb"), QStringLiteral("ub"), QStringLiteral("db"));
        f->storeEntry(QStringLiteral("c"), QStringLiteral("pc"), QStringLiteral("uc"), QStringLiteral("dc"));
        // Opening the key file lists the three as rows 0, 1 and 2, matching stored()[0..2].
        f->open(f->keyId);
    }

    // Drives the modal description window once it is up.
    void answerDescriptionWindow(const QString& text, bool apply) {
        // Scheduled before the action that opens the modal window, so it runs inside that window's
        // own event loop; the trigger call would not return otherwise.
        whenIdle([this, text, apply] {
            DescriptionEditor* window = f->app.descriptionEditor();
            // Fails the test instead of clicking the buttons of a window that never appeared.
            if (!window->isVisible()) {
                QTest::qFail("the description window is not shown", __FILE__, __LINE__);
                window->hide();
                return;
            }
            if (apply) child<QPlainTextEdit>(window, "desc")->setPlainText(text);
            // Applying sets the text and clicks "splog"; otherwise "SpeedButton1" is clicked and
            // the text is left as it was.
            child<QAbstractButton>(window, apply ? "splog" : "SpeedButton1")->click();
        });
    }

private slots:
    void init() { f = std::make_unique<CredentialFixture>(); }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void menuHoldsEveryItemInOrder() {
        // A picture of -1 with an empty caption marks a separator; -1 with a caption marks an item
        // without an icon.
        struct Expected {
            const char* name;
            const char* caption;
            int picture;
            QKeySequence keys;
        };
        const QList<Expected> top{
            {"Addnewentry1", "Add new entry", ui::img::AddDisc, {}},
            {"N8", "", -1, {}},
            {"Copy1", "Copy", ui::img::Copy, {}},
            {"Showfulldescription1", "Show full description", ui::img::Note, {}},
            {"N10", "", -1, {}},
            {"ViewablePassword1", "Hide password", -1, QKeySequence(Qt::Key_F1)},
            {"N11", "", -1, {}},
            {"Flagasfavorite1", "Set selected favorite(s)", ui::img::StarOrange, QKeySequence(Qt::CTRL | Qt::Key_D)},
            {"Unflagfavorite1", "Unflag selected favorite(s)", ui::img::StarGrey,
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D)},
            {"N13", "", -1, {}},
            {"Editselectedline1", "Edit selected line", ui::img::RenameField, {}},
            {"Deleteselectedlines1", "Delete selected line(s)", ui::img::Cross, QKeySequence(Qt::Key_Delete)},
            {"N12", "", -1, {}},
            {"Importfromanotherpasswordmanager1", "Import from another password manager…", ui::img::Import, {}},
            {"Importfromfilekfd1", "Import from file (*.kfd)", ui::img::Import, {}},
            {"Exporttofilekfd1", "Export to file (*.kfd)", ui::img::Export, {}},
            {"N15", "", -1, {}},
            {"Editentry1", "Edit entry", ui::img::RenameField, QKeySequence(Qt::CTRL | Qt::Key_E)},
            {"Openaddress1", "Open address", ui::img::BlueArrow, QKeySequence(Qt::CTRL | Qt::Key_U)},
        };
        const QList<Expected> copy{
            {"Username1", "Username", ui::img::BlueArrow, {}},
            {"Password1", "Password", ui::img::BlueArrow, QKeySequence(Qt::CTRL | Qt::Key_C)},
            {"URL1", "Website URL", ui::img::BlueArrow, {}},
            {"N9", "", -1, {}},
            {"Description1", "Description", ui::img::GreenArrow, {}},
        };
        const QList<Expected> edit{
            {"Username2", "Username", ui::img::BlueArrow, {}},
            {"Password2", "Password", ui::img::BlueArrow, {}},
            {"WebsiteURL1", "Website URL", ui::img::BlueArrow, {}},
            {"N14", "", -1, {}},
            {"Description2", "Description", ui::img::GreenArrow, {}},
        };
        // Compares each action's name, separator flag, caption, shortcut and icon. Icons are
        // compared as 16-pixel images because QIcon offers no equality.
        auto check = [](const QList<QAction*>& actions, const QList<Expected>& expected) {
            QCOMPARE(actions.size(), expected.size());
            for (int i = 0; i < expected.size(); ++i) {
                const Expected& e = expected[i];
                QAction* a = actions[i];
                QCOMPARE(a->objectName(), QString::fromLatin1(e.name));
                QCOMPARE(a->isSeparator(), e.picture == -1 && !*e.caption);
                QCOMPARE(a->text(), QString::fromUtf8(e.caption));
                QCOMPARE(a->shortcut(), e.keys);
                if (e.picture >= 0)
                    QCOMPARE(a->icon().pixmap(16).toImage(), ui::img16Icon(e.picture).pixmap(16).toImage());
                else
                    QVERIFY(a->icon().isNull());
            }
        };
        check(f->menu()->actions(), top);
        check(child<QMenu>(f->menu(), "Copy1Menu")->actions(), copy);
        check(child<QMenu>(f->menu(), "Editselectedline1Menu")->actions(), edit);
        // The item starts checked, which matches its "Hide password" caption.
        QVERIFY(f->action("ViewablePassword1")->isCheckable());
        QVERIFY(f->action("ViewablePassword1")->isChecked());
    }

    void menuShowsItemsBySelection() {
        listThree();
        const QStringList selectionItems{"Copy1",      "Showfulldescription1", "Editselectedline1", "Deleteselectedlines1",
                                         "Editentry1", "Openaddress1"};
        const QStringList alwaysItems{"Addnewentry1", "ViewablePassword1", "Importfromanotherpasswordmanager1",
                                      "Importfromfilekfd1", "Exporttofilekfd1"};

        // With nothing selected, the selection items and both favourite items are hidden, while
        // the other items stay visible.
        f->openMenu();
        for (const QString& name : selectionItems) QVERIFY2(!f->action(qPrintable(name))->isVisible(), qPrintable(name));
        QVERIFY(!f->action("Flagasfavorite1")->isVisible() && !f->action("Unflagfavorite1")->isVisible());
        for (const QString& name : alwaysItems) QVERIFY2(f->action(qPrintable(name))->isVisible(), qPrintable(name));

        // Row 1, "b", is no favourite, so only "Set selected favorite(s)" is offered.
        f->select({1});
        f->openMenu();
        for (const QString& name : selectionItems) QVERIFY2(f->action(qPrintable(name))->isVisible(), qPrintable(name));
        QVERIFY(f->action("Flagasfavorite1")->isVisible());
        QVERIFY(!f->action("Unflagfavorite1")->isVisible());
    }

    // The first selected row, a favourite, decides the menu; the hidden
    // item's shortcut still acts on every selected row.
    void favouritesActOnEverySelectedRow() {
        listThree();
        // The selection includes the favourite "a", and the menu offers only the unflag item.
        f->select({2, 0, 1});
        f->openMenu();
        QVERIFY(!f->action("Flagasfavorite1")->isVisible());
        QVERIFY(f->action("Unflagfavorite1")->isVisible());

        QVERIFY(f->focusList());
        // Ctrl+D belongs to the hidden flag item, yet it still flags all three rows, in the list
        // and in the store.
        QTest::keyClick(f->list, Qt::Key_D, Qt::ControlModifier);
        for (int i = 0; i < 3; ++i) QCOMPARE(f->star(i), 31);
        for (const auto& entry : f->stored()) QCOMPARE(entry.fav, QStringLiteral("1"));

        f->action("Unflagfavorite1")->trigger();
        for (int i = 0; i < 3; ++i) QCOMPARE(f->star(i), 30);
        // Reopening reloads from the store, so the unflagging must have been saved.
        f->open(f->keyId);
        for (int i = 0; i < 3; ++i) QCOMPARE(f->star(i), 30);

        f->select({1});
        f->openMenu();
        QVERIFY(!f->action("Unflagfavorite1")->isVisible());
        QVERIFY(f->focusList());
        // The unflag item is hidden for the unflagged row 1, but its shortcut still fires; the
        // star stays unset.
        QTest::keyClick(f->list, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);  // hidden: still acts
        QCOMPARE(f->star(1), 30);
        QTest::keyClick(f->list, Qt::Key_D, Qt::ControlModifier);
        // Only row 1 gets flagged; row 0 keeps the unflagging from before.
        QCOMPARE(f->stored()[1].fav, QStringLiteral("1"));
        QCOMPARE(f->stored()[0].fav, QStringLiteral("0"));
    }

    // Every copy item marks the clipboard data with the hint. The password is copied in clear even
    // though its column is masked.
    void copyPutsTheFieldMarkedAsSecret_data() {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("username") << "Username1" << "b";
        QTest::newRow("password, masked") << "Password1" << "pb";
        QTest::newRow("address") << "URL1" << "ub";
        QTest::newRow("description") << "Description1" << "db";
    }
    void copyPutsTheFieldMarkedAsSecret() {
        QFETCH(QString, itemName);
        QFETCH(QString, expected);
        listThree();
        // With rows 2 and 1 selected, each row of the table expects row 1's value.
        f->select({2, 1});
        f->action(qPrintable(itemName))->trigger();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), expected);
        // The "secret" hint asks clipboard managers that honour it not to keep the text.
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    }

    void copyKeepsDescriptionLineBreaksAndNeedsASelection() {
        listThree();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(f->focusList());
        // Ctrl+C without a selection leaves "before" on the clipboard.
        QTest::keyClick(f->list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        f->select({0});
        f->action("Description1")->trigger();
        // The copied description keeps its CRLF.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("da1\r\nda2"));
        // Ctrl+C is the shortcut of the password copy item, so it now copies row 0's password.
        QTest::keyClick(f->list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("pa"));
    }

    void editsWriteTheRowAsTyped_data() {
        QTest::addColumn<QString>("itemName");
        // The caption and prompt text are joined with '|', as takePromptCaptions reports them.
        QTest::addColumn<QString>("caption");  // caption|prompt
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("storedAfter");  // user, password, url, description
        const QStringList unchanged{"b", "pb", "ub", "db"};
        // Leading and trailing blanks in a user name are kept, but a blank-only user name or an
        // emptied address leaves the entry unchanged. The password and the address are written as
        // typed.
        QTest::newRow("user with blanks") << "Username2" << "Edit username|Enter a new username :" << " new " << QStringList{" new ", "pb", "ub", "db"};
        QTest::newRow("blank user") << "Username2" << "Edit username|Enter a new username :" << "  " << unchanged;
        QTest::newRow("password") << "Password2" << "Edit password|Enter a new password :" << "np" << QStringList{"b", "np", "ub", "db"};
        QTest::newRow("address") << "WebsiteURL1" << "Edit website URL|Enter a new website URL :" << "nu" << QStringList{"b", "pb", "nu", "db"};
        QTest::newRow("address emptied") << "WebsiteURL1" << "Edit website URL|Enter a new website URL :" << "" << unchanged;
    }
    void editsWriteTheRowAsTyped() {
        QFETCH(QString, itemName);
        QFETCH(QString, caption);
        QFETCH(QString, reply);
        QFETCH(QStringList, storedAfter);
        listThree();
        f->select({1});
        // The reply is queued before the trigger because the prompt is modal.
        ui::testing::queuePromptReply(reply);
        f->action(qPrintable(itemName))->trigger();
        // value(0) gives an empty string if no prompt was shown, so a missing prompt fails the
        // comparison instead of crashing.
        QCOMPARE(ui::testing::takePromptCaptions().value(0), caption);
        const store::Credential entry = f->stored()[1];
        QCOMPARE((QStringList{entry.user, entry.password, entry.url, entry.description}), storedAfter);
        const store::EntryFields& row = f->row(1).fields;
        QCOMPARE((QStringList{row.user, row.password, row.url, row.description}), storedAfter);
    }

    void cancelledEditChangesNothing() {
        listThree();
        f->select({1});
        // std::nullopt stands for a cancelled prompt.
        ui::testing::queuePromptReply(std::nullopt);
        f->action("Username2")->trigger();
        ui::testing::takePromptCaptions();
        QCOMPARE(f->row(1).fields.user, QStringLiteral("b"));
        QCOMPARE(f->stored()[1].user, QStringLiteral("b"));
    }

    void passwordEditedWhileHiddenShowsSixAsterisks() {
        listThree();
        f->select({1});
        ui::testing::queuePromptReply(QStringLiteral("np"));
        f->action("Password2")->trigger();
        ui::testing::takePromptCaptions();
        // The masked cell shows six asterisks for the edited row but seven for the untouched row 0
        // ("pa"). The model still holds the real password.
        QCOMPARE(f->shown(1, PasswordColumn), QStringLiteral("******"));
        QCOMPARE(f->shown(0, PasswordColumn), QStringLiteral("*******"));
        QCOMPARE(f->row(1).fields.password, QStringLiteral("np"));
    }

    void descriptionEditKeepsLineBreaks() {
        listThree();
        f->select({0});
        // The window's "\n" line breaks are listed and stored as "\r\n".
        answerDescriptionWindow(QStringLiteral("new 1\nnew 2"), true);
        f->action("Description2")->trigger();
        QVERIFY(!f->app.descriptionEditor()->isVisible());
        QCOMPARE(f->row(0).fields.description, QStringLiteral("new 1\r\nnew 2"));
        QCOMPARE(f->stored()[0].description, QStringLiteral("new 1\r\nnew 2"));

        // Unlike a blank user name, an empty description is stored.
        answerDescriptionWindow(QString(), true);  // a description may be emptied
        f->action("Description2")->trigger();
        QCOMPARE(f->stored()[0].description, QString());
    }

    void descriptionWindowShowsTheTextAndCancelKeepsIt() {
        listThree();
        f->select({0});
        QString shown;
        // Reads the text the window shows, with CRLF turned into "\n", and then cancels.
        whenIdle([this, &shown] {
            shown = child<QPlainTextEdit>(f->app.descriptionEditor(), "desc")->toPlainText();
            child<QAbstractButton>(f->app.descriptionEditor(), "SpeedButton1")->click();
        });
        f->action("Description2")->trigger();
        QCOMPARE(shown, QStringLiteral("da1\nda2"));
        // The text does not stay behind in the hidden window.
        QVERIFY(child<QPlainTextEdit>(f->app.descriptionEditor(), "desc")->toPlainText().isEmpty());
        // Cancelling leaves both the row and the store as they were.
        QCOMPARE(f->row(0).fields.description, QStringLiteral("da1\r\nda2"));
        QCOMPARE(f->stored()[0].description, QStringLiteral("da1\r\nda2"));
    }

    void showFullDescriptionDisablesTheMainWindow() {
        listThree();
        f->select({0});
        // The viewer returns control at once, so the test can inspect it while it is open. The
        // main window stays disabled until "spok" is clicked.
        f->action("Showfulldescription1")->trigger();
        DescriptionViewer* window = f->app.descriptionViewer();
        QVERIFY(window->isVisible());
        QVERIFY(child<QPlainTextEdit>(window, "desc")->isReadOnly());
        QCOMPARE(child<QPlainTextEdit>(window, "desc")->toPlainText(), QStringLiteral("da1\nda2"));
        QVERIFY(!f->main->isEnabled());
        child<QAbstractButton>(window, "spok")->click();
        QVERIFY(!window->isVisible());
        QVERIFY(f->main->isEnabled());
    }

    void deleteAsksEvenWithNothingSelected() {
        listThree();
        QVERIFY(f->focusList());
        f->list->clearSelection();
        // The Delete key asks even with an empty selection; no answer is queued, and all three
        // rows stay.
        QTest::keyClick(f->list, Qt::Key_Delete);
        QCOMPARE(shownTitlesAndTexts(),
                 QStringList{QStringLiteral(
                     "Delete password row(s) / This action will definitively delete selected row(s). Are you sure ?")});
        QCOMPARE(f->rowCount(), 3);
        QCOMPARE(f->stored().size(), size_t(3));
    }

    void deleteRemovesSelectedRowsAfterYes() {
        listThree();
        f->select({2, 0});
        // The first confirmation is answered No, so nothing is deleted.
        ui::testing::queueAnswer(ui::Answer::No);
        f->action("Deleteselectedlines1")->trigger();
        QCOMPARE(f->rowCount(), 3);

        f->openMenu();  // "Delete" is shown; the key acts the same either way
        QVERIFY(f->focusList());
        QTest::keyClick(f->list, Qt::Key_Delete);
        // Both confirmations are recorded. After the second, rows 2 and 0 are gone, and only "b"
        // remains in the list and in the store.
        QCOMPARE(ui::testing::takeShown().size(), 2);
        QCOMPARE(f->rowCount(), 1);
        QCOMPARE(f->row(0).fields.user, QStringLiteral("b"));
        const auto stored = f->stored();
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(stored[0].user, QStringLiteral("b"));
    }
};

KEYFOLD_TEST_MAIN(CredentialCommandsTest)
#include "CredentialCommandsTest.moc"
