// keyfold-cli clip: the field on the clipboard while it waits and gone
// afterwards, a later copy left alone, Ctrl+C and kill clearing at once, and
// no display refused before any password is asked for.

#include "CliRunner.h"

#include "cli/App.h"
#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "store/BulkOps.h"
#include "store/DatabaseLock.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "support/core/Watchdog.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <memory>

using cli::test::CliResult;
using namespace std::chrono_literals;

namespace {

const QString alice = QStringLiteral("alice");  // her password is her name
const QString credential = QStringLiteral("Web/Mail/alice@mail");
const QString announced = QStringLiteral("Password copied; it will be cleared in %1 s");
const QString clearedText = QStringLiteral("The copied text was cleared from the clipboard.");

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// As a terminal of a desktop session with the offscreen platform, or one
// without any display.
QProcessEnvironment environment(bool withDisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (withDisplay) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

}  // namespace

class ClipCliTest : public QObject {
    Q_OBJECT

    std::unique_ptr<store::test::TempDatabase> db_;

    QStringList clip(const QStringList& arguments) const {
        return QStringList{QStringLiteral("--database"), db_->path(), QStringLiteral("-u"), alice,
                           QStringLiteral("clip")} +
               arguments;
    }
    // In this process, on the test's own clipboard.
    void copyHere(const QStringList& arguments) const {
        const cli::Invocation invocation = cli::parseArguments(clip(arguments));
        QCOMPARE(cli::runCommand(invocation, [] { return alice; }), cli::ExitCode::Success);
    }
    CliResult clipProcess(const QStringList& arguments, bool withDisplay = true) const {
        return cli::test::runCli(clip(QStringList{QStringLiteral("--password-stdin")} + arguments), "alice\n",
                                 environment(withDisplay));
    }
    void configureDelay(int seconds) const {
        QFile config(db_->folder() + QStringLiteral("config.ini"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[guard]\nclipboard_seconds=%1\n").arg(seconds).toUtf8());
    }

private slots:
    void init() {
        db_ = store::test::startStoreTest();
        QVERIFY(db_->isValid());
        store::ensureDatabase();
        store::test::addUser(db_->path(), alice);
        store::test::SessionScope session(alice, store::sessionKey(alice, alice));
        store::insertFolder(alice, "0", "-1", "0", "Web", "3");
        store::insertKey(alice, "0", "0", "Mail");
        store::insertEntries(alice, "0",
                             {{QString(), "alice@mail", "s3cret", "https://mail.example", "notes", "0"},
                              {QString(), "nourl", "pw", QString(), QString(), "0"}});
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { db_.reset(); }

    void theFieldStaysWhileItWaitsThenGoes_data() {
        QTest::addColumn<QStringList>("field");
        QTest::addColumn<QString>("copied");
        QTest::newRow("password unless told") << QStringList{} << "s3cret";
        QTest::newRow("username") << QStringList{"--field", "username"} << "alice@mail";
        QTest::newRow("url") << QStringList{"--field", "url"} << "https://mail.example";
    }
    void theFieldStaysWhileItWaitsThenGoes() {
        QFETCH(QStringList, field);
        QFETCH(QString, copied);
        // Timers fire in the order they fall due: this one looks while the
        // command waits, well before the guard's second is up.
        QString whileWaiting;
        QTimer::singleShot(200ms, [&whileWaiting] { whileWaiting = clipboardText(); });
        const Watchdog watchdog(60s, "clip waited on after its second");
        copyHere(QStringList{credential, QStringLiteral("--seconds"), QStringLiteral("1")} + field);
        QCOMPARE(whileWaiting, copied);
        QCOMPARE(clipboardText(), QString());
    }

    // Someone copies something else meanwhile: that is theirs, and there is
    // nothing left to wait for.
    void aLaterCopyIsLeftAloneAndEndsTheWait() {
        QTimer::singleShot(100ms, [] { QGuiApplication::clipboard()->setText(QStringLiteral("theirs")); });
        const Watchdog watchdog(60s, "clip kept waiting after another copy replaced it");
        copyHere({credential, QStringLiteral("--seconds"), QStringLiteral("3600")});
        QCOMPARE(clipboardText(), QStringLiteral("theirs"));
    }

    // Its own process: config.ini's delay unless given, never the secret in
    // the output, and no write lock (the window program may hold it).
    void saysWhatItCopiedAndWhenItGoes() {
        configureDelay(1);
        store::DatabaseLock windowProgram(db_->path());
        QVERIFY(windowProgram.tryLock());
        const CliResult result = clipProcess({credential});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.message().split(u'\n'), (QStringList{announced.arg(1), clearedText}));
        QVERIFY(result.out.isEmpty());
        QVERIFY(!result.err.contains("s3cret"));
    }

    // Ctrl+C or a kill clears at once and ends well; config.ini's "never"
    // makes no sense for a command that waits, so the default delay holds.
    void aStopSignalClearsAtOnce_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << SIGINT;
        QTest::newRow("kill") << SIGTERM;
    }
    void aStopSignalClearsAtOnce() {
        QFETCH(int, signal);
        configureDelay(0);
        QProcess process;
        process.setProcessEnvironment(environment(true));
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(KEYFOLD_CLI), clip({QStringLiteral("--password-stdin"), credential}));
        QVERIFY(process.waitForStarted());
        process.write("alice\n");
        process.closeWriteChannel();
        QByteArray err;
        while (!err.contains('\n') && process.waitForReadyRead(60000)) err += process.readAllStandardError();
        QCOMPARE(QString::fromUtf8(err).trimmed(), announced.arg(10));
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()).trimmed(), clearedText);
    }

    // Each ends with 1 and says why; none asks for the password first (no
    // terminal and no --password-stdin would have been named instead).
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withDisplay");
        QTest::addColumn<QString>("message");
        const QString noDesktop = QStringLiteral("'clip' needs the clipboard of a desktop session");
        QTest::newRow("no display") << QStringList{credential} << false << noDesktop;
        QTest::newRow("unknown field") << QStringList{credential, "--field", "notes"} << true
                                       << "--field takes password, username or url, not 'notes'.";
        QTest::newRow("zero seconds") << QStringList{credential, "--seconds", "0"} << true
                                      << "--seconds takes a number of seconds from 1 to 3600, not '0'";
        QTest::newRow("too many seconds")
            << QStringList{credential, "--seconds", "3601"} << true << "from 1 to 3600, not '3601'";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withDisplay);
        QFETCH(QString, message);
        const CliResult result = cli::test::runCli(clip(arguments), {}, environment(withDisplay));
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.message().contains(message), result.err);
        QVERIFY(result.out.isEmpty());
    }

    // A display named but not there: Qt would abort the process.
    void anUnreachableDisplayIsRefused() {
        QProcessEnvironment unreachable = environment(false);
        unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
        const CliResult result = cli::test::runCli(clip({credential}), {}, unreachable);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.message(), QStringLiteral("'clip' needs the clipboard of a desktop session, and the display "
                                                  "that DISPLAY or WAYLAND_DISPLAY names cannot be reached."));
    }

    void anEmptyFieldCopiesNothing() {
        const CliResult result =
            clipProcess({QStringLiteral("Web/Mail/nourl"), QStringLiteral("--field"), QStringLiteral("url")});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.message(), QStringLiteral("The Website URL of 'Web/Mail/nourl' is empty; nothing was copied."));
    }

    void helpShowsItsUsage() {
        const CliResult help = cli::test::runCli({QStringLiteral("help"), QStringLiteral("clip")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.lines().value(0).contains("clip PATH/USERNAME [--field password|username|url]"), help.out);
        QVERIFY2(help.out.contains("Ctrl+C clears it at once"), help.out);
        QVERIFY2(cli::test::runCli({QStringLiteral("--help")}).out.contains("  clip PATH/USERNAME"), help.out);
    }
};

KEYFOLD_TEST_MAIN(ClipCliTest)
#include "ClipCliTest.moc"
