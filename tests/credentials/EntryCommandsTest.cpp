/*
 * Drives two list commands through the fixture. The first, Ctrl+E or the Editentry1 action, opens
 * the shared CredentialDialog in edit mode, filled from the selected row, and its "splog" button
 * writes the changes back. The second, Ctrl+U, passes the row's web address to an opener that the
 * tests intercept: schemeless addresses gain https, and anything that is not a web address with a
 * host is refused with an "Open address" message. Each test starts from a new fixture, and cleanup
 * requires that every queued answer was used.
 */
#include "CredentialFixture.h"

#include "credentials/CredentialDialog.h"
#include "credentials/WebAddress.h"
#include "support/core/TestRegistry.h"
#include "ui/WebBrowser.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace credentials;

// "Edit entry" and "Open address" on the selected credential.
class EntryCommandsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;

private slots:
    void init() { f = std::make_unique<CredentialFixture>(); }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    // Ctrl+E fills the dialog from the row; Apply writes the four fields of
    // that row only, and the dialog is "Add Credentials" again next time.
    void editEntryChangesExactlyTheFourFieldsOfItsRow() {
        // Three rows are stored. The middle one has a two-line description and fav "1", so the
        // edit can be checked to change only its four fields and to keep its fav.
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"), QStringLiteral("ua"), QStringLiteral("da"));
        const QString id = f->storeEntry(QStringLiteral("b"), QStringLiteral("pb"), QStringLiteral("ub"),
                                         QStringLiteral("db1\r\ndb2"), QStringLiteral("1"));
        f->storeEntry(QStringLiteral("c"), QStringLiteral("pc"), QStringLiteral("uc"), QStringLiteral("dc"));
        f->open(f->keyId);
        const auto before = f->stored();

        f->select({1});
        QVERIFY(f->focusList());
        // The shortcut acts only while the list has focus, which focusList checks first.
        QTest::keyClick(f->list, Qt::Key_E, Qt::ControlModifier);
        CredentialDialog* dialog = f->app.credentialDialog();
        const CredentialDialogControls controls{dialog};
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Credentials"));
        QCOMPARE(controls.user()->text(), QStringLiteral("b"));
        QCOMPARE(controls.password()->text(), QStringLiteral("pb"));
        QCOMPARE(controls.url()->text(), QStringLiteral("ub"));
        // The stored "\r\n" shows as "\n" in the plain text field. On saving it is written back as
        // "\r\n", as checked below.
        QCOMPARE(controls.description()->toPlainText(), QStringLiteral("db1\ndb2"));

        // The blanks around the user name are kept as typed, and an empty address is accepted.
        controls.user()->setText(QStringLiteral(" b2 "));
        controls.password()->setText(QStringLiteral("pb2"));
        controls.url()->setText(QString());
        controls.description()->setPlainText(QStringLiteral("new\nlines"));
        controls.button("splog")->click();
        QVERIFY(!dialog->isVisible());

        const auto after = f->stored();
        QCOMPARE(int(after.size()), 3);
        const store::Credential edited = after.at(1);
        QCOMPARE(edited.id, id);
        QCOMPARE(edited.user, QStringLiteral(" b2 "));
        QCOMPARE(edited.password, QStringLiteral("pb2"));
        QCOMPARE(edited.url, QString());
        QCOMPARE(edited.description, QStringLiteral("new\r\nlines"));
        QCOMPARE(edited.fav, QStringLiteral("1"));
        // Rows 0 and 2 are compared field by field with the snapshot taken before the edit.
        for (int i : {0, 2}) {
            QCOMPARE(after.at(i).user, before.at(i).user);
            QCOMPARE(after.at(i).password, before.at(i).password);
            QCOMPARE(after.at(i).url, before.at(i).url);
            QCOMPARE(after.at(i).description, before.at(i).description);
        }
        QCOMPARE(f->row(1).fields.user, QStringLiteral(" b2 "));
        QCOMPARE(f->row(1).fields.password, QStringLiteral("pb2"));
        // The list still masks the password, although the row's data holds the new value.
        QCOMPARE(f->shown(1, PasswordColumn), hiddenMask);
        QCOMPARE(f->row(1).fields.description, QStringLiteral("new\r\nlines"));

        // After an edit, Add shows the dialog in add mode again, with an empty form.
        f->action("Addnewentry1")->trigger();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Credentials"));
        QCOMPARE(controls.button("splog")->text(), QStringLiteral("Add"));
        QCOMPARE(controls.user()->text(), QString());
        dialog->cancel();
    }

    void editEntryKeepsTheDialogsChecks() {
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"));
        f->open(f->keyId);
        f->select({0});
        f->action("Editentry1")->trigger();
        CredentialDialog* dialog = f->app.credentialDialog();
        const CredentialDialogControls controls{dialog};
        // A password of two blanks counts as missing: a message shows, the dialog stays open, and
        // Cancel leaves the stored password as it was.
        controls.password()->setText(QStringLiteral("  "));
        controls.button("splog")->click();
        QCOMPARE(shownTitlesAndTexts(),
                 QStringList{QStringLiteral("Information / You must at least enter a username and password !")});
        QVERIFY(dialog->isVisible());
        controls.button("spcancel")->click();
        QCOMPARE(f->stored().at(0).password, QStringLiteral("pa"));
    }

    void openAddress_data() {
        QTest::addColumn<QString>("stored");
        // `refused` means a message was shown. The empty and blank rows open nothing and show
        // nothing.
        QTest::addColumn<QString>("opened");  // empty: nothing opened
        QTest::addColumn<bool>("refused");
        QTest::newRow("no scheme") << "www.example.com/login?x=1" << "https://www.example.com/login?x=1" << false;
        QTest::newRow("blanks around") << "  example.org  " << "https://example.org" << false;
        QTest::newRow("port, no scheme") << "example.com:8443/app" << "https://example.com:8443/app" << false;
        QTest::newRow("http") << "http://intranet.test/a" << "http://intranet.test/a" << false;
        // Only the scheme is lowercased; the case of the path is kept.
        QTest::newRow("scheme in capitals") << "HTTPS://example.com/A" << "https://example.com/A" << false;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("blank") << "   " << "" << false;
        QTest::newRow("file url") << "file:///etc/passwd" << "" << true;
        QTest::newRow("file, one slash") << "file:/etc/passwd" << "" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << "" << true;
        QTest::newRow("ftp") << "ftp://files.example.com" << "" << true;
        QTest::newRow("mailto") << "mailto:someone@example.com" << "" << true;
        QTest::newRow("windows path") << "C:\\Windows\\system32\\calc.exe" << "" << true;
        QTest::newRow("local path") << "/etc/passwd" << "" << true;
        // A web scheme with no host is refused like a local path.
        QTest::newRow("web scheme, no host") << "https:///etc/passwd" << "" << true;
    }
    void openAddress() {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        QFETCH(bool, refused);
        f->storeEntry(QStringLiteral("a"), QStringLiteral("pa"), stored);
        f->open(f->keyId);
        f->select({0});
        QVERIFY(f->focusList());
        QTest::keyClick(f->list, Qt::Key_U, Qt::ControlModifier);

        // Takes every address handed to the opener since the last call, so a refused address shows
        // up here as an empty list.
        const QList<QUrl> urls = ui::testing::takeOpenedAddresses();
        QCOMPARE(urls.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty()) QCOMPARE(urls.at(0).toString(), opened);
        const QStringList shown = shownTitlesAndTexts();
        QCOMPARE(shown.size(), refused ? 1 : 0);
        if (refused) QVERIFY(shown.at(0).startsWith(QStringLiteral("Open address / ")));
    }
};

KEYFOLD_TEST_MAIN(EntryCommandsTest)
#include "EntryCommandsTest.moc"
