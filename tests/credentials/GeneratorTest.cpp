#include "CredentialFixture.h"

#include "app/Settings.h"
#include "credentials/PasswordGenerator.h"
#include "credentials/PasswordStrength.h"
#include "credentials/StrengthBar.h"
#include "credentials/TFrmAddPwd.h"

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
    TFrmAddPwd* dialog = nullptr;

    void chooseEveryClass() {
        for (QCheckBox* box : {dialog->cnum, dialog->clower, dialog->cupper, dialog->csymb}) box->setChecked(true);
    }

private slots:
    void init() {
        f = std::make_unique<CredentialFixture>();
        dialog = forms().addPwd;
        f->panel->Addnewentry1->trigger();
    }
    void cleanup() {
        dialog->cancel();
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void lookAlikesAreNeverGenerated() {
        QVERIFY(!dialog->clookalike->isChecked());
        chooseEveryClass();
        dialog->clookalike->setChecked(true);
        dialog->splen->setValue(255);
        QSet<QChar> seen;
        for (int i = 0; i < 400; ++i) {  // 102,000 characters
            dialog->spgen->click();
            for (QChar c : dialog->edtpwd->text()) seen.insert(c);
        }
        for (QChar c : lookAlikes) QVERIFY2(!seen.contains(c), qPrintable(QString(c)));
        // Every other character of the four classes still comes up.
        QCOMPARE(seen.size(), 77 - 6);  // "|" is in no class
    }

    void lookAlikeChoiceIsRememberedInConfigIni() {
        dialog->clookalike->setChecked(true);
        QSettings file(app::settingsPath(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("generator/nolookalikes")).toString(), QStringLiteral("1"));
        QVERIFY(!file.contains(QStringLiteral("system/nolookalikes")));

        dialog->cancel();
        destroyForms();
        createForms();
        QVERIFY(forms().addPwd->clookalike->isChecked());
        forms().addPwd->clookalike->setChecked(false);
        file.sync();
        QCOMPARE(file.value(QStringLiteral("generator/nolookalikes")).toString(), QStringLiteral("0"));
        dialog = forms().addPwd;
    }

    void strengthOfKnownPasswords() {
        chooseEveryClass();
        dialog->splen->setValue(10);
        dialog->spgen->click();
        // 10 x log2(77)
        QVERIFY(qAbs(dialog->strengthBar->strength().bits - 62.67) < 0.01);
        QCOMPARE(dialog->lblstrength->text(), QStringLiteral("Strength : 63 bits, strong"));
        QCOMPARE(dialog->strengthBar->strength().level, PasswordStrength::Level::Strong);

        dialog->edtpwd->setText(QStringLiteral("password"));  // 8 x log2(26), lower case only
        QVERIFY(qAbs(dialog->strengthBar->strength().bits - 37.60) < 0.01);
        QCOMPARE(dialog->lblstrength->text(), QStringLiteral("Strength : 38 bits, weak"));

        dialog->edtpwd->clear();
        QCOMPARE(dialog->strengthBar->strength().bits, 0.0);
        QCOMPARE(dialog->strengthBar->strength().level, PasswordStrength::Level::None);
        QCOMPARE(dialog->lblstrength->text(), QString());
    }

    // The figure for a generated password is exact only while it is unchanged.
    void generatedThenEditedIsEstimated() {
        dialog->splen->setValue(20);  // digits only: 20 x log2(10) = 66.4
        dialog->spgen->click();
        QCOMPARE(dialog->lblstrength->text(), QStringLiteral("Strength : 66 bits, strong"));
        dialog->edtpwd->setText(dialog->edtpwd->text() + QStringLiteral("A"));  // 21 x log2(36) = 108.6
        QCOMPARE(dialog->lblstrength->text(), QStringLiteral("Strength : 109 bits, very strong"));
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

QTEST_MAIN(GeneratorTest)
#include "GeneratorTest.moc"
