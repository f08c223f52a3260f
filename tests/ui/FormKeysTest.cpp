/*
 * Checks how a ui::Form answers the keyboard and focus: Enter and Escape press the buttons given
 * to setKeyButtons, any other close of a modal run comes back Cancelled, a labelled edit gets a
 * caption buddy and accessible name, Tab reaches the bar buttons while a click leaves focus alone,
 * and a form that disables the main window gives its focus back. KeyedForm builds one small form
 * whose buttons count their presses. runPressing queues the key press so that it lands inside the
 * modal loop that run() starts.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "support/core/TestRegistry.h"
#include "ui/FlatButton.h"
#include "ui/Form.h"
#include "ui/LabelledField.h"

namespace {

// A window with an edit, a check box and the two buttons Enter and Escape
// stand for, counting what each button was asked to do.
class KeyedForm : public ui::Form {
public:
    KeyedForm() : ui::Form(QStringLiteral("KeyedForm"), QStringLiteral("Keys"), Border::FixedCloseOnly, 200, 100) {
        edit = ui::addLabelledEdit(this, {QStringLiteral("edtname"), QStringLiteral("Name : "), {8, 8}, {60, 8, 120, 21}});
        option = new QCheckBox(QStringLiteral("Option"), this);
        option->move(8, 34);
        // OK counts and accepts, while Cancel counts and only hides, so a Cancelled result has to
        // come from the form closing without accept().
        okButton = ui::addBarButton(this, {QStringLiteral("splog"), QStringLiteral("OK"), ui::ButtonPicture::Ok, {8, 60, 73, 27}},
                                    this, [this] { ++oks; accept(); });
        cancelButton = ui::addBarButton(this, {QStringLiteral("spcancel"), QStringLiteral("Cancel"), ui::ButtonPicture::Cancel,
                                               {90, 60, 73, 27}}, this, [this] { ++cancels; hide(); });
        // Enter is tied to okButton and Escape to cancelButton, except where the focused widget is
        // itself a button (see the data rows).
        setKeyButtons(okButton, cancelButton);
    }
    ui::ModalResult run() { return runModal(nullptr); }
    void answerAsMainButton() { accept(); }

    QLineEdit* edit;
    QCheckBox* option;
    ui::FlatButton* okButton;
    ui::FlatButton* cancelButton;
    int oks = 0;
    int cancels = 0;
};

// Presses `key` on whatever has the focus once the modal run has started.
ui::ModalResult runPressing(KeyedForm& form, QWidget* focus, Qt::Key key) {
    // A zero-delay timer fires only once run() is spinning its modal loop, so the press reaches
    // the shown form. Capturing form by reference holds because run() returns before form leaves
    // scope.
    QTimer::singleShot(0, &form, [&form, focus, key] {
        focus->setFocus();
        // If nothing inside the form took focus, the key goes to the form itself.
        QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, key);
        if (form.isVisible()) form.hide();  // a missed key must not hang the test
    });
    return form.run();
}

}  // namespace

class FormKeysTest : public QObject {
    Q_OBJECT

private slots:
    void keysPressTheirButtons_data();
    void keysPressTheirButtons();
    void closingOtherwiseIsCancelled();
    void captionNamesItsField();
    void tabReachesBarButtons();
    void mainWindowKeepsItsFocusAcrossADisablingWindow();
};

void FormKeysTest::keysPressTheirButtons_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("oks");
    QTest::addColumn<int>("cancels");
    QTest::addColumn<bool>("accepted");

    // Rows expect Enter to press the focused button rather than the main one (Enter on Cancel
    // gives 0 oks, 1 cancel), while Escape cancels even from the main button.
    QTest::newRow("Enter in the edit") << "edtname" << int(Qt::Key_Return) << 1 << 0 << true;
    QTest::newRow("keypad Enter in the edit") << "edtname" << int(Qt::Key_Enter) << 1 << 0 << true;
    QTest::newRow("Enter on a check box") << "option" << int(Qt::Key_Return) << 1 << 0 << true;
    QTest::newRow("Enter on the cancel button") << "spcancel" << int(Qt::Key_Return) << 0 << 1 << false;
    QTest::newRow("Escape in the edit") << "edtname" << int(Qt::Key_Escape) << 0 << 1 << false;
    QTest::newRow("Escape on the main button") << "splog" << int(Qt::Key_Escape) << 0 << 1 << false;
}

void FormKeysTest::keysPressTheirButtons() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, oks);
    QFETCH(int, cancels);
    QFETCH(bool, accepted);

    KeyedForm form;
    // The check box has no object name of its own, so one is set for the "option" rows to find it.
    form.option->setObjectName(QStringLiteral("option"));
    auto* target = form.findChild<QWidget*>(focus);
    QVERIFY(target);
    const ui::ModalResult result = runPressing(form, target, Qt::Key(key));
    QCOMPARE(form.oks, oks);
    QCOMPARE(form.cancels, cancels);
    QCOMPARE(result == ui::ModalResult::Accepted, accepted);
}

void FormKeysTest::closingOtherwiseIsCancelled() {
    KeyedForm form;
    // accept() before any run stores an answer; expecting Cancelled after close() means run()
    // starts each showing without it.
    form.answerAsMainButton();  // an earlier showing's answer must not leak into the next run
    QTimer::singleShot(0, &form, [&form] { form.close(); });
    QCOMPARE(form.run(), ui::ModalResult::Cancelled);
}

void FormKeysTest::captionNamesItsField() {
    KeyedForm form;
    QCOMPARE(form.edit->accessibleName(), QStringLiteral("Name"));
    const auto labels = form.findChildren<QLabel*>();
    // The one label is the caption made by addLabelledEdit; the check box draws its own text and
    // adds no QLabel.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front()->buddy(), form.edit);
    // A trailing " : " is dropped from the caption, but "Description ( Write some info)" has none
    // and stays whole, inner parentheses included.
    QCOMPARE(ui::accessibleNameOf(QStringLiteral("Password : ")), QStringLiteral("Password"));
    QCOMPARE(ui::accessibleNameOf(QStringLiteral("Description ( Write some info)")), QStringLiteral("Description ( Write some info)"));
}

void FormKeysTest::tabReachesBarButtons() {
    KeyedForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.edit->setFocus();
    QStringList reached;
    // Four Tabs from the edit are enough to pass the check box and both buttons; the order they
    // come in is not checked, only that both buttons are reached.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    QVERIFY2(reached.contains(QStringLiteral("splog")) && reached.contains(QStringLiteral("spcancel")),
             qPrintable(reached.join(u',')));
    // A click still leaves the caret where the user was typing.
    form.edit->setFocus();
    QTest::mousePress(form.cancelButton, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), form.edit);
}

void FormKeysTest::mainWindowKeepsItsFocusAcrossADisablingWindow() {
    QWidget main;
    auto* first = new QLineEdit(&main);
    auto* second = new QLineEdit(&main);
    second->move(0, 30);
    ui::setMainWindow(&main);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    second->setFocus();
    QCOMPARE(main.focusWidget(), second);

    KeyedForm dialog;
    // With this set, showing the dialog disables the window given to setMainWindow and hiding it
    // enables that window again.
    dialog.setDisablesMainWindow(true);
    dialog.show();
    QVERIFY(!main.isEnabled());
    dialog.hide();
    QVERIFY(main.isEnabled());
    QCOMPARE(main.focusWidget(), second);  // not moved on to `first` or lost
    Q_UNUSED(first);
    // Clears the global main window before `main` is destroyed at the end of scope.
    ui::setMainWindow(nullptr);
}

KEYFOLD_TEST_MAIN(FormKeysTest)
#include "FormKeysTest.moc"
