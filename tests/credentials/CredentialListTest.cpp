/*
 * Tests of the credential list in the main window. The tests cover its columns and flags, the
 * horizontal scroll bar, the favourite star, the order rows are filled in, password masking, row
 * stripes, the copy gestures and their balloon messages, edits that touch one row, the accessible
 * table and emptying when the window hides. Each test function gets a fresh CredentialFixture from
 * init. Tests reach menu commands through f->action by object name. Any dialog reply is queued
 * through ui::testing before the action that shows the dialog is triggered. cleanup fails the test
 * unless AppFixture::answersUsedUp() holds, then drops the fixture.
 */
#include "CredentialFixture.h"

#include "clipboard/ClipboardGuard.h"
#include "credentials/CredentialDialog.h"
#include "credentials/CredentialRowDelegate.h"
#include "support/core/TestRegistry.h"
#include "ui/Icons.h"

#include <QAccessible>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace credentials;

// The fixture is rebuilt before every test function and every data row, so no stored entry or list
// state carries over between them.
class CredentialListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;

    // The background of a row, read in its empty address column.
    QColor rowBackground(int i) {
        // The pixel is read 60 px into the address column at the row's vertical centre; the tests
        // that call this store no address, so the sample hits background rather than text.
        const QRect rect = f->list->visualRect(f->rows->index(i, UrlColumn));
        // The grab covers the viewport only, so the row rectangle and the header section position
        // share its coordinates.
        const QImage image = f->list->viewport()->grab().toImage();
        const int x = f->list->horizontalHeader()->sectionViewportPosition(UrlColumn) + 60;
        // The grabbed image is in device pixels, so the logical point is scaled; on a ratio of 2,
        // x = 100 becomes pixel 200.
        return image.pixelColor(image.devicePixelRatio() * QPoint(x, rect.center().y()));
    }

