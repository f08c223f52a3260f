/*
 * Drives the add-credentials dialog through a fresh CredentialFixture for each test. init triggers
 * the list menu's "Addnewentry1" action, so every test starts with the dialog shown and empty. The
 * tests find widgets only by object name through CredentialDialogControls, whose dialog pointer
 * init sets, and they check results in three places: the dialog's fields, the list model's rows
 * and the stored credentials. Generator tests press the "spgen" button and compare the output with
 * core::generatorAlphabet. Refusals are read back as message titles and texts through
 * shownTitlesAndTexts.
 */
#include "CredentialFixture.h"

#include "core/PasswordGenerator.h"
#include "credentials/CredentialDialog.h"
#include "support/core/TestRegistry.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>

class CredentialDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;
    // Taken from the fixture's app in init and not deleted here; f.reset() in cleanup ends the
    // fixture it came from.
    CredentialDialog* dialog = nullptr;
    // Its dialog member must be set before any lookup, which init does right after fetching the
    // dialog.
    CredentialDialogControls controls;

    // The argument order is digits, lower, upper, symbols, matching the boxes cnum, clower, cupper
    // and csymb.
    void setClasses(bool digits, bool lower, bool upper, bool symbols) {
        controls.option("cnum")->setChecked(digits);
        controls.option("clower")->setChecked(lower);
        controls.option("cupper")->setChecked(upper);
        controls.option("csymb")->setChecked(symbols);
    }
    // Every field is overwritten, so an omitted url or description becomes empty instead of
    // keeping earlier text.
    void fill(const QString& user, const QString& password, const QString& url = {}, const QString& desc = {}) {
        controls.user()->setText(user);
        controls.password()->setText(password);
        controls.url()->setText(url);
        controls.description()->setPlainText(desc);
    }

