#include "cli/Arguments.h"

#include "cli/CliError.h"
#include "store/Text.h"

#include <QCommandLineParser>
#include <array>

namespace cli {
namespace {

// Password lengths the window's generator offers.
constexpr int minGeneratedLength = 4;
constexpr int maxGeneratedLength = 255;

namespace opt {
const QString user = QStringLiteral("user");
const QString passwordStdin = QStringLiteral("password-stdin");
const QString database = QStringLiteral("database");
const QString json = QStringLiteral("json");
const QString password = QStringLiteral("password");
const QString username = QStringLiteral("username");
const QString url = QStringLiteral("url");
const QString description = QStringLiteral("description");
const QString generate = QStringLiteral("generate");
const QString into = QStringLiteral("into");
const QString keepGroups = QStringLiteral("keep-groups");
const QString format = QStringLiteral("format");
const QString map = QStringLiteral("map");
const QString dryRun = QStringLiteral("dry-run");
const QString keepDuplicates = QStringLiteral("keep-duplicates");
const QString help = QStringLiteral("help");
const QString version = QStringLiteral("version");
}  // namespace opt

struct CommandRule {
    Command command;
    QString name;
    int minOperands;
    int maxOperands;
    QStringList ownOptions;  // beside the sign-in and database options
};

const std::array<CommandRule, 9> commandRules = {{
    {Command::List, QStringLiteral("ls"), 0, 1, {opt::json}},
    {Command::Show, QStringLiteral("show"), 1, 1, {opt::json, opt::password}},
    {Command::Search, QStringLiteral("search"), 1, 1, {opt::json}},
    {Command::Export, QStringLiteral("export"), 2, 2, {}},
    {Command::Import, QStringLiteral("import"), 2, 2, {}},
    {Command::Add, QStringLiteral("add"), 1, 1, {opt::username, opt::url, opt::description, opt::generate}},
    {Command::Report, QStringLiteral("report"), 0, 0, {opt::json}},
    {Command::ImportCsv, QStringLiteral("import-csv"), 1, 1,
     {opt::into, opt::keepGroups, opt::format, opt::map, opt::dryRun, opt::keepDuplicates, opt::json}},
    {Command::ExportCsv, QStringLiteral("export-csv"), 1, 2, {}},
}};

const QStringList commonOptions = {opt::user, opt::passwordStdin, opt::database};

void addOptions(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addOptions({
        {{QStringLiteral("u"), opt::user}, QString(), QStringLiteral("NAME")},
        {opt::passwordStdin, QString()},
        {opt::database, QString(), QStringLiteral("PATH")},
        {opt::json, QString()},
        {opt::password, QString()},
        {opt::username, QString(), QStringLiteral("U")},
        {opt::url, QString(), QStringLiteral("URL")},
        {opt::description, QString(), QStringLiteral("TEXT")},
        {opt::generate, QString(), QStringLiteral("N")},
        {opt::into, QString(), QStringLiteral("PATH")},
        {opt::keepGroups, QString()},
        {opt::format, QString(), QStringLiteral("NAME")},
        {opt::map, QString(), QStringLiteral("FIELD=COLUMN")},
        {opt::dryRun, QString()},
        {opt::keepDuplicates, QString()},
        {{QStringLiteral("h"), opt::help}, QString()},
        {opt::version, QString()},
    });
}

const CommandRule& ruleFor(const QString& name) {
    for (const CommandRule& rule : commandRules)
        if (rule.name == name) return rule;
    throw userError(QStringLiteral("Unknown command '%1'. Run keyfold-cli --help for the commands.").arg(name));
}

// Every option given must be one of the command's own or a common one.
void checkOptions(const QCommandLineParser& parser, const CommandRule& rule) {
    for (const QString& name : parser.optionNames()) {
        const QString longName = name == QLatin1String("u") ? opt::user : name;
        if (!commonOptions.contains(longName) && !rule.ownOptions.contains(longName))
            throw userError(QStringLiteral("The option --%1 does not apply to '%2'.").arg(longName, rule.name));
    }
}

int generatedLength(const QString& text) {
    bool ok = false;
    const int length = text.toInt(&ok);
    if (!ok || length < minGeneratedLength || length > maxGeneratedLength)
        throw userError(QStringLiteral("--generate takes a length from %1 to %2, not '%3'.")
                            .arg(minGeneratedLength)
                            .arg(maxGeneratedLength)
                            .arg(text));
    return length;
}

void readCsvOptions(const QCommandLineParser& parser, Invocation& invocation) {
    if (parser.isSet(opt::into) && parser.isSet(opt::keepGroups))
        throw userError(QStringLiteral("--into and --keep-groups exclude each other: choose where the credentials go."));
    if (parser.isSet(opt::format) && parser.isSet(opt::map))
        throw userError(QStringLiteral("--format and --map exclude each other: a known format has its own columns."));
    if (parser.isSet(opt::into)) invocation.into = parser.value(opt::into);
    if (parser.isSet(opt::format)) invocation.format = parser.value(opt::format);
    invocation.columnMap = parser.values(opt::map);
    invocation.dryRun = parser.isSet(opt::dryRun);
    invocation.keepDuplicates = parser.isSet(opt::keepDuplicates);
}

}  // namespace

Invocation parseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    addOptions(parser);
    // The first item is the program's own name.
    if (!parser.parse(QStringList{QStringLiteral("keyfold-cli")} + arguments))
        throw userError(parser.errorText() + QStringLiteral(" Run keyfold-cli --help for the usage."));

