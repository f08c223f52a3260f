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
#include <QSettings>
#include <QSpinBox>

// The generator's look-alike option and the strength line of the credential
// dialog.
class GeneratorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;
    CredentialDialog* dialog = nullptr;
    CredentialDialogControls controls;

    int barScore() const { return child<ui::StrengthBar>(dialog, "strengthBar")->score(); }
    QString strengthLine() const { return child<QLabel>(dialog, "lblstrength")->text(); }

    void chooseEveryClass() {
        for (const char* name : {"cnum", "clower", "cupper", "csymb"}) controls.option(name)->setChecked(true);
    }

private slots:
    void init() {
        f = std::make_unique<CredentialFixture>();
        dialog = f->app.credentialDialog();
        controls.dialog = dialog;
        f->action("Addnewentry1")->trigger();
    }
    void cleanup() {
        dialog->cancel();
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void lookAlikesAreNeverGenerated() {
        QVERIFY(!controls.option("clookalike")->isChecked());
        chooseEveryClass();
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
        QCOMPARE(file.value(QStringLiteral("generator/nolookalikes")).toString(), QStringLiteral("1"));
        QVERIFY(!file.contains(QStringLiteral("system/nolookalikes")));

        dialog->cancel();
        f->app.restart();  // the next run
        dialog = f->app.credentialDialog();
        controls.dialog = dialog;
        QVERIFY(controls.option("clookalike")->isChecked());
        controls.option("clookalike")->setChecked(false);
        file.sync();
        QCOMPARE(file.value(QStringLiteral("generator/nolookalikes")).toString(), QStringLiteral("0"));
    }

    void strengthOfKnownPasswords() {
        chooseEveryClass();
        controls.length()->setValue(10);
        controls.generate();
        // Exactly 10 x log2(77) = 62.7 bits.
        QCOMPARE(strengthLine(), QStringLiteral("Strength : 63 bits, very strong"));
        QCOMPARE(barScore(), 4);

        // zxcvbn knows the word: counting classes made it 38 bits.
        controls.password()->setText(QStringLiteral("password"));
        const core::PasswordStrength typed = core::estimatedStrength(QStringLiteral("password"));
        QVERIFY(typed.isWeak());
        QCOMPARE(strengthLine(), core::strengthLine(typed));
        QVERIFY(strengthLine().endsWith(QStringLiteral(", weak")));
        QCOMPARE(barScore(), typed.score);

        controls.password()->clear();
        QCOMPARE(barScore(), -1);
        QCOMPARE(strengthLine(), QString());
    }

    // The figure for a generated password is exact only while it is unchanged.
    void generatedThenEditedIsEstimated() {
        controls.length()->setValue(20);  // digits only: 20 x log2(10) = 66.4
        controls.generate();
        QCOMPARE(strengthLine(), QStringLiteral("Strength : 66 bits, very strong"));
        const QString edited = controls.password()->text() + QStringLiteral("A");
        controls.password()->setText(edited);
        QCOMPARE(strengthLine(), core::strengthLine(core::estimatedStrength(edited)));
        QVERIFY(strengthLine() != QStringLiteral("Strength : 66 bits, very strong"));
    }
};

KEYFOLD_TEST_MAIN(GeneratorTest)
#include "GeneratorTest.moc"
