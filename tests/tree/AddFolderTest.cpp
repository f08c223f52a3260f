/*
 * Tests FolderDialog, the dialog that names and colours a new folder. Each test queues an action
 * with whenFolderDialog, which runs while the modal dialog is open. The test then calls
 * ask(nullptr), which blocks until the dialog closes and returns a NewFolder only when it was
 * accepted. cleanup checks folderDialogAnswered before the fixture is dropped, and each test or
 * data row gets a new TreeFixture.
 */
#include "TreeFixture.h"
#include "support/core/TestRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

using namespace treetest;

namespace {

QLineEdit* nameEdit(FolderDialog* d) { return child<QLineEdit>(d, QStringLiteral("edtname")); }
QComboBox* colourBox(FolderDialog* d) { return child<QComboBox>(d, QStringLiteral("combocol")); }
void press(FolderDialog* d, const char* button) { child<QAbstractButton>(d, QString::fromLatin1(button))->click(); }

}  // namespace

class AddFolderTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TreeFixture> f;

    FolderDialog* dialog() const { return &f->folderDialog; }

private slots:
    void init() { f = std::make_unique<TreeFixture>(); }
    void cleanup() {
        // This is checked while the fixture still exists, and it fails the test function whose
        // rows just ran.
        QVERIFY(f->folderDialogAnswered());
        f.reset();
    }

    void blankNameIsRefusedAndTheDialogStaysOpen_data() {
        QTest::addColumn<bool>("enterKey");
        QTest::newRow("Add") << false;
        QTest::newRow("Enter") << true;
    }
    // A name of only blanks and a tab counts as empty. Both Add and Enter then show one error box
    // and leave the dialog open, and the test ends it with Cancel, so ask returns nothing.
    void blankNameIsRefusedAndTheDialogStaysOpen() {
        QFETCH(bool, enterKey);
        bool stayedOpen = false;
        f->whenFolderDialog([&](FolderDialog* d) {
            nameEdit(d)->setText(QStringLiteral(" \t "));
            if (enterKey)
                QTest::keyClick(nameEdit(d), Qt::Key_Return);
            else
                press(d, "splog");
            // Visibility is read before Cancel, because Cancel closes the dialog.
            stayedOpen = d->isVisible();
            press(d, "spcancel");
        });
        QVERIFY(!dialog()->ask(nullptr));
        QVERIFY(stayedOpen);
        QCOMPARE(shownTexts(), QStringList{"Error: You must choose a name for the new folder !"});
    }

    void nameComesBackAsTyped_data() {
        QTest::addColumn<bool>("enterKey");
        QTest::newRow("Add") << false;
        QTest::newRow("Enter") << true;
    }
    // The name comes back untrimmed: blanks are only judged when the whole name is blank.
    void nameComesBackAsTyped() {
        QFETCH(bool, enterKey);
        f->whenFolderDialog([&](FolderDialog* d) {
            nameEdit(d)->setText(QStringLiteral("  spaced "));
            colourBox(d)->setCurrentIndex(2);
            if (enterKey)
                QTest::keyClick(nameEdit(d), Qt::Key_Return);
            else
                press(d, "splog");
        });
        const std::optional<NewFolder> folder = dialog()->ask(nullptr);
        QVERIFY(folder);
        QCOMPARE(folder->name, QStringLiteral("  spaced "));
        // Entries carry the colour numbers {0, 1, 3, 2, …} in that order, so index 2 ("Light
        // blue") yields colour 3.
        QCOMPARE(folder->colour, 3);
    }

    // Enter does what "Add" does wherever the focus is, except on "Cancel";
    // Escape does what "Cancel" does.
    void keysAnswerTheDialog_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("added");
        QTest::newRow("Enter in the name") << "edtname" << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter in the name") << "edtname" << int(Qt::Key_Enter) << true;
        QTest::newRow("Enter in the colour box") << "combocol" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter on Add") << "splog" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter on Cancel") << "spcancel" << int(Qt::Key_Return) << false;
        QTest::newRow("Escape in the name") << "edtname" << int(Qt::Key_Escape) << false;
        QTest::newRow("Escape in the colour box") << "combocol" << int(Qt::Key_Escape) << false;
        QTest::newRow("Escape on Add") << "splog" << int(Qt::Key_Escape) << false;
    }
    // Each row types "Mail", moves focus to one control and sends one key; added says whether ask
    // returns a folder.
    void keysAnswerTheDialog() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, added);
        f->whenFolderDialog([&](FolderDialog* d) {
            nameEdit(d)->setText(QStringLiteral("Mail"));
            QWidget* target = child<QWidget>(d, focus);
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key));
        });
        const std::optional<NewFolder> folder = dialog()->ask(nullptr);
        QCOMPARE(bool(folder), added);
        if (added) QCOMPARE(folder->name, QStringLiteral("Mail"));
    }

    void focusStartsInTheNameAndTabVisitsEveryControl() {
        QString first;
        QStringList reached;
        f->whenFolderDialog([&](FolderDialog* d) {
            // The dialog is activated and waited for so that focusWidget reports the dialog's
            // focus; without it focusWidget may be null and the loop below would stop at once.
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            first = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // Four Tabs walk the whole cycle back to the name field; the loop stops early if focus
            // is lost, leaving reached short.
            for (int i = 0; i < 4 && QApplication::focusWidget(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                reached << QApplication::focusWidget()->objectName();
            }
            press(d, "spcancel");
        });
        QVERIFY(!dialog()->ask(nullptr));
        QCOMPARE(first, QStringLiteral("edtname"));
        // Tab reaches Cancel before Add.
        QCOMPARE(reached, (QStringList{"combocol", "spcancel", "splog", "edtname"}));
    }

    void closingByTheTitleBarCancels() {
        f->whenFolderDialog([](FolderDialog* d) {
            nameEdit(d)->setText(QStringLiteral("typed"));
            // Closing the dialog while text is typed still returns nothing.
            d->close();
        });
        QVERIFY(!dialog()->ask(nullptr));
    }

    void coloursFollowTheSubmenu() {
        QStringList texts;
        QList<int> colours;
        f->whenFolderDialog([&](FolderDialog* d) {
            QComboBox* box = colourBox(d);
            for (int i = 0; i < box->count(); ++i) {
                texts << box->itemText(i);
                colours << box->itemData(i).toInt();
                // Comparing cache keys checks that each entry shows the very icon img16Icon gives
                // for its colour number.
                QCOMPARE(box->itemIcon(i).cacheKey(), ui::img16Icon(colours.last()).cacheKey());
            }
            press(d, "spcancel");
        });
        QVERIFY(!dialog()->ask(nullptr));
        QCOMPARE(texts, (QStringList{"Normal", "Blue", "Light blue", "Green", "Lime", "Teal", "Orange", "Red", "Pink",
                                     "Purple"}));
        // texts and colours line up by index; for example, "Green" at index 3 carries colour 2 and
        // "Teal" at index 5 carries 7.
        QCOMPARE(colours, (QList<int>{0, 1, 3, 2, 4, 7, 9, 6, 5, 8}));
    }

    void captionsAreWholeAndNameTheirFields() {
        f->whenFolderDialog([](FolderDialog* d) {
            for (const char* name : {"Label1", "Label2"}) {
                const QLabel* caption = child<QLabel>(d, QString::fromLatin1(name));
                // The caption ends before its field starts, and shows all its words.
                QVERIFY(caption->geometry().right() < caption->buddy()->geometry().left());
                QVERIFY(caption->width() >= caption->sizeHint().width());
            }
            QCOMPARE(nameEdit(d)->accessibleName(), QStringLiteral("Folder name"));
            QCOMPARE(colourBox(d)->accessibleName(), QStringLiteral("Folder color"));
            // The fields keep their top and right edge; they start at 83 at the
            // earliest, later when a wide font needs the room for the captions.
            for (QWidget* field : {static_cast<QWidget*>(nameEdit(d)), static_cast<QWidget*>(colourBox(d))}) {
                // The left edge may move right, to 83 or beyond, while the right edge stays at
                // 243, so a wider caption only narrows the field.
                QVERIFY(field->x() >= 83);
                QCOMPARE(field->x() + field->width(), 243);
            }
            QCOMPARE(nameEdit(d)->y(), 7);
            QCOMPARE(colourBox(d)->y(), 34);
            press(d, "spcancel");
        });
        QVERIFY(!dialog()->ask(nullptr));
    }

    void reopensEmpty() {
        // The first ask is answered by the fixture with "first" and entry 4; the second then sees
        // what the reused dialog shows.
        f->answerFolderDialog(QStringLiteral("first"), 4);
        QVERIFY(dialog()->ask(nullptr));
        QString name;
        int entry = 0;
        f->whenFolderDialog([&](FolderDialog* d) {
            name = nameEdit(d)->text();
            entry = colourBox(d)->currentIndex();
            nameEdit(d)->setText(QStringLiteral("second"));
            press(d, "splog");
        });
        const std::optional<NewFolder> second = dialog()->ask(nullptr);
        QCOMPARE(name, QString());
        // Index -1 means nothing is chosen in the colour box, and accepting in that state gives
        // colour 0.
        QCOMPARE(entry, -1);
        QVERIFY(second);
        QCOMPARE(second->colour, 0);  // nothing chosen is "Normal"
    }
};

// Registered as a Widgets class, so its process gets a QApplication.
KEYFOLD_TEST_MAIN(AddFolderTest)
#include "AddFolderTest.moc"
