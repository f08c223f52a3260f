// keyfold-cli as a script runs it: a separate process on a store the test
// makes, password on standard input, results read from its output, exit
// code and the database afterwards.

#include "CliRunner.h"
#include "TerminalRunner.h"

#include "store/BulkOps.h"
#include "store/DatabaseLock.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/Files.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>
#include <memory>

using cli::test::CliResult;
using store::Credential;

namespace {

// Every cli() run signs in as alice; her password line is alicePassword.
const QString alice = QStringLiteral("alice");
// A second account whose rows share names with alice's, to show they never appear in her output.
const QString mallory = QStringLiteral("mallory");
const QByteArray alicePassword = "pw\n";

// The exit codes keyfold-cli is expected to end with; only these four are compared here.
enum Exit { Ok = 0, UserError = 1, StoreError = 2, Busy = 3 };

// Creates an account row from accountId and the hash of the password.
void addAccount(const QString& user, const QString& password) {
    store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                         {store::accountId(user), store::passwordHash(password)});
}

// Builds a credential; the address and description default to empty.
Credential entry(const QString& user, const QString& password, const QString& url = {},
                 const QString& description = {}) {
    return {QString(), user, password, url, description, QStringLiteral("0")};
}

// Parses standard output. Output that is not a JSON array (or, below, an object) gives an empty
// one, which the size and field checks then catch.
QJsonArray jsonArray(const CliResult& result) { return QJsonDocument::fromJson(result.out).array(); }
QJsonObject jsonObject(const CliResult& result) { return QJsonDocument::fromJson(result.out).object(); }

// True only if the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The id of a process that has ended, for a lock file whose owner is gone.
qint64 deadProcessId() {
    // Starts true, notes its id while it runs, then waits for it to end. Returns 0 if it never
    // started.
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted()) return 0;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

}  // namespace

class CliTest : public QObject {
    Q_OBJECT

    std::unique_ptr<store::test::TempDatabase> db_;

    // The arguments every signed-in run begins with: the database, the user alice, and the
    // password on standard input.
    QStringList signedIn(const QStringList& arguments) const {
        return QStringList{QStringLiteral("--database"), db_->path(), QStringLiteral("-u"), alice,
                           QStringLiteral("--password-stdin")} +
               arguments;
    }
    CliResult cli(const QStringList& arguments, const QByteArray& input = alicePassword) const {
        return cli::test::runCli(signedIn(arguments), input);
    }
    // A path inside the database's folder.
    QString file(const QString& name) const { return db_->folder() + name; }
    // A snapshot of all rows, compared before and after a write that must change nothing.
    QStringList rows() const { return store::test::databaseRows(db_->path()); }

private slots:
    // alice's tree: Mail at the top holds the folders Work and Home and two key files both named
    // Twin. Work and Home each hold a key file named Google. Bank, Empty and a key file named a/b
    // sit at the top. Credential ids 0 to 4 go in insertion order: alice@work #0, the two bobs #1
    // and #2, alice@home #3, and acct|7 #4. Cases below pick them by these numbers.
    void init() {
        db_ = store::test::startStoreTest();
        QVERIFY(db_->isValid());
        store::ensureDatabase();
        addAccount(alice, QStringLiteral("pw"));
        addAccount(mallory, QStringLiteral("other"));
        store::test::asAccount(alice, QStringLiteral("pw"), [] {
            store::insertFolder(alice, "0", "-1", "0", "Mail", "3");
            store::insertFolder(alice, "1", "0", "1", "Work", "1");
            store::insertFolder(alice, "2", "0", "1", "Home", "2");
            store::insertKey(alice, "0", "1", "Google");
            store::insertKey(alice, "1", "2", "Google");
            store::insertKey(alice, "2", "-1", "Bank");
            store::insertKey(alice, "3", "0", "Twin");
            store::insertKey(alice, "4", "0", "Twin");
            store::insertKey(alice, "5", "-1", "Empty");
            store::insertKey(alice, "6", "-1", "a/b");
            // The two bobs share a user name, so naming either one by it is ambiguous.
            // alice@work's description holds CR LF.
            store::insertEntries(alice, "0",
                                 {entry("alice@work", "s3cret", "https://mail.google.com", "first line\r\nsecond line"),
                                  entry("bob", "pw-bob-1"), entry("bob", "pw-bob-2", {}, "Needle in the text")});
            // The listing and show expect alice@work to come out as the favourite and the first
            // bob not.
            store::setEntryFavourite(alice, "0", "1");
            store::insertEntries(alice, "1", {entry("alice@home", "home-pw", "https://google.com")});
            // A '|' in the user name and text outside ASCII in the description.
            store::insertEntries(alice, "2", {entry("acct|7", "pin", "https://bank.example", "ünïcödé €")});
        });
        // Another account's rows under the same names must never show.
        store::test::asAccount(mallory, QStringLiteral("other"), [] {
            // mallory's Google key file and credential must stay out of every listing and search
            // alice makes.
            store::insertKey(mallory, "0", "-1", "Google");
            store::insertEntries(mallory, "0", {entry("secret-of-mallory", "x", "https://google.com")});
        });
    }
    void cleanup() { db_.reset(); }

