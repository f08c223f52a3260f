#include "CredentialFixture.h"

#include "credentials/CredentialListView.h"
#include "support/core/TestRegistry.h"

#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

using namespace credentials;

class CredentialListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;

    // The background of a row, read in its empty address column.
    QColor rowBackground(int i) {
        const QRect rect = f->list->visualItemRect(f->row(i));
        const QImage image = f->list->viewport()->grab().toImage();
        const int x = f->list->header()->sectionViewportPosition(UrlColumn) + 60;
        return image.pixelColor(image.devicePixelRatio() * QPoint(x, rect.center().y()));
    }

private slots:
    void init() { f = std::make_unique<CredentialFixture>(); }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void listIsSetUpAsAReadOnlyReport() {
        QCOMPARE(f->list->columnCount(), 4);
        const QStringList captions{"Username", "Password", "Website URL", "Description"};
        const int widths[] = {120, 110, 120, 129};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(f->list->headerItem()->text(c), captions[c]);
            QCOMPARE(f->list->columnWidth(c), widths[c]);
        }
        QCOMPARE(f->list->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(!f->list->rootIsDecorated());
        QVERIFY(!f->list->isSortingEnabled());
        QCOMPARE(f->list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(f->list->isVisible());  // an empty key file gives a visible, empty list
        QCOMPARE(f->rowCount(), 0);
    }

    // The four columns are wider than the list here: rows bring the bar,
    // an empty list has nothing to scroll and no bar, header included.
    void horizontalScrollBarOnlyWithRows() {
        CredentialListView view;
        view.resize(300, 150);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        QVERIFY(!view.horizontalScrollBar()->isVisible());

        view.addTopLevelItem(makeRow({QStringLiteral("u"), QStringLiteral("p"), {}, {}, QStringLiteral("0"), false}, true));
        QTRY_VERIFY(view.horizontalScrollBar()->isVisible());
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        delete view.topLevelItem(0);
        QTRY_VERIFY(!view.horizontalScrollBar()->isVisible());
        QCOMPARE(view.header()->offset(), 0);

        view.addTopLevelItem(makeRow({QStringLiteral("u"), QStringLiteral("p"), {}, {}, QStringLiteral("0"), false}, true));
        QTRY_VERIFY(view.horizontalScrollBar()->isVisible());
        view.clear();
        QTRY_VERIFY(!view.horizontalScrollBar()->isVisible());
    }

    void onlyFavOneShowsTheOrangeStar_data() {
        QTest::addColumn<QString>("fav");
        QTest::addColumn<int>("image");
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
        store::setEntryFavourite(f->user, QStringLiteral("0"), fav);
        f->open(f->keyId);
        QCOMPARE(rowImage(f->row(0)), image);
    }

    void fillingKeepsStoredOrderAndTheWholeDescription() {
        f->storeEntry(QStringLiteral("b"), QStringLiteral("pb"), QStringLiteral("ub"), QStringLiteral("x\r\ny"));
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"));
        f->open(f->keyId);
        QCOMPARE(f->rowCount(), 2);
        QCOMPARE(rowUser(f->row(0)), QStringLiteral("b"));
        QCOMPARE(rowUrl(f->row(0)), QStringLiteral("ub"));
        QCOMPARE(rowDescription(f->row(0)), QStringLiteral("x\r\ny"));
        QCOMPARE(rowDataId(f->row(1)), QStringLiteral("1"));
        QCOMPARE(rowUser(f->row(1)), QStringLiteral("a"));
        // Opening again refills from the store rather than appending.
        f->open(f->keyId);
        QCOMPARE(f->rowCount(), 2);
    }

    void hidePasswordTogglesBetweenMasksAndTags() {
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"));
        f->storeEntry(QStringLiteral("b"), QStringLiteral("pb"));
        f->open(f->keyId);
        QCOMPARE(f->row(0)->text(PasswordColumn), QStringLiteral("*******"));
        QVERIFY(f->focusList());

        QTest::keyClick(f->list, Qt::Key_F1);
        QVERIFY(!f->action("ViewablePassword1")->isChecked());
        QCOMPARE(f->row(0)->text(PasswordColumn), QStringLiteral("pa"));
        QCOMPARE(f->row(1)->text(PasswordColumn), QStringLiteral("pb"));

        QTest::keyClick(f->list, Qt::Key_F1);
        QVERIFY(f->action("ViewablePassword1")->isChecked());
        QCOMPARE(f->row(0)->text(PasswordColumn), QStringLiteral("******"));

        // Switching off shows the tags, including a password edited since.
        f->select({0});
        ui::testing::queuePromptReply(QStringLiteral("new"));
        f->action("Password2")->trigger();
        f->action("ViewablePassword1")->trigger();
        QCOMPARE(f->row(0)->text(PasswordColumn), QStringLiteral("new"));
        f->action("ViewablePassword1")->trigger();
        QCOMPARE(f->row(0)->text(PasswordColumn), QStringLiteral("******"));
    }

    void stripesFollowThePositionAfterADelete() {
        for (const char* name : {"a", "b", "c"}) f->storeEntry(QString::fromLatin1(name), QStringLiteral("p"));
        f->open(f->keyId);
        const QColor grey(249, 247, 244);
        QCOMPARE(rowBackground(0), QColor(Qt::white));
        QCOMPARE(rowBackground(1), grey);
        QCOMPARE(rowBackground(2), QColor(Qt::white));

        f->select({0});
        ui::testing::queueAnswer(ui::Answer::Yes);
        f->action("Deleteselectedlines1")->trigger();
        ui::testing::takeShown();
        QCOMPARE(rowUser(f->row(0)), QStringLiteral("b"));
        QCOMPARE(rowBackground(0), QColor(Qt::white));
        QCOMPARE(rowBackground(1), grey);
    }

    void doubleClickCopiesTheFirstSelectedPassword() {
        for (const char* name : {"a", "b", "c"}) f->storeEntry(QString::fromLatin1(name), QStringLiteral("pw-") + name);
        f->open(f->keyId);
        QSignalSpy balloons(f->main, &MainWindow::balloonRequested);
        f->list->setCurrentItem(f->row(0));
        // Shift extends the selection to the clicked row: the first of the
        // selection, not the row clicked, gives its password.
        const QPoint onThird = f->list->visualItemRect(f->row(2)).center();
        QTest::mouseDClick(f->list->viewport(), Qt::LeftButton, Qt::ShiftModifier, onThird);
        QCOMPARE(f->panel->selectedRows().size(), 3);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("pw-a"));
        QCOMPARE(balloons.size(), 1);
        QCOMPARE(balloons[0][0].toString(), QStringLiteral("Password copy"));
        QCOMPARE(balloons[0][1].toString(), QStringLiteral("Password successfully copied to the clipboard !"));
        QCOMPARE(QApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
                 QByteArray("secret"));
    }

    void doubleClickWithNothingSelectedDoesNothing() {
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"));
        f->open(f->keyId);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QSignalSpy balloons(f->main, &MainWindow::balloonRequested);
        QTest::mouseDClick(f->list->viewport(), Qt::LeftButton, {}, QPoint(20, f->list->viewport()->height() - 5));
        QVERIFY(f->panel->selectedRows().isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(balloons.size(), 0);
    }

    void sessionEndEmptiesTheList() {
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"));
        f->open(f->keyId);
        f->main->hide();
        QCOMPARE(f->rowCount(), 0);
    }
};

KEYFOLD_TEST_MAIN(CredentialListTest)
#include "CredentialListTest.moc"