private slots:
    void init() {
        f = std::make_unique<CredentialFixture>();
        dialog = f->app.credentialDialog();
        controls.dialog = dialog;
        // Showing the dialog here means each test acts on an already open dialog through fill,
        // setClasses or the buttons.
        f->action("Addnewentry1")->trigger();
    }
    void cleanup() {
        // Checked before the reset, so a failure is reported for this test while the fixture still
        // exists.
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void menuItemShowsTheDialogAloneWithEmptyFields() {
        QVERIFY(dialog->isVisible());
        // The main window is disabled while the dialog is up, and Cancel must enable it again.
        QVERIFY(!f->main->isEnabled());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Credentials"));
        QCOMPARE(dialog->size(), QSize(315, 385));  // with the look-alike option and the strength line
        // Cancel hides the dialog without adding anything, so rowCount stays 0.
        controls.button("spcancel")->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(f->main->isEnabled());
        QCOMPARE(f->rowCount(), 0);
    }

    void onlyDigitsAtStartGiveTenDigits() {
        // The length box starts at 10, and the first draw gives ten digits only.
        QCOMPARE(controls.length()->value(), 10);
        controls.generate();
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{10}$")).match(controls.password()->text()).hasMatch(),
                 qPrintable(controls.password()->text()));
    }

    void allClassesGiveSeventySevenCharactersWithoutDollarOrQuestionMark() {
        // The alphabet for all four classes is checked first: 77 entries that also form 77
        // distinct QChars, so none repeats, with $ and ? left out and U+00A7 included.
        const QString alphabet = core::generatorAlphabet({true, true, true, true});
        QCOMPARE(alphabet.size(), 77);
        QCOMPARE(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 77);
        QVERIFY(!alphabet.contains(u'$'));
        QVERIFY(!alphabet.contains(u'?'));
        QVERIFY(alphabet.contains(QChar(0x00A7)));

        setClasses(true, true, true, true);
        // 255 is the top of the box's range (see the "above the range" row), which gives the
        // largest sample per click.
        controls.length()->setValue(255);
        controls.generate();
        const QString password = controls.password()->text();
        QCOMPARE(password.size(), 255);
        for (QChar c : password) QVERIFY2(alphabet.contains(c), qPrintable(QString(c)));
    }

    void lengthFieldText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("length");
        // Invalid or empty text yields a length of 4, not the starting 10, and 999 is clamped to
        // 255.
        QTest::newRow("not a number") << QStringLiteral("abc") << 4;
        QTest::newRow("empty") << QString() << 4;
        QTest::newRow("number") << QStringLiteral("17") << 17;
        QTest::newRow("above the range") << QStringLiteral("999") << 255;
    }
    void lengthFieldText() {
        QFETCH(QString, typed);
        QFETCH(int, length);
        // The text is typed into the spin box's own line editor, bypassing setValue, so generate
        // uses whatever length the box makes of that text.
        controls.length()->findChild<QLineEdit*>()->setText(typed);
        controls.generate();
        QCOMPARE(controls.password()->text().size(), length);
    }

    void noClassChosenKeepsThePassword() {
        // With no class checked, generate shows one message and leaves the user's own password
        // untouched.
        setClasses(false, false, false, false);
        controls.password()->setText(QStringLiteral("mine"));
        controls.generate();
        QCOMPARE(shownTitlesAndTexts(),
                 QStringList{QStringLiteral("Chose some chars / You need to choose at least one option above !")});
        QCOMPARE(controls.password()->text(), QStringLiteral("mine"));
    }

    // Each of the 77 characters must come out about equally often. The bound
    // is the chi-square value with 76 degrees of freedom that a fair source
    // exceeds with a chance below 1e-9, so the test never fails by chance,
    // while a biased draw (a modulo bias, a lost character) is far above it.
    void everyCharacterIsEquallyLikely() {
        setClasses(true, true, true, true);
        controls.length()->setValue(255);
        const QString alphabet = core::generatorAlphabet({true, true, true, true});
        QHash<QChar, int> counts;
        int total = 0;
        // 600 clicks of 255 characters give a total of 153000, so each of the 77 characters is
        // expected about 1987 times.
        for (int i = 0; i < 600; ++i) {
            controls.generate();
            for (QChar c : controls.password()->text()) ++counts[c];
            total += 255;
        }
        // The number of distinct characters seen must equal the alphabet size, because the sum
        // below reads only alphabet characters and would not notice a foreign one.
        QCOMPARE(counts.size(), alphabet.size());
        const double expected = double(total) / alphabet.size();
        double chiSquare = 0;
        // Pearson's statistic, the sum of (observed − expected)² / expected; counts[c] yields 0
        // for an unseen character, which would add about 1987 on its own.
        for (QChar c : alphabet) chiSquare += (counts[c] - expected) * (counts[c] - expected) / expected;
        QVERIFY2(chiSquare < 176.0, qPrintable(QString::number(chiSquare)));
    }

    void generatingAgainReplacesThePassword() {
        controls.length()->setValue(40);
        controls.generate();
        const QString first = controls.password()->text();
        controls.generate();
        // A length of 40 makes a repeated draw negligibly likely, so the inequality below is
        // reliable.
        QCOMPARE(controls.password()->text().size(), 40);
        QVERIFY(controls.password()->text() != first);  // 1e-40 chance of a repeat
    }

    void blankUserOrPasswordIsRefused_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // Whitespace-only input counts as blank: spaces in the user name, spaces and a tab in the
        // password.
        QTest::newRow("blank user") << QStringLiteral("   ") << QStringLiteral("pw");
        QTest::newRow("blank password") << QStringLiteral("bob") << QStringLiteral(" \t ");
        QTest::newRow("both empty") << QString() << QString();
    }
    void blankUserOrPasswordIsRefused() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        fill(user, password, QStringLiteral("url"));
        controls.button("splog")->click();
        QCOMPARE(shownTitlesAndTexts(),
                 QStringList{QStringLiteral("Information / You must at least enter a username and password !")});
        // After the refusal the dialog stays open with the typed url kept, and nothing reaches the
        // list or the store.
        QVERIFY(dialog->isVisible());
        QCOMPARE(controls.url()->text(), QStringLiteral("url"));
        QCOMPARE(f->rowCount(), 0);
        QVERIFY(f->stored().empty());
    }

    void addStoresAsTypedAndAppendsAMaskedRow() {
        // One entry is stored directly and the list reopened first, so the dialog's entry becomes
        // row 1 and gets id "1".
        f->storeEntry(QStringLiteral("first"), QStringLiteral("p1"));
        f->open(f->keyId);
        // The user name and password carry leading and trailing spaces to show they are kept as
        // typed, unlike the blank check that treats whitespace-only input as empty.
        fill(QStringLiteral(" bob "), QStringLiteral(" secret "), QString(), QStringLiteral("line one\nline two"));
        controls.button("splog")->click();

        QVERIFY(!dialog->isVisible());
        QVERIFY(f->main->isEnabled());
        QCOMPARE(f->rowCount(), 2);
        const credentials::CredentialRow& row = f->row(1);
        QCOMPARE(f->shown(1, credentials::UserColumn), QStringLiteral(" bob "));
        // The cell shows seven asterisks for the eight-character " secret ", while row.fields
        // keeps the real text.
        QCOMPARE(f->shown(1, credentials::PasswordColumn), QStringLiteral("*******"));
        QCOMPARE(row.fields.password, QStringLiteral(" secret "));
        // 30 is the grey star according to CredentialFixture::star, matching fav "0" in the store
        // for a new entry.
        QCOMPARE(f->star(1), 30);
        // The \n typed in the description is held in the row and the store as \r\n.
        QCOMPARE(row.fields.description, QStringLiteral("line one\r\nline two"));

        const auto stored = f->stored();
        QCOMPARE(stored.size(), size_t(2));
        QCOMPARE(stored[1].id, QStringLiteral("1"));
        QCOMPARE(row.dataId, QStringLiteral("1"));
        QCOMPARE(stored[1].user, QStringLiteral(" bob "));
        QCOMPARE(stored[1].password, QStringLiteral(" secret "));
        QCOMPARE(stored[1].url, QString());
        QCOMPARE(stored[1].description, QStringLiteral("line one\r\nline two"));
        QCOMPARE(stored[1].fav, QStringLiteral("0"));
    }

    void reopeningEmptiesTheFieldsAndKeepsTheGenerator() {
        // Non-default classes and length are set before adding, so the reopened dialog can show
        // they survived while the four text fields were emptied.
        setClasses(false, true, false, true);
        controls.length()->setValue(33);
        fill(QStringLiteral("bob"), QStringLiteral("pw"), QStringLiteral("url"), QStringLiteral("d"));
        controls.button("splog")->click();
        f->action("Addnewentry1")->trigger();
        QVERIFY(dialog->isVisible());
        QCOMPARE(controls.user()->text(), QString());
        QCOMPARE(controls.password()->text(), QString());
        QCOMPARE(controls.url()->text(), QString());
        QCOMPARE(controls.description()->toPlainText(), QString());
        QCOMPARE(controls.length()->value(), 33);
        QVERIFY(!controls.option("cnum")->isChecked() && controls.option("clower")->isChecked() && controls.option("csymb")->isChecked());
    }

    void pasteButtonsReplaceTheirOwnField() {
        fill(QStringLiteral("old"), QStringLiteral("keep"), QStringLiteral("url"));
        // SpeedButton1 pastes into the user field only; SpeedButton2 pastes into the url, and with
        // an empty clipboard the url ends up empty instead of keeping "url".
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        controls.button("SpeedButton1")->click();
        QCOMPARE(controls.user()->text(), QStringLiteral("pasted"));
        QCOMPARE(controls.password()->text(), QStringLiteral("keep"));
        QApplication::clipboard()->clear();
        controls.button("SpeedButton2")->click();
        QCOMPARE(controls.url()->text(), QString());
    }
};

KEYFOLD_TEST_MAIN(CredentialDialogTest)
#include "CredentialDialogTest.moc"
