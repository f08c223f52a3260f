/*
 * Checks how the credential dialog, the description editor and the description viewer behave from
 * the keyboard: which control has focus when each opens, what Enter, Escape and Ctrl+N do, and the
 * Tab order. Each test builds its own CredentialFixture in init, and cleanup cancels the dialog,
 * hides the viewer and checks AppFixture::answersUsedUp before freeing the fixture. Triggering the
 * description editor's action returns only after that window closes. Its tests therefore queue
 * their key presses with whenIdle before the trigger and assert afterwards. The helpers tabCycle
 * and focusedName read focus through QApplication::focusWidget.
 */
#include "CredentialFixture.h"

#include "credentials/CredentialDialog.h"
#include "credentials/DescriptionEditor.h"
#include "credentials/DescriptionViewer.h"
#include "support/core/TestRegistry.h"

#include <QTextCursor>
#include <QTreeWidget>

using namespace credentials;

namespace {

// Presses Tab from `start` until the focus comes back to it, or gives up
// after `limit` steps; the names of the controls reached, in order.
QStringList tabCycle(QWidget* start, int limit = 30) {
    // Each press goes to whatever widget has focus at that moment, not to start, so the walk
    // follows the real focus chain.
    start->setFocus(Qt::TabFocusReason);
    QStringList reached;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // The walk stops on returning to start or when no widget has focus, so start itself is
        // never listed; limit bounds a chain that never comes back.
        if (!focused || focused == start) break;
        reached << focused->objectName();
    }
    return reached;
}

QString focusedName() {
    const QWidget* focused = QApplication::focusWidget();
    // A placeholder name makes a missing focus show up in QCOMPARE output instead of dereferencing
    // null.
    return focused ? focused->objectName() : QStringLiteral("(nothing)");
}

}  // namespace

// The credential dialog and the description windows used from the keyboard
// alone: where the caret starts, what Enter and Escape do, where Tab goes.
class CredentialKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;
    CredentialDialog* dialog = nullptr;
    CredentialDialogControls controls;

    bool openAddDialog() {
        f->action("Addnewentry1")->trigger();
        // Returns false if the dialog never becomes active, which makes the caller's QVERIFY fail
        // before any focus check.
        return QTest::qWaitForWindowActive(dialog);
    }

    // One credential listed and selected, with a one-line description.
    void listOne() {
        // Stored with description "da", which descriptionEditorKeys expects back when the edit is
        // cancelled.
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"), QStringLiteral("ua"), QStringLiteral("da"));
        f->open(f->keyId);
        // Row 0 is the entry that the edit and description actions in these tests act on.
        f->select({0});
    }