private slots:
    void init() { f = std::make_unique<CredentialFixture>(); }
    void cleanup() {
        // This is checked before the reset, so a reply queued but never consumed fails the test
        // that queued it.
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void listIsSetUpAsAReadOnlyReport() {
        QCOMPARE(f->rows->columnCount(), 4);
        const QStringList captions{"Username", "Password", "Website URL", "Description"};
        // Fixed widths per column; together they take 479 px.
        const int widths[] = {120, 110, 120, 129};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(f->rows->headerData(c, Qt::Horizontal).toString(), captions[c]);
            QCOMPARE(f->list->columnWidth(c), widths[c]);
        }
        QCOMPARE(f->list->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(f->list->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!f->list->verticalHeader()->isVisible());  // a report: no row numbers
        QVERIFY(!f->list->isSortingEnabled());
        QVERIFY(!f->list->horizontalHeader()->sectionsClickable());
        QCOMPARE(f->list->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The list shows even with no rows, instead of staying hidden until the first entry.
        QVERIFY(f->list->isVisible());  // an empty key file gives a visible, empty list
        QCOMPARE(f->rowCount(), 0);
    }

    // The four columns are wider than the list here: rows bring the bar,
    // an empty list has nothing to scroll and no bar, header included.
    void horizontalScrollBarOnlyWithRows() {
        // A separate model and view, not the fixture's, so the 300 px width alone decides whether
        // the columns overflow.
        CredentialTableModel rows;
        CredentialTableView view(&rows);
        view.resize(300, 150);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Pending layout events run before the first check, so the bar's state reflects the empty
        // list.
        QCoreApplication::processEvents();
        QVERIFY(!view.horizontalScrollBar()->isVisible());

        const CredentialRow one{{QStringLiteral("u"), QStringLiteral("p"), {}, {}}, QStringLiteral("0")};
        rows.appendRows({one});
        // QTRY_VERIFY polls because the bar's visibility follows the row change only after the
        // view relayouts.
        QTRY_VERIFY(view.horizontalScrollBar()->isVisible());
        // Scrolling to the far end first makes the offset check below meaningful: removing the
        // last row must bring the header back to 0.
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        rows.removeRowsAt({0});
        QTRY_VERIFY(!view.horizontalScrollBar()->isVisible());
        QCOMPARE(view.horizontalHeader()->offset(), 0);

        // Both ways of emptying, removing by index and clearing, are checked to hide the bar.
        rows.appendRows({one});
        QTRY_VERIFY(view.horizontalScrollBar()->isVisible());
        rows.clear();
        QTRY_VERIFY(!view.horizontalScrollBar()->isVisible());
    }

    void onlyFavOneShowsTheOrangeStar_data() {
        QTest::addColumn<QString>("fav");
        QTest::addColumn<int>("image");
        // Only the exact text "1" gives image 31; "0", an empty value, "2" and " 1" with a leading
        // blank all give 30.
        QTest::newRow("1") << QStringLiteral("1") << 31;
        QTest::newRow("0") << QStringLiteral("0") << 30;
        QTest::newRow("empty") << QString() << 30;
        QTest::newRow("2") << QStringLiteral("2") << 30;
        QTest::newRow("1 with a blank") << QStringLiteral(" 1") << 30;
    }
    void onlyFavOneShowsTheOrangeStar() {
        QFETCH(QString, fav);
        QFETCH(int, image);
        f->storeEntry(QStringLiteral("u"), QStringLiteral("p"));
        // Id "0" is the first stored entry's id, as the second gets "1" in the fill test below.
        store::setEntryFavourite(f->user, QStringLiteral("0"), fav);
        // The flag is set before opening, so the star comes from the fill, not from a later
        // update.
        f->open(f->keyId);
        QCOMPARE(f->star(0), image);
    }

    void fillingKeepsStoredOrderAndTheWholeDescription() {
        // The description keeps its CR LF pair; the check below expects it unchanged, not cut at
        // the line break.
        f->storeEntry(QStringLiteral("b"), QStringLiteral("pb"), QStringLiteral("ub"), QStringLiteral("x\r\ny"));
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"));
        f->open(f->keyId);
        QCOMPARE(f->rowCount(), 2);
        QCOMPARE(f->row(0).fields.user, QStringLiteral("b"));
        QCOMPARE(f->row(0).fields.url, QStringLiteral("ub"));
        QCOMPARE(f->row(0).fields.description, QStringLiteral("x\r\ny"));
        QCOMPARE(f->row(1).dataId, QStringLiteral("1"));
        QCOMPARE(f->row(1).fields.user, QStringLiteral("a"));
        // Opening again refills from the store rather than appending.
        f->open(f->keyId);
        // A second open of the same key file must still give two rows, not four.
        QCOMPARE(f->rowCount(), 2);
    }

    void hidePasswordTogglesBetweenMasksAndTags() {
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"));
        f->storeEntry(QStringLiteral("b"), QStringLiteral("pb"));
        f->open(f->keyId);
        // The first showing has seven stars; after turning viewing on and off again it has six.
        // The test pins both texts.
        QCOMPARE(f->shown(0, PasswordColumn), QStringLiteral("*******"));
        QVERIFY(f->focusList());

        // F1 reaches the viewing action through the focused list. After one press the action is
        // unchecked and the real passwords show.
        QTest::keyClick(f->list, Qt::Key_F1);
        QVERIFY(!f->action("ViewablePassword1")->isChecked());
        QCOMPARE(f->shown(0, PasswordColumn), QStringLiteral("pa"));
        QCOMPARE(f->shown(1, PasswordColumn), QStringLiteral("pb"));

        QTest::keyClick(f->list, Qt::Key_F1);
        QVERIFY(f->action("ViewablePassword1")->isChecked());
        QCOMPARE(f->shown(0, PasswordColumn), QStringLiteral("******"));

        // Switching off shows the tags, including a password edited since.
        f->select({0});
        // The reply is queued first because the Password2 prompt takes its answer when triggered.
        ui::testing::queuePromptReply(QStringLiteral("new"));
        f->action("Password2")->trigger();
        // Viewing is turned on to read the new password, then off again to see that the tag covers
        // it too.
        f->action("ViewablePassword1")->trigger();
        QCOMPARE(f->shown(0, PasswordColumn), QStringLiteral("new"));
        f->action("ViewablePassword1")->trigger();
        QCOMPARE(f->shown(0, PasswordColumn), QStringLiteral("******"));
    }

    void stripesFollowThePositionAfterADelete() {
        for (const char* name : {"a", "b", "c"}) f->storeEntry(QString::fromLatin1(name), QStringLiteral("p"));
        f->open(f->keyId);
        // The second row is this grey; the first and third are white.
        const QColor grey(249, 247, 244);
        QCOMPARE(rowBackground(0), QColor(Qt::white));
        QCOMPARE(rowBackground(1), grey);
        QCOMPARE(rowBackground(2), QColor(Qt::white));

        f->select({0});
        // The delete asks for confirmation, so a Yes is queued before the trigger.
        ui::testing::queueAnswer(ui::Answer::Yes);
        f->action("Deleteselectedlines1")->trigger();
        ui::testing::takeShown();
        QCOMPARE(f->row(0).fields.user, QStringLiteral("b"));
        // After the delete, "b" stands first and is white: stripes follow the position, not the
        // entry.
        QCOMPARE(rowBackground(0), QColor(Qt::white));
        QCOMPARE(rowBackground(1), grey);
    }

    void doubleClickCopiesTheFirstSelectedPassword() {
        for (const char* name : {"a", "b", "c"}) f->storeEntry(QString::fromLatin1(name), QStringLiteral("pw-") + name);
        f->open(f->keyId);
        QSignalSpy balloons(f->main, &MainWindow::balloonRequested);
        // Row 0 becomes the anchor, so the Shift double click below selects rows 0 to 2.
        f->list->setCurrentIndex(f->rows->index(0, 0));
        // Shift extends the selection to the clicked row: the first of the
        // selection, not the row clicked, gives its password.
        const QPoint onThird = f->list->visualRect(f->rows->index(2, UserColumn)).center();
        QTest::mouseDClick(f->list->viewport(), Qt::LeftButton, Qt::ShiftModifier, onThird);
        QCOMPARE(f->selectedCount(), 3);
        // The password of row 0, the first selected, is copied, not that of the third row clicked.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("pw-a"));
        QCOMPARE(balloons.size(), 1);
        QCOMPARE(balloons[0][0].toString(), QStringLiteral("Password copy"));
        QCOMPARE(balloons[0][1].toString(),
                 QStringLiteral("Password successfully copied to the clipboard ! It will be cleared in 10 s."));
        // The copied data also carries this hint entry with the value "secret".
        QCOMPARE(QApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
                 QByteArray("secret"));
    }

    void doubleClickWithNothingSelectedDoesNothing() {
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"));
        f->open(f->keyId);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QSignalSpy balloons(f->main, &MainWindow::balloonRequested);
        // The point is 5 px above the viewport bottom, below the only row, so the click hits no
        // row and selects nothing.
        QTest::mouseDClick(f->list->viewport(), Qt::LeftButton, {}, QPoint(20, f->list->viewport()->height() - 5));
        QCOMPARE(f->selectedCount(), 0);
        // The clipboard keeps the text set before, so nothing was copied.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(balloons.size(), 0);
    }

    // Ctrl+C, Enter and a double click each say what they copied and when
    // the clipboard lets go of it; so do the Copy menu's other fields. A
    // double click, and Enter which does the same, keeps its old words.
    void everyCopySaysWhatAndWhen_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("delaySeconds");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString password = QStringLiteral("Password copy");
        // Ctrl+C and the menu fields use the short wording; Enter and double click use the longer
        // sentence.
        QTest::newRow("Ctrl+C") << "ctrl+c" << 10 << password << "Password copied; it will be cleared in 10 s";
        QTest::newRow("Enter") << "enter" << 10 << password
                               << "Password successfully copied to the clipboard ! It will be cleared in 10 s.";
        QTest::newRow("double click") << "double click" << 45 << password
                                      << "Password successfully copied to the clipboard ! It will be cleared in 45 s.";
        // A delay of 0 replaces the seconds with "when you log off", in both wordings.
        QTest::newRow("double click, never cleared by time")
            << "double click" << 0 << password
            << "Password successfully copied to the clipboard ! It will be cleared when you log off.";
        QTest::newRow("never cleared by time") << "ctrl+c" << 0 << password
                                               << "Password copied; it will be cleared when you log off";
        QTest::newRow("user name from the menu") << "Username1" << 10 << "Username copy"
                                                 << "Username copied; it will be cleared in 10 s";
        QTest::newRow("address from the menu") << "URL1" << 10 << "Website URL copy"
                                               << "Website URL copied; it will be cleared in 10 s";
    }
    void everyCopySaysWhatAndWhen() {
        QFETCH(QString, how);
        QFETCH(int, delaySeconds);
        QFETCH(QString, title);
        QFETCH(QString, text);
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"), QStringLiteral("ua"));
        f->open(f->keyId);
        // The guard's delay is set before the copy, so the message reports this row's seconds.
        clipboard::ClipboardGuard::instance().setDelay(std::chrono::seconds(delaySeconds));
        // The scope guard puts 10 s back even when a QCOMPARE returns early, so later rows and
        // tests start from 10.
        const auto restoreDelay = qScopeGuard([] { clipboard::ClipboardGuard::instance().setDelay(std::chrono::seconds(10)); });
        QSignalSpy said(f->main, &MainWindow::balloonRequested);
        f->select({0});
        QVERIFY(f->focusList());
        // Any other value of how is taken as an action object name and triggered directly.
        if (how == QLatin1String("ctrl+c"))
            QTest::keyClick(f->list, Qt::Key_C, Qt::ControlModifier);
        else if (how == QLatin1String("enter"))
            QTest::keyClick(f->list, Qt::Key_Return);
        else if (how == QLatin1String("double click"))
            QTest::mouseDClick(f->list->viewport(), Qt::LeftButton, {},
                               f->list->visualRect(f->rows->index(0, UserColumn)).center());
        else
            f->action(qPrintable(how))->trigger();
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0][0].toString(), title);
        QCOMPARE(said[0][1].toString(), text);
    }

    // An edit changes its own row where it stands: no row is added, taken
    // away or moved, and no other row is touched.
    void anEditFromTheListUpdatesOneRow_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Edit selected line > Username") << "Username2";
        QTest::newRow("Edit entry") << "Editentry1";
        QTest::newRow("Set selected favorite(s)") << "Flagasfavorite1";
    }
    void anEditFromTheListUpdatesOneRow() {
        QFETCH(QString, command);
        for (const char* name : {"a", "b", "c"}) f->storeEntry(QString::fromLatin1(name), QStringLiteral("p"));
        f->open(f->keyId);
        // The middle row is edited so that a change spilling onto either neighbour would show in
        // the spies.
        f->select({1});
        QSignalSpy changed(f->rows, &QAbstractItemModel::dataChanged);
        QSignalSpy rebuilt(f->rows, &QAbstractItemModel::modelReset);
        QSignalSpy moved(f->rows, &QAbstractItemModel::layoutChanged);
        QSignalSpy inserted(f->rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(f->rows, &QAbstractItemModel::rowsRemoved);

        if (command == QLatin1String("Editentry1")) {
            f->action("Editentry1")->trigger();
            // The Editentry1 dialog is driven through its controls. Clicking "splog" ends the edit
            // with the new user name.
            CredentialDialogControls controls{f->app.credentialDialog()};
            controls.user()->setText(QStringLiteral("b2"));
            controls.button("splog")->click();
        } else if (command == QLatin1String("Username2")) {
            // The reply is queued before Username2 is triggered, and its captions are taken
            // afterwards.
            ui::testing::queuePromptReply(QStringLiteral("b2"));
            f->action("Username2")->trigger();
            ui::testing::takePromptCaptions();
        } else {
            f->action(qPrintable(command))->trigger();
        }

        QVERIFY(!changed.isEmpty());
        // Every dataChanged must begin and end on row 1; one outside signal fails the test.
        for (const QList<QVariant>& change : changed) {
            QCOMPARE(change[0].toModelIndex().row(), 1);
            QCOMPARE(change[1].toModelIndex().row(), 1);
        }
        // No reset, layout change, insert or remove is allowed, as any of them could move or drop
        // the selection.
        QCOMPARE(rebuilt.size() + moved.size() + inserted.size() + removed.size(), 0);
        // Flagging a favourite leaves the user name "b"; the two edits rename it to "b2".
        QCOMPARE(f->users(), (QStringList{"a", command == QLatin1String("Flagasfavorite1") ? "b" : "b2", "c"}));
        QCOMPARE(f->selectedCount(), 1);
        // The selection stays on the same row, and only that row is selected.
        QVERIFY(f->list->selectionModel()->isRowSelected(1, {}));
    }

    // Screen readers see a table of the listed rows, and the text of each
    // cell as it is drawn, masks included.
    void accessibleTableReportsTheRows() {
        for (const char* name : {"a", "b", "c"}) f->storeEntry(QString::fromLatin1(name), QStringLiteral("p"));
        f->open(f->keyId);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f->list);
        // The table interface is checked before use, since the calls below dereference it.
        QVERIFY(list && list->tableInterface());
        QCOMPARE(list->role(), QAccessible::Table);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Credentials"));
        QCOMPARE(list->tableInterface()->rowCount(), 3);
        QCOMPARE(list->tableInterface()->columnCount(), 4);
        QCOMPARE(list->tableInterface()->cellAt(1, UserColumn)->text(QAccessible::Name), QStringLiteral("b"));
        // The accessible text of a password cell is newRowMask, the same mask the list draws.
        QCOMPARE(list->tableInterface()->cellAt(1, PasswordColumn)->text(QAccessible::Name), newRowMask);

        f->select({0});
        ui::testing::queueAnswer(ui::Answer::Yes);
        f->action("Deleteselectedlines1")->trigger();
        ui::testing::takeShown();
        // The accessible row count follows the model after a delete, and the old second row now
        // answers at 0.
        QCOMPARE(list->tableInterface()->rowCount(), 2);
        QCOMPARE(list->tableInterface()->cellAt(0, UserColumn)->text(QAccessible::Name), QStringLiteral("b"));
    }

    void sessionEndEmptiesTheList() {
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"));
        f->open(f->keyId);
        // Hiding the main window is enough to empty the list.
        f->main->hide();
        QCOMPARE(f->rowCount(), 0);
    }
};

KEYFOLD_TEST_MAIN(CredentialListTest)
#include "CredentialListTest.moc"