    Invocation invocation;
    if (parser.isSet(opt::help)) return invocation;
    if (parser.isSet(opt::version)) {
        invocation.command = Command::Version;
        return invocation;
    }
    QStringList operands = parser.positionalArguments();
    if (operands.isEmpty()) throw userError(QStringLiteral("No command given. Run keyfold-cli --help for the usage."));

    const CommandRule& rule = ruleFor(operands.takeFirst());
    checkOptions(parser, rule);
    if (operands.size() < rule.minOperands || operands.size() > rule.maxOperands)
        throw userError(QStringLiteral("Wrong number of arguments for '%1'. Run keyfold-cli --help for the usage.")
                            .arg(rule.name));

    invocation.command = rule.command;
    invocation.operands = operands;
    invocation.user = store::trimmed(parser.value(opt::user));
    if (invocation.user.isEmpty()) throw userError(QStringLiteral("Give the account's user name with --user NAME."));
    invocation.passwordFromStdin = parser.isSet(opt::passwordStdin);
    if (parser.isSet(opt::database)) invocation.database = parser.value(opt::database);
    invocation.json = parser.isSet(opt::json);
    invocation.showPassword = parser.isSet(opt::password);
    invocation.entryUser = parser.value(opt::username);
    invocation.url = parser.value(opt::url);
    invocation.description = parser.value(opt::description);
    if (parser.isSet(opt::generate)) invocation.generateLength = generatedLength(parser.value(opt::generate));
    if (rule.command == Command::Add && store::isBlank(invocation.entryUser))
        throw userError(QStringLiteral("'add' needs the credential's user name: --username U."));
    readCsvOptions(parser, invocation);
    return invocation;
}

bool writes(const Invocation& invocation) {
    switch (invocation.command) {
    case Command::Import:
    case Command::Add: return true;
    case Command::ImportCsv: return !invocation.dryRun;
    default: return false;
    }
}

QString versionText() { return QStringLiteral("keyfold-cli 1.0"); }

QString usageText() {
    return QStringLiteral(
        "Usage: keyfold-cli --user NAME [--password-stdin] [--database PATH] COMMAND [ARGUMENTS]\n"
        "\n"
        "Reads and changes a Korvane Keyfold vault from a terminal or a script.\n"
        "\n"
        "Commands:\n"
        "  ls [PATH]                 the tree (every folder and key file), the part of it\n"
        "                            below a folder, or the credentials of a key file\n"
        "                            (without passwords)\n"
        "  show PATH/USERNAME        one credential of a key file; --password adds its password\n"
        "  search TEXT               credentials whose user name, web address or description\n"
        "                            holds TEXT (any letter case), as the window finds them\n"
        "  export PATH FILE.kfd      writes a key file's credentials to an exchange file\n"
        "  import PATH FILE.kfd      adds the credentials of an exchange file to a key file\n"
        "  add PATH --username U [--url URL] [--description TEXT] [--generate N]\n"
        "                            adds a credential; its password is asked for without\n"
        "                            echo, read as the next line of standard input, or\n"
        "                            generated with N characters (4 to 255)\n"
        "  import-csv FILE [--into PATH | --keep-groups] [--format NAME]\n"
        "             [--map FIELD=COLUMN]... [--keep-duplicates] [--dry-run] [--json]\n"
        "                            adds the credentials of a CSV file exported by a\n"
        "                            browser or another password manager: into the key\n"
        "                            file PATH, or keeping the file's groups as folders and\n"
        "                            key files (the default); rows that repeat a stored\n"
        "                            credential are skipped unless --keep-duplicates;\n"
        "                            --dry-run prints the counts and stores nothing\n"
        "  export-csv [PATH] FILE    writes the credentials of the account, or of a folder\n"
        "                            or key file and all below it, to a CSV file in\n"
        "                            KeePassXC's columns (every password in plain text)\n"
        "  report                    every credential with a weak, empty or reused password,\n"
        "                            the account's own password, a duplicate entry or an\n"
        "                            http:// address, with the reasons, then a summary\n"
        "\n"
        "Options:\n"
        "  -u, --user NAME           the account to sign in to\n"
        "  --password-stdin          read the account's password as the first line of\n"
        "                            standard input instead of asking for it\n"
        "  --database PATH           the database file (or a folder holding kfd.db)\n"
        "                            instead of the one the window program uses\n"
        "  --json                    JSON output for ls, show, search, import-csv and report\n"
        "  -h, --help                this text\n"
        "  --version                 the version\n"
        "\n"
        "Paths are names of folders and key files joined by '/', as in Mail/Work/Google;\n"
        "write '\\/' for a '/' inside a name and '\\\\' for a '\\'. A path ending in '/'\n"
        "names a folder.\n"
        "\n"
        "CSV formats known by their header row (--format NAME): chrome (also Chromium,\n"
        "Edge, Brave), firefox, bitwarden, keepassxc, 1password, lastpass. Any other\n"
        "file needs --map for each field it gives: FIELD is user, password, url, title,\n"
        "notes or group, COLUMN a name of its header row.\n"
        "\n"
        "Exit codes: 0 success, 1 user error (bad arguments, path, file or password),\n"
        "2 database error, 3 the window program is running (writing commands only),\n"
        "4 report found problems (report finding none exits with 0).\n");
}

}  // namespace cli
