#include "TreeTestSupport.h"

#include <QTest>
#include <memory>

using namespace treetest;

class AddFolderTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    TFrmAddFolder* dialog() const { return forms().addFolder; }

private slots:
    void init() { app = std::make_unique<AppFixture>(); }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        QVERIFY(folderDialogAnswered());
        app.reset();
    }

    void blankNameIsRefusedAndTheDialogStaysOpen() {
        bool stayedOpen = false;
        whenFolderDialog([&](TFrmAddFolder* d) {
            d->edtname->setText(QStringLiteral(" \t "));
            d->splog->click();
            stayedOpen = d->isVisible();
            d->spcancel->click();
        });
        dialog()->showModal();
        QVERIFY(stayedOpen);
        QCOMPARE(shownTexts(), QStringList{"Error: You must choose a name for the new folder !"});
        QVERIFY(dialog()->canceled);
        QVERIFY(!dialog()->added);
    }

    void nameComesBackAsTyped_data() {
        QTest::addColumn<bool>("enterKey");
        QTest::newRow("Add") << false;
        QTest::newRow("Enter") << true;
    }
    void nameComesBackAsTyped() {
        QFETCH(bool, enterKey);
        whenFolderDialog([&](TFrmAddFolder* d) {
            d->edtname->setText(QStringLiteral("  spaced "));
            d->combocol->setCurrentIndex(2);
            if (enterKey)
                QTest::keyClick(d->edtname, Qt::Key_Return);
            else
                d->splog->click();
        });
        dialog()->showModal();
        QVERIFY(dialog()->added);
        QVERIFY(!dialog()->canceled);
        QCOMPARE(dialog()->folderName(), QStringLiteral("  spaced "));
        QVERIFY(dialog()->chosenColour() == std::optional<int>(3));
    }

    void closingByTheTitleBarCancels() {
        whenFolderDialog([](TFrmAddFolder* d) {
            d->edtname->setText(QStringLiteral("typed"));
            d->close();
        });
        dialog()->showModal();
        QVERIFY(dialog()->canceled);
        QVERIFY(!dialog()->added);
    }

    void coloursFollowTheSubmenu() {
        whenFolderDialog([](TFrmAddFolder* d) { d->spcancel->click(); });
        dialog()->showModal();
        QStringList texts;
        QList<int> colours;
        for (int i = 0; i < dialog()->combocol->count(); ++i) {
            texts << dialog()->combocol->itemText(i);
            colours << dialog()->combocol->itemData(i).toInt();
            QCOMPARE(dialog()->combocol->itemIcon(i).cacheKey(), ui::img16Icon(colours.last()).cacheKey());
        }
        QCOMPARE(texts, (QStringList{"Normal", "Blue", "Light blue", "Green", "Lime", "Teal", "Orange", "Red", "Pink",
                                     "Purple"}));
        QCOMPARE(colours, (QList<int>{0, 1, 3, 2, 4, 7, 9, 6, 5, 8}));
    }

    void reopensEmpty() {
        answerFolderDialog(QStringLiteral("first"), 4);
        dialog()->showModal();
        QVERIFY(dialog()->added);
        QString name;
        int entry = 0;
        bool flagsCleared = false;
        whenFolderDialog([&](TFrmAddFolder* d) {
            name = d->edtname->text();
            entry = d->combocol->currentIndex();
            flagsCleared = !d->added && !d->canceled;
            d->spcancel->click();
        });
        dialog()->showModal();
        QCOMPARE(name, QString());
        QCOMPARE(entry, -1);
        QVERIFY(flagsCleared);
        QVERIFY(!dialog()->chosenColour());
    }
};

QTEST_MAIN(AddFolderTest)
#include "AddFolderTest.moc"