    void listsTheTreeAndKeyFiles() {
        const CliResult tree = cli({"ls"});
        QCOMPARE(tree.exitCode, int(Ok));
        // Each folder ends in / and is followed by what it holds. The slash inside a/b is written
        // \/ so it is not read as a separator.
        QCOMPARE(tree.lines(), (QStringList{"Mail/", "Mail/Work/", "Mail/Work/Google", "Mail/Home/",
                                            "Mail/Home/Google", "Mail/Twin", "Mail/Twin", "Bank", "Empty", "a\\/b"}));
        QVERIFY(tree.err.isEmpty());

        QCOMPARE(cli({"ls", "Mail/Work"}).lines(), QStringList{"Mail/Work/Google"});
        // The escaped name is accepted as an argument too.
        QCOMPARE(cli({"ls", "a\\/b"}).exitCode, int(Ok));

        const CliResult keyFile = cli({"ls", "Mail/Work/Google"});
        QCOMPARE(keyFile.exitCode, int(Ok));
        // A key file lists the user name and the address, separated by a tab; an empty address
        // still leaves the tab.
        QCOMPARE(keyFile.lines(), (QStringList{"alice@work\thttps://mail.google.com", "bob\t", "bob\t"}));

        const QJsonArray nodes = jsonArray(cli({"ls", "--json"}));
        // Ten nodes, one for each line of the plain listing.
        QCOMPARE(nodes.size(), 10);
        // A node holds exactly these four keys.
        QCOMPARE(nodes.at(0).toObject(), (QJsonObject{{"path", "Mail/"}, {"name", "Mail"}, {"kind", "folder"},
                                                      {"id", 0}}));
        // JSON gives the name unescaped.
        QCOMPARE(nodes.at(9).toObject().value("name").toString(), QStringLiteral("a/b"));
        QCOMPARE(nodes.at(9).toObject().value("kind").toString(), QStringLiteral("keyfile"));

        const QJsonArray credentials = jsonArray(cli({"ls", "Mail/Work/Google", "--json"}));
        QCOMPARE(credentials.size(), 3);
        const QJsonObject first = credentials.at(0).toObject();
        QCOMPARE(first.value("username").toString(), QStringLiteral("alice@work"));
        // JSON keeps the CR LF as stored.
        QCOMPARE(first.value("description").toString(), QStringLiteral("first line\r\nsecond line"));
        QCOMPARE(first.value("favourite").toBool(), true);
        QCOMPARE(credentials.at(1).toObject().value("favourite").toBool(), false);
        // Listing never shows a password.
        for (const CliResult& listing : {keyFile, cli({"ls", "Mail/Work/Google", "--json"})}) {
            QVERIFY(!listing.out.contains("s3cret"));
            QVERIFY(!listing.out.contains("pw-bob"));
        }
    }

    void showsOneCredential() {
        const CliResult plain = cli({"show", "Mail/Work/Google/alice@work"});
        QCOMPARE(plain.exitCode, int(Ok));
        // The description's second line is indented by two spaces, so it cannot be taken for a
        // field of its own. No password line appears without --password.
        QCOMPARE(plain.lines(), (QStringList{"path: Mail/Work/Google/alice@work", "username: alice@work",
                                             "url: https://mail.google.com", "description: first line",
                                             "  second line", "favourite: yes", "id: 0"}));

        QVERIFY(cli({"show", "Mail/Work/Google/alice@work", "--password"}).lines().contains("password: s3cret"));

        const QJsonObject json = jsonObject(cli({"show", "Mail/Work/Google/alice@work", "--password", "--json"}));
        QCOMPARE(json.value("password").toString(), QStringLiteral("s3cret"));
        QCOMPARE(json.value("path").toString(), QStringLiteral("Mail/Work/Google/alice@work"));
        // Without --password the JSON has no password key at all, not even an empty one.
        QVERIFY(!jsonObject(cli({"show", "Mail/Work/Google/alice@work", "--json"})).contains("password"));

        // A '|' in a user name and text outside ASCII come back as stored.
        const QJsonObject bank = jsonObject(cli({"show", "Bank/acct|7", "--password", "--json"}));
        QCOMPARE(bank.value("password").toString(), QStringLiteral("pin"));
        QCOMPARE(bank.value("description").toString(), QStringLiteral("ünïcödé €"));
    }

    void sameUserNameTwiceIsPickedById() {
        const CliResult ambiguous = cli({"show", "Mail/Work/Google/bob", "--password"});
        QCOMPARE(ambiguous.exitCode, int(UserError));
        QVERIFY(ambiguous.out.isEmpty());
        // The error lists the ids that share the name, so the user can pick one of them.
        QVERIFY2(ambiguous.message().contains("is ambiguous: 2 credentials") &&
                     ambiguous.message().contains("(#1, #2)"),
                 ambiguous.err);
        // #N picks a credential by its id within the key file.
        QVERIFY(cli({"show", "Mail/Work/Google/#2", "--password"}).lines().contains("password: pw-bob-2"));
        // A user name the key file does not hold is the user's error.
        QCOMPARE(cli({"show", "Mail/Work/Google/carol"}).exitCode, int(UserError));
    }

