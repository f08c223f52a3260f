// The tool's export is the window's export: the same key file written by
// the list menu's writer and by keyfold-cli, compared byte for byte.

#include "CliRunner.h"

#include "store/StoreOps.h"
#include "support/app/AppFixture.h"
#include "support/core/Files.h"
#include "support/core/TestRegistry.h"
#include "ui/FileDialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QTest>

namespace {

// One credential as the test stores it. setEntryFavourite is called only when fav is not "0".
struct Row {
    QString user, password, url, description, fav;
};

}  // namespace

// Registers the list type so QTest data columns can carry it.
Q_DECLARE_METATYPE(QList<Row>)

class WindowExportTest : public QObject {
    Q_OBJECT

private slots:
    void sameBytesAsTheWindow_data() {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<bool>("hidePasswords");
        QTest::newRow("empty key file") << QList<Row>{} << false;
        // Pipes, every kind of line break, text that looks like a CRLF mark, an all-empty row and
        // non-ASCII text are each fields the file format must keep.
        QTest::newRow("fields the format has to carry")
            << QList<Row>{{"a|b", "p|w", "https://x.example/?q=1|2", "d|e", "1"},
                          {"two lines", "pw", "", "first\r\nsecond", "0"},
                          {"lone breaks", "pw", "", "cr\ronly lf\nonly", "0"},
                          {"mark", "pw", "", "text [CRLF] and [crlf]", "0"},
                          {"", "", "", "", "0"},
                          {"\u00E9t\u00E9 \u20AC", "m\u00F6t", "https://\u00FC.example", "\u65E5\u672C", "1"}}
            << true;
        // 23 bytes of record text fill one body line exactly: an empty line follows.
        QTest::newRow("body of whole lines") << QList<Row>{{"abcdefghijklmnopqr", "", "", "", "0"}} << false;
        // 500 rows, with every seventh a favourite, give the writer a long body.
        QList<Row> many;
        for (int i = 0; i < 500; ++i)
            many.append({QStringLiteral("user-%1").arg(i), QStringLiteral("pass %1 \u00A7").arg(i),
                         QStringLiteral("https://site-%1.example").arg(i), QStringLiteral("line\r\n%1").arg(i),
                         i % 7 == 0 ? QStringLiteral("1") : QStringLiteral("0")});
        QTest::newRow("500 rows") << many << false;
    }
    void sameBytesAsTheWindow() {
        QFETCH(QList<Row>, rows);
        QFETCH(bool, hidePasswords);
        const QString user = QStringLiteral("alice");
        // The window and the tool read the same database file, set up by AppFixture.
        AppFixture app;
        app.createProfile(user, QStringLiteral("pw"));
        store::insertKey(user, QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("Mail"));
        for (const Row& row : rows) {
            const QString id = store::addEntry(user, QStringLiteral("0"), {row.user, row.password, row.url, row.description});
            if (row.fav != QLatin1String("0")) store::setEntryFavourite(user, id, row.fav);
        }
        // The window signs in again after the entries were written straight into the store.
        app.signInAgain(user, QStringLiteral("pw"));
        app.openKeyFile(QStringLiteral("Mail"));
        QCOMPARE(app.credentialList()->model()->rowCount(), int(rows.size()));
        // hidePasswords toggles this action in the window, showing that the export does not depend
        // on what the list displays.
        if (hidePasswords) app.action(QStringLiteral("ViewablePassword1"))->trigger();

        const QString windowFile = app.folder() + QStringLiteral("window.kfd");
        const QString toolFile = app.folder() + QStringLiteral("tool.kfd");
        // The chooser's answer is queued before the action asks for it, so the window's export
        // needs no dialog input.
        ui::testing::queueChooserReply(windowFile);
        app.action(QStringLiteral("Exporttofilekfd1"))->trigger();
        const cli::test::CliResult result = cli::test::runCli(
            {"--database", app.databaseFile(), "-u", user, "--password-stdin", "export", "Mail", toolFile}, "pw\n");
        QCOMPARE(result.exitCode, 0);

        const QByteArray window = contents(windowFile);
        QVERIFY(window.startsWith("----- BEGIN KORVANE KEYFOLD FILE -----\r\n"));
        // The two files must be equal byte for byte, the CRLF-ended header line included.
        QCOMPARE(contents(toolFile), window);
    }
};

KEYFOLD_TEST_MAIN(WindowExportTest)
#include "WindowExportTest.moc"
