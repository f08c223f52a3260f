/*
 * Tests the credential dialog's password generator and strength line. Each test gets a fresh
 * fixture with the dialog open, drives the checkboxes, length box and generate button through
 * CredentialDialogControls, and reads back the password, the dialog's choices and config.ini.
 * restart() stands in for a new run of the program, so remembered values are checked as the next
 * run reads them. The dialog's choices are written under the "generator" group only once the
 * person changes something.
 */
#include "CredentialFixture.h"

#include "app/Settings.h"
#include "core/PasswordGenerator.h"
#include "core/PasswordStrength.h"
#include "credentials/CredentialDialog.h"
#include "support/core/TestRegistry.h"
#include "ui/StrengthBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>

// The generator's remembered choices, its look-alike option and the
// strength line of the credential dialog.
class GeneratorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;
    // Replaced on every restart(), because the restarted app builds a new dialog.
    CredentialDialog* dialog = nullptr;
    // Finds the dialog's widgets by name; its dialog field must follow every change of the dialog
    // pointer above.
    CredentialDialogControls controls;

    int barScore() const { return child<ui::StrengthBar>(dialog, "strengthBar")->score(); }
    QString strengthLine() const { return child<QLabel>(dialog, "lblstrength")->text(); }

    // The next run: every window made anew from what config.ini holds.
    void restart() {
        // Cancel comes first: after f->app.restart() the old dialog pointer no longer names the
        // shown dialog.
        dialog->cancel();
        f->app.restart();
        dialog = f->app.credentialDialog();
        // Without this, controls would go on reaching into the dialog of the previous run.
        controls.dialog = dialog;
    }

    void chooseEveryClass() {
        // Together with the digits box, these four names are the four classes counted in the 77
        // characters below.
        for (const char* name : {"cnum", "clower", "cupper", "csymb"}) controls.option(name)->setChecked(true);
    }