private slots:
    void init() {
        f = std::make_unique<CredentialFixture>();
        dialog = f->app.credentialDialog();
        controls.dialog = dialog;
    }
    void cleanup() {
        // Closing both windows first means no window is left open for the next test, even after a
        // test failed midway.
        dialog->cancel();
        f->app.descriptionViewer()->hide();
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void credentialDialogStartsInTheDescription_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("add new entry") << "Addnewentry1";
        QTest::newRow("edit entry") << "Editentry1";
    }
    void credentialDialogStartsInTheDescription() {
        QFETCH(QString, command);
        listOne();
        // A first showing left on the main button must not carry over.
        QVERIFY(openAddDialog());
        // On the first showing the caret starts in the description.
        QCOMPARE(focusedName(), QStringLiteral("desc"));
        controls.button("splog")->setFocus();
        dialog->cancel();

        // The data row picks add or edit, and both must put the focus back on desc.
        f->action(qPrintable(command))->trigger();
        // The offscreen platform does not activate a window shown again;
        // the caret goes where the window's focus child is once it is.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->focusWidget()->objectName(), QStringLiteral("desc"));
    }

    // Ctrl+N adds an entry to the open key file wherever the focus is in the
    // window; with the safe in the list's place it does nothing.
    void ctrlNAddsAnEntryToTheOpenKeyFile() {
        // The main window is made active first so the shortcut is delivered; focus then moves to
        // the category tree to show that Ctrl+N does not depend on the list having focus.
        QVERIFY(f->focusList());
        auto* tree = child<QTreeWidget>(f->main, QStringLiteral("treecat"));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Credentials"));
        controls.user()->setText(QStringLiteral("bob"));
        controls.password()->setText(QStringLiteral("pw"));
        controls.button("splog")->click();
        // One stored entry and one listed user show the entry went to the open key file.
        QCOMPARE(int(f->stored().size()), 1);
        QCOMPARE(f->users(), QStringList{QStringLiteral("bob")});

        // Once the safe replaces the list, the same keys leave the dialog hidden.
        f->main->showSafe();
        QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!dialog->isVisible());
    }

    void credentialDialogKeys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("open");

        // Columns: the control focused, the key pressed, how many entries end up stored (and
        // listed), and whether the dialog stays shown. Enter in a field or on an option submits,
        // Enter on a button presses that button, Enter in the description starts a new line, and
        // Escape cancels.
        QTest::newRow("Enter in the user name adds") << "edtuser" << int(Qt::Key_Return) << 1 << false;
        QTest::newRow("keypad Enter in the address adds") << "edturl" << int(Qt::Key_Enter) << 1 << false;
        QTest::newRow("Enter in the length adds") << "splen" << int(Qt::Key_Return) << 1 << false;
        QTest::newRow("Enter on a class option adds") << "csymb" << int(Qt::Key_Return) << 1 << false;
        QTest::newRow("Enter on Generate generates") << "spgen" << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("Enter on a paste button pastes") << "SpeedButton1" << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("Enter in the description starts a line") << "desc" << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("Enter on Cancel cancels") << "spcancel" << int(Qt::Key_Return) << 0 << false;
        QTest::newRow("Escape in the user name cancels") << "edtuser" << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("Escape in the description cancels") << "desc" << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("Escape on Add cancels") << "splog" << int(Qt::Key_Escape) << 0 << false;
    }
    void credentialDialogKeys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, stored);
        QFETCH(bool, open);
        QVERIFY(openAddDialog());
        controls.user()->setText(QStringLiteral("bob"));
        controls.password()->setText(QStringLiteral("pw"));
        // Set so that the paste row has something to paste; it is cleared at the end.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));

        // Focus is checked before the key is sent, so a row fails at setup if the control cannot
        // take focus.
        child<QWidget>(dialog, focus)->setFocus();
        QCOMPARE(focusedName(), focus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

        // The store and the list must agree: 1 after a submit, 0 otherwise.
        QCOMPARE(int(f->stored().size()), stored);
        QCOMPARE(f->rowCount(), stored);
        QCOMPARE(dialog->isVisible(), open);
        if (focus == QLatin1String("spgen")) QVERIFY(controls.password()->text() != QStringLiteral("pw"));
        if (focus == QLatin1String("SpeedButton1")) QCOMPARE(controls.user()->text(), QStringLiteral("pasted"));
        // Only when Enter keeps the dialog open does the description hold one newline; Escape
        // leaves it empty.
        if (focus == QLatin1String("desc")) QCOMPARE(controls.description()->toPlainText(), QString::fromLatin1(open ? "\n" : ""));
        QApplication::clipboard()->clear();
    }

    // From the user name through its paste button, the password, the
    // generator that fills it, the address, the description and the bar.
    void credentialDialogTabOrder() {
        QVERIFY(openAddDialog());
        // From edtuser the cycle visits every control and ends at desc, then wraps back to
        // edtuser, which tabCycle does not list.
        QCOMPARE(tabCycle(controls.user()),
                 (QStringList{"edtpwd", "edturl", "cnum", "splen", "clower", "cupper", "csymb", "clookalike", "spgen",
                              "SpeedButton1", "sppaste", "SpeedButton2", "spcancel", "splog", "desc"}));
    }

    void descriptionEditorKeys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("stored");

        // The stored column is the description after the key: "new" when applied, "new\r\n" after
        // a line break, and the original "da" when cancelled.
        const int none = int(Qt::NoModifier);
        // A window left open by the key is applied afterwards with its button.
        QTest::newRow("Enter starts a line") << "desc" << int(Qt::Key_Return) << none << "new\r\n";
        QTest::newRow("Ctrl+Enter applies") << "desc" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "new";
        QTest::newRow("Escape cancels") << "desc" << int(Qt::Key_Escape) << none << "da";
        QTest::newRow("Enter on Cancel cancels") << "SpeedButton1" << int(Qt::Key_Return) << none << "da";
        QTest::newRow("Enter on Apply applies") << "splog" << int(Qt::Key_Return) << none << "new";
    }
    void descriptionEditorKeys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, stored);
        listOne();
        DescriptionEditor* window = f->app.descriptionEditor();
        QString firstFocus;
        bool pressed = false;
        // Runs once the editor is waiting for input; if the window never becomes active it is
        // hidden, so the trigger returns and firstFocus stays empty, which fails the test.
        whenIdle([&] {
            pressed = true;
            if (!QTest::qWaitForWindowActive(window)) {
                window->hide();
                return;
            }
            firstFocus = focusedName();
            auto* editor = child<QPlainTextEdit>(window, "desc");
            editor->setPlainText(QStringLiteral("new"));
            // The caret is moved to the end so Enter adds the break after "new", giving "new\r\n".
            editor->moveCursor(QTextCursor::End);
            child<QWidget>(window, focus)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Keys that leave the window open, such as plain Enter, are followed by Apply, so the
            // result is stored and the window is closed either way.
            if (window->isVisible()) child<QAbstractButton>(window, "splog")->click();
        });
        // Returns only once the editor has closed, so the lambda has already run by then.
        f->action("Description2")->trigger();
        QVERIFY(pressed);
        QVERIFY(!window->isVisible());
        QCOMPARE(firstFocus, QStringLiteral("desc"));
        // The store and the list row must hold the same text.
        QCOMPARE(f->stored().at(0).description, stored);
        QCOMPARE(f->row(0).fields.description, stored);
    }

    void descriptionEditorTabOrder() {
        listOne();
        DescriptionEditor* window = f->app.descriptionEditor();
        QStringList reached;
        whenIdle([&] {
            // From desc, Tab reaches only the Cancel and Apply buttons; cancel closes the window
            // whether or not it became active.
            if (QTest::qWaitForWindowActive(window)) reached = tabCycle(child<QWidget>(window, "desc"));
            window->cancel();
        });
        f->action("Description2")->trigger();
        QCOMPARE(reached, (QStringList{"SpeedButton1", "splog"}));
    }

    // One way out of the viewer, and the text has the caret for scrolling.
    void descriptionViewerKeys_data() {
        QTest::addColumn<int>("key");
        // Both keys close the viewer and enable the main window again.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void descriptionViewerKeys() {
        QFETCH(int, key);
        listOne();
        f->action("Showfulldescription1")->trigger();
        DescriptionViewer* window = f->app.descriptionViewer();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(focusedName(), QStringLiteral("desc"));
        // Tab from the text reaches only spok before it comes back.
        QCOMPARE(tabCycle(child<QWidget>(window, "desc")), QStringList{"spok"});
        child<QWidget>(window, "desc")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!window->isVisible());
        QVERIFY(f->main->isEnabled());
    }
};

KEYFOLD_TEST_MAIN(CredentialKeysTest)
#include "CredentialKeysTest.moc"
