#include "CredentialFixture.h"

#include "app/Settings.h"
#include "core/PasswordGenerator.h"
#include "credentials/PasswordStrength.h"
#include "credentials/StrengthBar.h"
#include "credentials/CredentialDialog.h"
#include "support/core/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>

using namespace credentials;

// The generator's look-alike option and the strength line of the credential
// dialog.
class GeneratorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;
    CredentialDialog* dialog = nullptr;
    CredentialDialogControls controls;

    PasswordStrength measured() const { return child<StrengthBar>(dialog, "strengthBar")->strength(); }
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
        // 10 x log2(77)
        QVERIFY(qAbs(measured().bits - 62.67) < 0.01);
        QCOMPARE(strengthLine(), QStringLiteral("Strength : 63 bits, strong"));
        QCOMPARE(measured().level, PasswordStrength::Level::Strong);

        controls.password()->setText(QStringLiteral("password"));  // 8 x log2(26), lower case only
        QVERIFY(qAbs(measured().bits - 37.60) < 0.01);
        QCOMPARE(strengthLine(), QStringLiteral("Strength : 38 bits, weak"));

        controls.password()->clear();
        QCOMPARE(measured().bits, 0.0);
        QCOMPARE(measured().level, PasswordStrength::Level::None);
        QCOMPARE(strengthLine(), QString());
    }

    // The figure for a generated password is exact only while it is unchanged.
    void generatedThenEditedIsEstimated() {
        controls.length()->setValue(20);  // digits only: 20 x log2(10) = 66.4
        controls.generate();
        QCOMPARE(strengthLine(), QStringLiteral("Strength : 66 bits, strong"));
        controls.password()->setText(controls.password()->text() + QStringLiteral("A"));  // 21 x log2(36) = 108.6
        QCOMPARE(strengthLine(), QStringLiteral("Strength : 109 bits, very strong"));
    }

    void strengthWordsByBits_data() {
        QTest::addColumn<double>("bits");
        QTest::addColumn<QString>("word");
        QTest::newRow("0") << 0.0 << "";
        QTest::newRow("39.9") << 39.9 << "weak";
        QTest::newRow("40") << 40.0 << "fair";
        QTest::newRow("60") << 60.0 << "strong";
        QTest::newRow("80") << 80.0 << "very strong";
    }
    void strengthWordsByBits() {
        QFETCH(double, bits);
        QFETCH(QString, word);
        QCOMPARE(strengthOfBits(bits).word, word);
    }
};

KEYFOLD_TEST_MAIN(GeneratorTest)
#include "GeneratorTest.moc"