private slots:
    void init() {
        f = std::make_unique<CredentialFixture>();
        dialog = f->app.credentialDialog();
        controls.dialog = dialog;
        // Each test starts with the dialog opened by this action on a fresh fixture.
        f->action("Addnewentry1")->trigger();
    }
    void cleanup() {
        dialog->cancel();
        // Checked before f.reset(), while the app that holds the queued answers still exists.
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void lookAlikesAreNeverGenerated() {
        QVERIFY(!controls.option("clookalike")->isChecked());
        chooseEveryClass();
        // Set after the four classes, so every class is generated with look-alikes left out.
        controls.option("clookalike")->setChecked(true);
        controls.length()->setValue(255);
        QSet<QChar> seen;
        for (int i = 0; i < 400; ++i) {  // 102,000 characters
            controls.generate();
            for (QChar c : controls.password()->text()) seen.insert(c);
        }
        for (QChar c : core::lookAlikes) QVERIFY2(!seen.contains(c), qPrintable(QString(c)));
        // Every other character of the four classes still comes up.
        QCOMPARE(seen.size(), 77 - 6);  // "|" is in no class
    }

    void lookAlikeChoiceIsRememberedInConfigIni() {
        controls.option("clookalike")->setChecked(true);
        QSettings file(app::settingsPath(), QSettings::IniFormat);
        // Read right after the click with no sync, so ticking the box writes config.ini at once;
        // "1" and "0" are the stored forms of the flag.
        QCOMPARE(file.value(QStringLiteral("generator/nolookalikes")).toString(), QStringLiteral("1"));
        QVERIFY(!file.contains(QStringLiteral("system/nolookalikes")));

        restart();
        QVERIFY(controls.option("clookalike")->isChecked());
        controls.option("clookalike")->setChecked(false);
        // This QSettings was loaded before the box was cleared; sync() rereads the file so the "0"
        // written by the new dialog is seen.
        file.sync();
        QCOMPARE(file.value(QStringLiteral("generator/nolookalikes")).toString(), QStringLiteral("0"));
    }

    // Ten digits until the person changes something; nothing is written
    // before.
    void theDefaultsHoldUntilChanged() {
        QCOMPARE(dialog->generatorChoices(), core::GeneratorChoices{});
        QCOMPARE(controls.length()->value(), 10);
        QVERIFY(controls.option("cnum")->isChecked());
        for (const char* name : {"clower", "cupper", "csymb", "clookalike"}) QVERIFY(!controls.option(name)->isChecked());
        controls.generate();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{10}$")).match(controls.password()->text()).hasMatch());
        // Generating alone writes nothing: the group appears only after a control is changed.
        QVERIFY(!QSettings(app::settingsPath(), QSettings::IniFormat).childGroups().contains(QStringLiteral("generator")));
    }

    void lengthAndClassesAreRememberedInConfigIni() {
        controls.length()->setValue(24);
        controls.option("cnum")->setChecked(false);
        controls.option("cupper")->setChecked(true);
        controls.option("csymb")->setChecked(true);
        QSettings file(app::settingsPath(), QSettings::IniFormat);
        const QStringList keys{"length", "numbers", "lowercase", "uppercase", "symbols", "nolookalikes"};
        QStringList stored;
        for (const QString& key : keys) stored << file.value(QStringLiteral("generator/") + key).toString();
        // The values follow the key order above; lowercase was never ticked, so it stays "0".
        QCOMPARE(stored, (QStringList{"24", "0", "0", "1", "1", "0"}));

        restart();
        const core::GeneratorChoices remembered{24, {.uppercase = true, .symbols = true}};
        QCOMPARE(dialog->generatorChoices(), remembered);
        // After restart() the dialog is not open for an entry, so it is started afresh with no
        // parent and a callback that ignores the result.
        dialog->startNew(nullptr, [](const CredentialDialog::NewCredential&) {});
        controls.generate();
        QCOMPARE(controls.password()->text().size(), 24);
        // With only upper-case and symbols chosen, no digit or lower-case letter may appear in the
        // 24 characters.
        QVERIFY(!controls.password()->text().contains(QRegularExpression(QStringLiteral("[0-9a-z]"))));
    }

    // A value the dialog could not have written reads as its default, each
    // on its own.
    void unusableValuesFallBackToTheDefaults_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("digits");
        QTest::addColumn<bool>("leaveOutLookAlikes");
        // Lengths from 4 to 255 are kept as written; 3, 256, a word or an empty value each give
        // the default 10.
        QTest::newRow("shortest length") << "length" << "4" << 4 << true << false;
        QTest::newRow("longest length") << "length" << "255" << 255 << true << false;
        QTest::newRow("length too short") << "length" << "3" << 10 << true << false;
        QTest::newRow("length too long") << "length" << "256" << 10 << true << false;
        QTest::newRow("length not a number") << "length" << "twelve" << 10 << true << false;
        QTest::newRow("length empty") << "length" << "" << 10 << true << false;
        QTest::newRow("numbers off") << "numbers" << "0" << 10 << false << false;
        // Only "0" and "1" count: "no" for numbers and "2" for nolookalikes fall back to digits on
        // and look-alikes allowed.
        QTest::newRow("numbers unreadable") << "numbers" << "no" << 10 << true << false;
        QTest::newRow("look-alikes unreadable") << "nolookalikes" << "2" << 10 << true << false;
    }
    void unusableValuesFallBackToTheDefaults() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, length);
        QFETCH(bool, digits);
        QFETCH(bool, leaveOutLookAlikes);
        {
            // Scoped so the QSettings is destroyed, and config.ini written, before restart() reads
            // it; lowercase is set on every row to show that a bad value leaves the other keys
            // read.
            QSettings file(app::settingsPath(), QSettings::IniFormat);
            file.setValue(QStringLiteral("generator/lowercase"), QStringLiteral("1"));
            file.setValue(QStringLiteral("generator/") + key, value);
        }
        restart();
        QCOMPARE(dialog->generatorChoices(),
                 (core::GeneratorChoices{length, {.digits = digits, .lowercase = true, .leaveOutLookAlikes = leaveOutLookAlikes}}));
    }

    void strengthOfKnownPasswords() {
        chooseEveryClass();
        controls.length()->setValue(10);
        controls.generate();
        // Exactly 10 x log2(77) = 62.7 bits.
        QCOMPARE(strengthLine(), QStringLiteral("Strength : 63 bits, very strong"));
        // The bar follows the same figure as the line for a generated password.
        QCOMPARE(barScore(), 4);

        // zxcvbn knows the word: counting classes made it 38 bits.
        controls.password()->setText(QStringLiteral("password"));
        const core::PasswordStrength typed = core::estimatedStrength(QStringLiteral("password"));
        QVERIFY(typed.isWeak());
        // Typed text goes through core::estimatedStrength, so the line matches the library's own
        // wording for that estimate rather than a class count.
        QCOMPARE(strengthLine(), core::strengthLine(typed));
        QVERIFY(strengthLine().endsWith(QStringLiteral(", weak")));
        QCOMPARE(barScore(), typed.score);

        controls.password()->clear();
        // An empty password leaves the bar at -1 and the line blank.
        QCOMPARE(barScore(), -1);
        QCOMPARE(strengthLine(), QString());
    }

    // The figure for a generated password is exact only while it is unchanged.
    void generatedThenEditedIsEstimated() {
        controls.length()->setValue(20);  // digits only: 20 x log2(10) = 66.4
        controls.generate();
        QCOMPARE(strengthLine(), QStringLiteral("Strength : 66 bits, very strong"));
        const QString edited = controls.password()->text() + QStringLiteral("A");
        // Appending "A" makes the text no longer the generated one, so the counted 66 bits give
        // way to an estimate.
        controls.password()->setText(edited);
        QCOMPARE(strengthLine(), core::strengthLine(core::estimatedStrength(edited)));
        QVERIFY(strengthLine() != QStringLiteral("Strength : 66 bits, very strong"));
    }
};

KEYFOLD_TEST_MAIN(GeneratorTest)
#include "GeneratorTest.moc"