    void pathErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("two key files of one name")
            << QStringList{"ls", "Mail/Twin"} << "'Mail/Twin' is ambiguous: 2 entries of the tree have that path";
        QTest::newRow("missing folder")
            << QStringList{"ls", "Mail/Wrk/Google"} << "'Mail/Wrk/Google' is not in the tree: 'Mail/' holds no 'Wrk'.";
        QTest::newRow("missing key file")
            << QStringList{"export", "Nope", "x.kfd"} << "'Nope' is not in the tree";
        QTest::newRow("credential in a folder")
            << QStringList{"show", "Mail/Work/x"} << "'Mail/Work' is a folder, not a key file.";
        QTest::newRow("folder where a key file is needed")
            << QStringList{"export", "Mail/Work", "x.kfd"} << "'Mail/Work' is a folder, not a key file.";
        QTest::newRow("another account's key file")
            << QStringList{"ls", "Google"} << "the top of the tree holds no 'Google'";
    }
    void pathErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliResult result = cli(arguments);
        QCOMPARE(result.exitCode, int(UserError));
        // Errors go to standard error only.
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.message().contains(message), result.err);
    }

    void searchesTheAccountOnly() {
        // The address matches in any letter case; the key-file name is not
        // searched, as in the window: the two "bob" rows of Google stay out.
        QCOMPARE(cli({"search", "gOOGLE"}).lines(),
                 (QStringList{"Mail/Work/Google/alice@work\thttps://mail.google.com",
                              "Mail/Home/Google/alice@home\thttps://google.com"}));
        // Descriptions are searched in any letter case: needle matches only the second bob.
        QCOMPARE(cli({"search", "needle"}).lines(), QStringList{"Mail/Work/Google/bob\t"});
        QCOMPARE(cli({"search", "BANK.EXAMPLE"}).lines(), QStringList{"Bank/acct|7\thttps://bank.example"});
        // Case folding reaches letters outside ASCII: ÜNÏ finds ünïcödé in the description.
        QCOMPARE(cli({"search", "ÜNÏ"}).lines(), QStringList{"Bank/acct|7\thttps://bank.example"});

        // Another account's user name finds nothing, and finding nothing is not an error.
        const CliResult nothing = cli({"search", "secret-of-mallory"});
        QCOMPARE(nothing.exitCode, int(Ok));
        QVERIFY(nothing.out.isEmpty());
        QVERIFY(!cli({"search", "s3cret"}).out.contains("s3cret"));  // passwords are not searched

        const QJsonArray hits = jsonArray(cli({"search", "needle", "--json"}));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.at(0).toObject().value("path").toString(), QStringLiteral("Mail/Work/Google/bob"));
        // The hit carries the id that picks it, as #2 does in show.
        QCOMPARE(hits.at(0).toObject().value("id"), QJsonValue(2));
        QVERIFY(!hits.at(0).toObject().contains("password"));
    }

    void signInAsTheWindowDoes_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("right") << "alice" << QByteArray("pw\n") << int(Ok);
        QTest::newRow("no line break") << "alice" << QByteArray("pw") << int(Ok);
        // The user name and the password are trimmed of blanks, with tab, CR and LF counted among
        // them.
        QTest::newRow("blanks and CR LF trimmed") << " alice\t" << QByteArray(" pw \t\r\n") << int(Ok);
        // Only the first line of standard input is read as the account password.
        QTest::newRow("only the first line") << "alice" << QByteArray("pw\nnext\n") << int(Ok);
        QTest::newRow("wrong password") << "alice" << QByteArray("PW\n") << int(UserError);
        QTest::newRow("another account's password") << "alice" << QByteArray("other\n") << int(UserError);
        QTest::newRow("unknown user") << "carol" << QByteArray("pw\n") << int(UserError);
        // An empty first line is taken as the password, so the line after it is never tried.
        QTest::newRow("password on the second line") << "alice" << QByteArray("\npw\n") << int(UserError);
        QTest::newRow("no input") << "alice" << QByteArray() << int(UserError);
    }
    void signInAsTheWindowDoes() {
        QFETCH(QString, user);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        // Uses --user, the long form of -u.
        const CliResult result = cli::test::runCli(
            {"--database", db_->path(), "--user", user, "--password-stdin", "ls", "Bank"}, input);
        QCOMPARE(result.exitCode, exitCode);
        if (exitCode == Ok) {
            // Inside a key file the lines hold no path, only the user name and the address.
            QCOMPARE(result.lines(), QStringList{"acct|7\thttps://bank.example"});
        } else {
            QVERIFY(result.out.isEmpty());
            QVERIFY(!result.message().isEmpty());
        }
        // The exact text is checked for the wrong-password row only.
        if (input == "PW\n") QCOMPARE(result.message(), QStringLiteral("Username doesn't exist or password is wrong !"));
    }

    // On a terminal the password is asked for and not echoed: the screen
    // shows the prompt, the line break and the result, never what was typed.
    void asksOnTheTerminalWithoutEcho() {
        // Each pair is the prompt to wait for and the answer to type at it.
        const cli::test::TerminalRun listed = cli::test::runOnTerminal(
            {"--database", db_->path(), "-u", alice, "ls", "Bank"}, {{"Password for alice: ", "pw\n"}});
        QCOMPARE(listed.exitCode, int(Ok));
        // The screen holds exactly the prompt, the line break (which the terminal shows as CR LF)
        // and the listing; the typed pw never appears.
        QCOMPARE(listed.screen, QByteArray("Password for alice: \r\nacct|7\thttps://bank.example\r\n"));

        const cli::test::TerminalRun added = cli::test::runOnTerminal(
            {"--database", db_->path(), "-u", alice, "add", "Bank", "--username", "zed"},
            {{"Password for alice: ", "pw\n"}, {"Password for zed: ", "typed-secret\n"},
             {"The same password again: ", "typed-secret\n"}});
        QCOMPARE(added.exitCode, int(Ok));
        // Neither the new password nor the account password followed by its CR was echoed.
        QVERIFY2(!added.screen.contains("typed-secret") && !added.screen.contains("pw\r"), added.screen);
        QVERIFY(cli({"show", "Bank/zed", "--password"}).lines().contains("password: typed-secret"));

        const QStringList before = rows();
        const cli::test::TerminalRun differing = cli::test::runOnTerminal(
            {"--database", db_->path(), "-u", alice, "add", "Bank", "--username", "yan"},
            {{"Password for alice: ", "pw\n"}, {"Password for yan: ", "one\n"}, {"The same password again: ", "two\n"}});
        QCOMPARE(differing.exitCode, int(UserError));
        // The error reaches the screen, and the rows match the snapshot taken before.
        QVERIFY2(differing.screen.contains("The two passwords differ; nothing was added."), differing.screen);
        QCOMPARE(rows(), before);
    }

    // A writing command asking for the password does not hold the lock
    // meanwhile, and is refused if the window program took it in between.
    void lockIsNotHeldWhileThePasswordIsTyped() {
        const QStringList add{"--database", db_->path(), "-u", alice, "add", "Bank", "--username", "kim",
                              "--generate", "8"};
        bool freeWhileAsking = false;
        // The callback runs at the prompt. The only prompt is alice's, because --generate asks for
        // no new password.
        const cli::test::TerminalRun added = cli::test::runOnTerminal(add, {{"Password for alice: ", "pw\n"}}, [&](int) {
            store::DatabaseLock probe(db_->path());
            // Taking the lock succeeds only if the waiting command does not hold it; the probe
            // goes out of scope when the callback returns.
            freeWhileAsking = probe.tryLock();
        });
        QVERIFY(freeWhileAsking);
        QCOMPARE(added.exitCode, int(Ok));

        const QStringList before = rows();
        store::DatabaseLock window(db_->path());
        const cli::test::TerminalRun refused = cli::test::runOnTerminal(
            add, {{"Password for alice: ", "pw\n"}}, [&](int) { QVERIFY(window.tryLock()); });
        // The lock is still held, so the refused command did not take it over.
        QVERIFY(window.isLocked());
        QCOMPARE(refused.exitCode, int(Busy));
        QVERIFY2(refused.screen.contains("Keyfold is running with the database"), refused.screen);
        QCOMPARE(rows(), before);
    }

    // Without --password-stdin the password comes from a terminal only.
    void noTerminalNoPassword() {
        // Standard input here is a pipe, not a terminal, so the password on it is not read.
        const CliResult result =
            cli::test::runCli({"--database", db_->path(), "-u", alice, "ls"}, alicePassword);
        QCOMPARE(result.exitCode, int(UserError));
        QVERIFY2(result.message().contains("No terminal"), result.err);
        QVERIFY(result.out.isEmpty());
    }

    void argumentErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString db = QStringLiteral("--database");
        // Options may come before the command, as -u does in these rows.
        QTest::newRow("unknown command") << QStringList{"-u", "alice", "frob"} << int(UserError) << "Unknown command 'frob'";
        QTest::newRow("no command") << QStringList{"-u", "alice"} << int(UserError) << "No command given";
        QTest::newRow("no user") << QStringList{"ls"} << int(UserError) << "--user NAME";
        QTest::newRow("unknown option, quoted as typed")
            << QStringList{"-u", "alice", "ls", "--usr"} << int(UserError) << "Unknown option '--usr'.";
        // The option is quoted without its =value.
        QTest::newRow("unknown option with a value") << QStringList{"-u", "alice", "ls", "--frob=1"} << int(UserError)
                                                     << "Unknown option '--frob'.";
        QTest::newRow("unknown short option") << QStringList{"-u", "alice", "ls", "-q"} << int(UserError)
                                              << "Unknown option '-q'.";
        QTest::newRow("help for an unknown command") << QStringList{"help", "frob"} << int(UserError)
                                                     << "Unknown command 'frob'";
        QTest::newRow("edit that changes nothing")
            << QStringList{"-u", "alice", "edit", "Bank/acct|7"} << int(UserError) << "'edit' changes nothing";
        // add and edit take a new password from one source only.
        QTest::newRow("edit with two new passwords")
            << QStringList{"-u", "alice", "edit", "Bank/acct|7", "--password-stdin-new", "--generate", "8"}
            << int(UserError) << "either --password-stdin-new or --generate N";
        QTest::newRow("edit to a blank user name")
            << QStringList{"-u", "alice", "edit", "Bank/acct|7", "--username", " "} << int(UserError)
            << "must not be blank";
        // The length must lie between 4 and 255; the rejected value is quoted.
        QTest::newRow("generate too long") << QStringList{"generate", "256"} << int(UserError) << "from 4 to 255, not '256'";
        QTest::newRow("generate from an unknown class")
            << QStringList{"generate", "--classes", "digits,emoji"} << int(UserError) << "not 'emoji'";
        // generate uses no account, so -u is refused for it.
        QTest::newRow("generate signs in to nothing")
            << QStringList{"-u", "alice", "generate"} << int(UserError) << "--user does not apply to 'generate'";
        // --password belongs to show; other commands refuse it.
        QTest::newRow("option of another command")
            << QStringList{"-u", "alice", "ls", "--password"} << int(UserError) << "--password does not apply to 'ls'";
        QTest::newRow("too many operands")
            << QStringList{"-u", "alice", "show", "a", "b"} << int(UserError) << "Wrong number of arguments for 'show'";
        QTest::newRow("add without user name")
            << QStringList{"-u", "alice", "add", "Bank"} << int(UserError) << "--username U";
        QTest::newRow("generated length too short")
            << QStringList{"-u", "alice", "add", "Bank", "--username", "x", "--generate", "3"} << int(UserError)
            << "from 4 to 255";
        // --database may come after -u. A path with no database behind it is the user's error.
        QTest::newRow("no database")
            << QStringList{"-u", "alice", db, "/nonexistent/kfd.db", "ls"} << int(UserError)
            << "There is no Keyfold database at '/nonexistent/kfd.db'";
    }
    void argumentErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The password line is given, though most rows fail before any sign-in.
        const CliResult result = cli::test::runCli(arguments, alicePassword);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.message().contains(message), result.err);
        QVERIFY(result.out.isEmpty());
    }

    void helpAndVersion() {
        const CliResult help = cli::test::runCli({"--help"});
        QCOMPARE(help.exitCode, int(Ok));
        QVERIFY(help.out.startsWith("Usage: keyfold-cli"));
        for (const char* command : {"ls [PATH]", "show PATH/USERNAME", "search TEXT", "export PATH FILE.kfd",
                                    "import PATH FILE.kfd", "add PATH --username U", "rm PATH/USERNAME",
                                    "edit PATH/USERNAME [--username U]", "generate [N]", "help [COMMAND]"})
            QVERIFY2(help.out.contains(command), command);
        // help with no command prints the same text as --help.
        QCOMPARE(cli::test::runCli({"help"}).out, help.out);
        QCOMPARE(cli::test::runCli({"--version"}).lines(), QStringList{"keyfold-cli 1.0"});
    }

    // Without signing in and without a database: the usage of that command.
    void helpForOneCommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        QTest::newRow("help rm") << QStringList{"help", "rm"} << "rm PATH/USERNAME";
        QTest::newRow("rm --help") << QStringList{"rm", "--help"} << "rm PATH/USERNAME";
        // -h after the command gives that command's usage, even beside other options and with a
        // user that does not exist.
        QTest::newRow("edit -h, other options beside") << QStringList{"-u", "x", "edit", "-h", "--url", "u"}
                                                        << "edit PATH/USERNAME [--username U]";
        QTest::newRow("help generate") << QStringList{"help", "generate"}
                                       << "keyfold-cli generate [N] [--no-lookalikes] [--classes LIST]";
        QTest::newRow("ls --help") << QStringList{"ls", "--help"} << "ls [PATH]";
    }
    void helpForOneCommand() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        const CliResult help = cli::test::runCli(arguments);
        QCOMPARE(help.exitCode, int(Ok));
        // The usage is the first line; value(0) gives an empty string rather than failing when
        // there is no output.
        QVERIFY2(help.lines().value(0).startsWith("Usage: keyfold-cli "), help.out);
        QVERIFY2(help.lines().value(0).contains(usage), help.out);
        // The full list of commands is left out.
        QVERIFY2(!help.out.contains("Commands:"), help.out);
        QVERIFY(help.err.isEmpty());
    }

    // Each prints one password from the window's alphabet, with a line break.
    void generatesAPassword_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("pattern");
        // All classes together: digits, letters and the symbols, with - escaped inside the
        // brackets.
        const QString all = QStringLiteral("[0-9a-zA-Z@#%!\u00A7:;.,/*\\-_\"&]");
        QTest::newRow("defaults: 20 of every class") << QStringList{"generate"} << all + "{20}";
        QTest::newRow("length and digits") << QStringList{"generate", "8", "--classes", "digits"} << "[0-9]{8}";
        QTest::newRow("letters without look-alikes")
            << QStringList{"generate", "255", "--classes", "lower,upper", "--no-lookalikes"} << "[a-kmnp-zA-HJ-NP-Z]{255}";
    }
    void generatesAPassword() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, pattern);
        const CliResult first = cli::test::runCli(arguments);
        const CliResult second = cli::test::runCli(arguments);
        QCOMPARE(first.exitCode, int(Ok));
        QCOMPARE(first.lines().size(), 1);
        // Anchored at both ends, so the line must be the password and nothing else.
        const QRegularExpression whole(QStringLiteral("^%1$").arg(pattern));
        QVERIFY2(whole.match(first.lines().front()).hasMatch(), first.out);
        QVERIFY2(whole.match(second.lines().value(0)).hasMatch(), second.out);
        // Two runs are expected to give different passwords.
        QVERIFY(first.out != second.out);
    }

    void removesOneCredential() {
        const QStringList before = rows();
        const CliResult removed = cli({"rm", "Mail/Work/Google/alice@work"});
        QCOMPARE(removed.exitCode, int(Ok));
        // The message goes to standard error and names the user, the key file and the id.
        QCOMPARE(removed.message(), QStringLiteral("Removed 'alice@work' from 'Mail/Work/Google' (#0)."));
        // The two bobs remain.
        QCOMPARE(cli({"ls", "Mail/Work/Google"}).lines(), (QStringList{"bob\t", "bob\t"}));
        QCOMPARE(rows().size(), before.size() - 1);
        QCOMPARE(cli({"rm", "Mail/Work/Google/#2"}).exitCode, int(Ok));
        // With #2 removed only one bob is left, so the name is no longer ambiguous.
        QCOMPARE(cli({"show", "Mail/Work/Google/bob", "--json"}).exitCode, int(Ok));
    }

    // Only the fields given change; the rest stay as stored.
    void editsTheFieldsGiven_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QJsonObject>("expected");
        // The credential acct|7 (#4) as init() stores it.
        const QJsonObject stored{{"username", "acct|7"}, {"password", "pin"}, {"url", "https://bank.example"},
                                 {"description", "ünïcödé €"}};
        // Copies the stored fields with one of them replaced, giving the expected result of
        // changing only that field.
        const auto with = [stored](const char* key, const QString& value) {
            QJsonObject changed = stored;
            changed.insert(QString::fromLatin1(key), value);
            return changed;
        };
        QTest::newRow("address") << QStringList{"--url", "https://new.example"} << alicePassword
                                 << with("url", "https://new.example");
        QTest::newRow("description, lines as the window stores them")
            << QStringList{"--description", "a\nb"} << alicePassword << with("description", "a\r\nb");
        QTest::newRow("user name") << QStringList{"--username", "carol"} << alicePassword << with("username", "carol");
        QTest::newRow("password from the next line, kept as typed")
            << QStringList{"--password-stdin-new"} << QByteArray("pw\n new pass \n") << with("password", " new pass ");
    }
    void editsTheFieldsGiven() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QFETCH(QJsonObject, expected);
        const CliResult edited = cli(QStringList{"edit", "Bank/acct|7"} + options, input);
        QCOMPARE(edited.exitCode, int(Ok));
        // The message names the user name after the change, so the username row expects carol.
        QCOMPARE(edited.message(),
                 QStringLiteral("Changed '%1' in 'Bank' (#4).").arg(expected.value("username").toString()));
        const QJsonObject shown = jsonObject(cli({"show", "Bank/#4", "--password", "--json"}));
        // Every field is compared, the unchanged ones included.
        for (const QString& key : expected.keys()) QCOMPARE(shown.value(key), expected.value(key));
        // The id stays 4 whichever field changed.
        QCOMPARE(shown.value("id"), QJsonValue(4));
    }

    void editGeneratesANewPassword() {
        QCOMPARE(cli({"edit", "Bank/acct|7", "--generate", "30"}).exitCode, int(Ok));
        const QString password = jsonObject(cli({"show", "Bank/acct|7", "--password", "--json"})).value("password").toString();
        // The generated password has the length asked for.
        QCOMPARE(password.size(), 30);
    }

    // A file that is not a database is a store failure, not the user's.
    void damagedDatabaseIsAStoreError() {
        const QString bogus = file(QStringLiteral("bogus.db"));
        // 4096 bytes of x, which is not a database file.
        QVERIFY(writeBytes(bogus, QByteArray(4096, 'x')));
        const CliResult result =
            cli::test::runCli({"--database", bogus, "-u", alice, "--password-stdin", "ls"}, alicePassword);
        QCOMPARE(result.exitCode, int(StoreError));
        QVERIFY2(result.message().startsWith("Database error:"), result.err);
        // The file is left exactly as it was; nothing was written to it.
        QCOMPARE(contents(bogus), QByteArray(4096, 'x'));
    }

    void databaseByFolder() {
        // --database may name the folder, and the database inside it is used.
        const CliResult result = cli::test::runCli(
            {"--database", db_->folder(), "-u", alice, "--password-stdin", "ls", "Bank"}, alicePassword);
        QCOMPARE(result.exitCode, int(Ok));
        QCOMPARE(result.lines(), QStringList{"acct|7\thttps://bank.example"});
    }

    void exportThenImportIntoAnotherKeyFile() {
        const QString exported = file(QStringLiteral("google.kfd"));
        const CliResult out = cli({"export", "Mail/Work/Google", exported});
        QCOMPARE(out.exitCode, int(Ok));
        // A successful export prints nothing.
        QVERIFY(out.out.isEmpty());
        // The file starts with this header line, ended by CR LF.
        QVERIFY(contents(exported).startsWith("----- BEGIN KORVANE KEYFOLD FILE -----\r\n"));

        for (int round = 1; round <= 2; ++round) {
            QCOMPARE(cli({"import", "Empty", exported}).exitCode, int(Ok));
            const QJsonArray imported = jsonArray(cli({"ls", "Empty", "--json"}));
            // Each round adds three more: 3 after the first and 6 after the second.
            QCOMPARE(imported.size(), 3 * round);
            const QJsonArray original = jsonArray(cli({"ls", "Mail/Work/Google", "--json"}));
            for (int i = 0; i < 3; ++i) {
                QJsonObject copy = imported.at(3 * (round - 1) + i).toObject();
                QJsonObject source = original.at(i).toObject();
                // Fresh ids, the smallest free ones, and never favourites.
                QCOMPARE(copy.value("id"), QJsonValue(5 + 3 * (round - 1) + i));
                QCOMPARE(copy.value("favourite").toBool(), false);
                // The order is kept, so copy i matches original i field by field.
                for (const char* field : {"username", "url", "description"}) QCOMPARE(copy.value(field), source.value(field));
            }
        }
        // #7 is the third credential of round 1, copied from the second bob, and its password came
        // along with it.
        QCOMPARE(jsonObject(cli({"show", "Empty/#7", "--password", "--json"})).value("password").toString(),
                 QStringLiteral("pw-bob-2"));
    }

    void importRefusesBadFilesAndStoresNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "missing.kfd" << QByteArray() << "There is no file";
        QTest::newRow("not an exchange file") << "text.kfd" << QByteArray("hello\r\n") << "is not a valid Korvane Password File";
        QTest::newRow("body changed")
            << "changed.kfd" << QByteArray() << "is not a valid Korvane Password File";
    }
    void importRefusesBadFilesAndStoresNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = file(name);
        if (name == QLatin1String("changed.kfd")) {
            QCOMPARE(cli({"export", "Mail/Work/Google", path}).exitCode, int(Ok));
            QByteArray changed = contents(path);
            // The offset is counted from the CR that indexOf finds.
            const qsizetype firstByte = changed.indexOf("\r\n%") + 4;  // the first record's first byte
            // Swaps '1' for '2' and any other byte for '1', so that byte always changes.
            changed[firstByte] = changed[firstByte] == '1' ? '2' : '1';
            QVERIFY(writeBytes(path, changed));
        } else if (!bytes.isEmpty()) {
            QVERIFY(writeBytes(path, bytes));
        }
        const QStringList before = rows();
        const CliResult result = cli({"import", "Empty", path});
        QCOMPARE(result.exitCode, int(UserError));
        QVERIFY2(result.message().contains(message), result.err);
        // No row changed for any bad file.
        QCOMPARE(rows(), before);
    }

    void exportToAFolderThatIsNotThere() {
        const CliResult result = cli({"export", "Bank", file(QStringLiteral("no/such/folder/x.kfd"))});
        QCOMPARE(result.exitCode, int(UserError));
        // A folder that does not exist is the user's error.
        QVERIFY2(result.message().contains("Cannot write the file"), result.err);
    }

    void addsACredential() {
        const CliResult added = cli({"add", "Bank", "--username", "carol", "--url", "https://c.example",
                                     "--description", "two\nlines"},
                                    "pw\n  typed pass \n");
        QCOMPARE(added.exitCode, int(Ok));
        // The new credential takes id 5, the next after 0 to 4.
        QVERIFY2(added.message().contains("Added 'carol' to 'Bank' (#5)"), added.err);
        const QJsonObject stored = jsonObject(cli({"show", "Bank/carol", "--password", "--json"}));
        QCOMPARE(stored.value("password").toString(), QStringLiteral("  typed pass "));  // kept as typed
        QCOMPARE(stored.value("url").toString(), QStringLiteral("https://c.example"));
        // The line feed given is stored as CR LF.
        QCOMPARE(stored.value("description").toString(), QStringLiteral("two\r\nlines"));
        // A new credential is never a favourite.
        QCOMPARE(stored.value("favourite").toBool(), false);
        QCOMPARE(stored.value("id"), QJsonValue(5));
    }

    void addsAGeneratedPassword() {
        // The full alphabet generate may use; every character of both passwords must be in it.
        const QString alphabet =
            QStringLiteral("0123456789azertyuiopqsdfghjklmwxcvbnAZERTYUIOPQSDFGHJKLMWXCVBN@#%!\u00A7:;.,/*-_\"&");
        QCOMPARE(cli({"add", "Bank", "--username", "dave", "--generate", "40"}).exitCode, int(Ok));
        QCOMPARE(cli({"add", "Bank", "--username", "erin", "--generate", "40"}).exitCode, int(Ok));
        const QString first = jsonObject(cli({"show", "Bank/dave", "--password", "--json"})).value("password").toString();
        const QString second = jsonObject(cli({"show", "Bank/erin", "--password", "--json"})).value("password").toString();
        QCOMPARE(first.size(), 40);
        QCOMPARE(second.size(), 40);
        // Two generated passwords are expected to differ.
        QVERIFY(first != second);
        for (const QChar c : first + second) QVERIFY2(alphabet.contains(c), qPrintable(QString(c)));
    }

    void writesRefuseAndStoreNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        // After alice's password, the new one is only a space and a tab, which counts as blank.
        QTest::newRow("blank password") << QStringList{"add", "Bank", "--username", "x"} << QByteArray("pw\n \t\n")
                                        << "The password must not be blank.";
        // Standard input ends after the account password.
        QTest::newRow("no password line") << QStringList{"add", "Bank", "--username", "x"} << QByteArray("pw\n")
                                          << "No password for the new credential";
        // A user name of blanks is treated as none given.
        QTest::newRow("blank user name") << QStringList{"add", "Bank", "--username", "  "} << QByteArray("pw\nz\n")
                                         << "--username U";
        QTest::newRow("a folder") << QStringList{"add", "Mail/Work", "--username", "x", "--generate", "8"}
                                  << alicePassword << "is a folder, not a key file";
        // A wrong account password stops the add before anything is written.
        QTest::newRow("wrong password") << QStringList{"add", "Bank", "--username", "x", "--generate", "8"}
                                        << QByteArray("nope\n") << "password is wrong";
        QTest::newRow("rm of an ambiguous user name") << QStringList{"rm", "Mail/Work/Google/bob"} << alicePassword
                                                      << "is ambiguous";
        // The message quotes the missing user name.
        QTest::newRow("rm of nobody") << QStringList{"rm", "Bank/nobody"} << alicePassword
                                      << "holds no credential with the user name 'nobody'";
        QTest::newRow("edit to a blank password")
            << QStringList{"edit", "Bank/acct|7", "--password-stdin-new"} << QByteArray("pw\n  \n")
            << "The password must not be blank.";
        QTest::newRow("edit without the new password line")
            << QStringList{"edit", "Bank/acct|7", "--password-stdin-new"} << alicePassword << "holds no line";
    }
    void writesRefuseAndStoreNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        // Each refusal is checked against this snapshot.
        const QStringList before = rows();
        const CliResult result = cli(arguments, input);
        QCOMPARE(result.exitCode, int(UserError));
        QVERIFY2(result.message().contains(message), result.err);
        QCOMPARE(rows(), before);
    }

    // While another program holds the write lock (the window program holds
    // it for its whole life) the tool reads but never writes.
    void writesRefusedWhileTheLockIsHeld() {
        const QString exported = file(QStringLiteral("bank.kfd"));
        // Exported before the lock is taken; it is the source of the import below.
        QCOMPARE(cli({"export", "Bank", exported}).exitCode, int(Ok));

        store::DatabaseLock windowLock(db_->path());
        QVERIFY(windowLock.tryLock());
        // The lock file sits beside the database, named with .lock added.
        QVERIFY(QFile::exists(db_->path() + QStringLiteral(".lock")));
        const QStringList before = rows();
        // One of each writing command: import, add, rm and edit.
        for (const QStringList& write : {QStringList{"import", "Empty", exported},
                                         QStringList{"add", "Bank", "--username", "eve", "--generate", "8"},
                                         QStringList{"rm", "Bank/acct|7"},
                                         QStringList{"edit", "Bank/acct|7", "--url", "x"}}) {
            const CliResult refused = cli(write);
            QCOMPARE(refused.exitCode, int(Busy));
            // The message also says that reading still works.
            QVERIFY2(refused.message().contains("Keyfold is running with the database") &&
                         refused.message().contains("Reading commands work meanwhile."),
                     refused.err);
        }
        QCOMPARE(rows(), before);
        // Reading goes on, export included.
        QCOMPARE(cli({"ls", "Bank"}).exitCode, int(Ok));
        QCOMPARE(cli({"search", "bank"}).lines().size(), 1);
        QCOMPARE(cli({"export", "Bank", file(QStringLiteral("again.kfd"))}).exitCode, int(Ok));

        windowLock.unlock();
        // Once the lock is released, the same import goes through and adds the one Bank
        // credential.
        QCOMPARE(cli({"import", "Empty", exported}).exitCode, int(Ok));
        QCOMPARE(cli({"ls", "Empty"}).lines().size(), 1);
        QVERIFY(!QFile::exists(db_->path() + QStringLiteral(".lock")));  // the tool let go of it
    }

    // A lock whose owner is gone, or that was cut short, does not block.
    void staleLocksAreTakenOver_data() {
        QTest::addColumn<QByteArray>("lockContent");
        // A process that has ended, so the lock names an owner no longer running.
        const qint64 pid = deadProcessId();
        QVERIFY(pid > 0);
        // Three lines: the ended process's id, keyfold, and this machine's host name.
        QTest::newRow("owner gone") << QByteArray::number(pid) + "\nkeyfold\n" +
                                           QSysInfo::machineHostName().toUtf8() + "\n";
        // An empty lock file, as a write cut short could leave.
        QTest::newRow("empty") << QByteArray();
    }
    void staleLocksAreTakenOver() {
        QFETCH(QByteArray, lockContent);
        // Written where the lock file goes, so the add finds it there first.
        QVERIFY(writeBytes(store::DatabaseLock::lockPathFor(db_->path()), lockContent));
        const CliResult result = cli({"add", "Bank", "--username", "after-crash", "--generate", "8"});
        QCOMPARE(result.exitCode, int(Ok));
        // Bank now holds acct|7 and after-crash.
        QCOMPARE(cli({"ls", "Bank"}).lines().size(), 2);
    }

    // Ten thousand credentials in one key file, to check that listing, search, show, export and
    // import still give whole, ordered results. The times are only logged.
    void tenThousandCredentials() {
        constexpr int count = 10000;
        store::test::asAccount(alice, QStringLiteral("pw"), [] {
            // A top-level key file Big with id 7, the next after Empty's 5 and a/b's 6.
            store::insertKey(alice, "7", "-1", "Big");
            std::vector<Credential> entries;
            for (int i = 0; i < count; ++i)
                entries.push_back(entry(QStringLiteral("user-%1").arg(i), QStringLiteral("pw-%1").arg(i),
                                        QStringLiteral("https://site-%1.example").arg(i),
                                        QStringLiteral("entry %1").arg(i)));
            // All 10000 are inserted in one call.
            store::insertEntries(alice, "7", entries);
        });
        QElapsedTimer timer;
        // Times one run and logs it in milliseconds, reusing one timer; the times are never
        // compared.
        auto timed = [&](const char* what, const QStringList& arguments) {
            timer.start();
            CliResult result = cli(arguments);
            qInfo("%s: %lld ms", what, timer.elapsed());
            return result;
        };

        const CliResult listed = timed("ls Big", {"ls", "Big"});
        QCOMPARE(listed.exitCode, int(Ok));
        const QStringList lines = listed.lines();
        // One line per credential, the first and last in insertion order.
        QCOMPARE(lines.size(), count);
        QCOMPARE(lines.first(), QStringLiteral("user-0\thttps://site-0.example"));
        QCOMPARE(lines.last(), QStringLiteral("user-9999\thttps://site-9999.example"));

        // Exactly one hit among ten thousand.
        QCOMPARE(timed("search", {"search", "site-7777."}).lines(),
                 QStringList{"Big/user-7777\thttps://site-7777.example"});
        QVERIFY(timed("show", {"show", "Big/user-4321", "--password"}).lines().contains("password: pw-4321"));

        const QString exported = file(QStringLiteral("big.kfd"));
        QCOMPARE(timed("export", {"export", "Big", exported}).exitCode, int(Ok));
        QCOMPARE(timed("import", {"import", "Empty", exported}).exitCode, int(Ok));
        // The imported copy lists the same lines in the same order.
        QCOMPARE(cli({"ls", "Empty"}).lines(), lines);
        // The last password made the trip through export and import.
        QCOMPARE(jsonObject(cli({"show", "Empty/user-9999", "--password", "--json"})).value("password").toString(),
                 QStringLiteral("pw-9999"));
    }
};

KEYFOLD_TEST_GUILESS_MAIN(CliTest)
#include "CliTest.moc"
