/*
 * Turns the words of a keyfold-cli command line into an Invocation and builds the usage text from
 * the same data. A fixed table of command rules gives each command its name, its operand counts,
 * its own options, its synopsis and its summary. parseArguments answers help and version first,
 * then finds the rule for the first operand. It checks the given options and the operand count
 * against that rule, then fills the Invocation through the readers for generator, credential, CSV
 * and clip options. usageText and commandUsageText read the same table, so a command added to it
 * appears in both.
 */
#include "cli/Arguments.h"

#include "cli/CliError.h"
#include "core/GuardSettings.h"
#include "store/Text.h"

#include <QCommandLineParser>
#include <array>

namespace cli {
namespace {

namespace opt {
// Long option names, shared by addOptions, the option checks and the readers, so that a name is
// spelt in one place only.
const QString user = QStringLiteral("user");
const QString passwordStdin = QStringLiteral("password-stdin");
const QString database = QStringLiteral("database");
const QString json = QStringLiteral("json");
const QString password = QStringLiteral("password");
const QString username = QStringLiteral("username");
const QString url = QStringLiteral("url");
const QString description = QStringLiteral("description");
const QString generate = QStringLiteral("generate");
const QString passwordStdinNew = QStringLiteral("password-stdin-new");
const QString noLookAlikes = QStringLiteral("no-lookalikes");
const QString classes = QStringLiteral("classes");
const QString into = QStringLiteral("into");
const QString keepGroups = QStringLiteral("keep-groups");
const QString format = QStringLiteral("format");
const QString map = QStringLiteral("map");
const QString dryRun = QStringLiteral("dry-run");
const QString keepDuplicates = QStringLiteral("keep-duplicates");
const QString field = QStringLiteral("field");
const QString seconds = QStringLiteral("seconds");
const QString help = QStringLiteral("help");
const QString version = QStringLiteral("version");
}  // namespace opt

// One command's row of the table: what parseArguments checks the command line against, and what
// the usage prints for it.
struct CommandRule {
    Command command;
    QString name;
    // Operands are counted after the command's own name has been taken off the positional
    // arguments.
    int minOperands;
    int maxOperands;
    QStringList ownOptions;  // beside the sign-in and database options, where it signs in
    QString synopsis;        // the command and its arguments, as the usage shows them
    QStringList summary;     // what it does, in lines of the usage
    // False only for generate: such a command refuses --user, --password-stdin and --database, and
    // its usage line carries no sign-in part.
    bool signsIn = true;
};

// Matched as the first positional argument, not through the table: help has no row, and usageText
// adds its line by hand.
const QString helpCommand = QStringLiteral("help");

// The order of the rows is the order of the commands in the usage, and ruleFor returns the first
// row whose name matches.
const std::array<CommandRule, 13> commandRules = {{
    {Command::List, QStringLiteral("ls"), 0, 1, {opt::json}, QStringLiteral("ls [PATH]"),
     {QStringLiteral("the tree (every folder and key file), the part of it"),
      QStringLiteral("below a folder, or the credentials of a key file"), QStringLiteral("(without passwords)")}},
    {Command::Show, QStringLiteral("show"), 1, 1, {opt::json, opt::password}, QStringLiteral("show PATH/USERNAME"),
     {QStringLiteral("one credential of a key file; --password adds its password")}},
    {Command::Clip, QStringLiteral("clip"), 1, 1, {opt::field, opt::seconds},
     QStringLiteral("clip PATH/USERNAME [--field password|username|url]\n"
                    "     [--seconds N]"),
     {QStringLiteral("copies one field of a credential, its password unless"),
      QStringLiteral("--field names another, to the clipboard of the desktop"),
      QStringLiteral("session, waits N seconds (1 to 3600; the window's delay"),
      QStringLiteral("unless given) and clears it; Ctrl+C clears it at once")}},
    {Command::Search, QStringLiteral("search"), 1, 1, {opt::json}, QStringLiteral("search TEXT"),
     {QStringLiteral("credentials whose user name, web address or description"),
      QStringLiteral("holds TEXT (any letter case), as the window finds them")}},
    {Command::Export, QStringLiteral("export"), 2, 2, {}, QStringLiteral("export PATH FILE.kfd"),
     {QStringLiteral("writes a key file's credentials to an exchange file")}},
    {Command::Import, QStringLiteral("import"), 2, 2, {}, QStringLiteral("import PATH FILE.kfd"),
     {QStringLiteral("adds the credentials of an exchange file to a key file")}},
    {Command::Add, QStringLiteral("add"), 1, 1, {opt::username, opt::url, opt::description, opt::generate},
     QStringLiteral("add PATH --username U [--url URL] [--description TEXT] [--generate N]"),
     {QStringLiteral("adds a credential; its password is asked for without"),
      QStringLiteral("echo, read as the next line of standard input, or"),
      QStringLiteral("generated with N characters (4 to 255)")}},
    {Command::Remove, QStringLiteral("rm"), 1, 1, {}, QStringLiteral("rm PATH/USERNAME"),
     {QStringLiteral("removes one credential of a key file")}},
    {Command::Edit, QStringLiteral("edit"), 1, 1,
     {opt::username, opt::url, opt::description, opt::passwordStdinNew, opt::generate},
     QStringLiteral("edit PATH/USERNAME [--username U] [--url URL] [--description TEXT]\n"
                    "     [--password-stdin-new | --generate N]"),
     {QStringLiteral("changes the fields given of one credential; a new"),
      QStringLiteral("password is read as the next line of standard input"),
      QStringLiteral("or generated with N characters (4 to 255)")}},
    {Command::Generate, QStringLiteral("generate"), 0, 1, {opt::noLookAlikes, opt::classes},
     QStringLiteral("generate [N] [--no-lookalikes] [--classes LIST]"),
     {QStringLiteral("prints a password of N characters (4 to 255, 20 unless"),
      QStringLiteral("given) from LIST, some of digits,lower,upper,symbols"),
      QStringLiteral("(all four unless given); needs no account")},
     false},
    {Command::ImportCsv, QStringLiteral("import-csv"), 1, 1,
     {opt::into, opt::keepGroups, opt::format, opt::map, opt::dryRun, opt::keepDuplicates, opt::json},
     QStringLiteral("import-csv FILE [--into PATH | --keep-groups] [--format NAME]\n"
                    "           [--map FIELD=COLUMN]... [--keep-duplicates] [--dry-run] [--json]"),
     {QStringLiteral("adds the credentials of a CSV file exported by a"),
      QStringLiteral("browser or another password manager: into the key"),
      QStringLiteral("file PATH, or keeping the file's groups as folders and"),
      QStringLiteral("key files (the default); rows that repeat a stored"),
      QStringLiteral("credential are skipped unless --keep-duplicates;"),
      QStringLiteral("--dry-run prints the counts and stores nothing")}},
    {Command::ExportCsv, QStringLiteral("export-csv"), 1, 2, {}, QStringLiteral("export-csv [PATH] FILE"),
     {QStringLiteral("writes the credentials of the account, or of a folder"),
      QStringLiteral("or key file and all below it, to a CSV file in"),
      QStringLiteral("KeePassXC's columns (every password in plain text)")}},
    {Command::Report, QStringLiteral("report"), 0, 0, {opt::json}, QStringLiteral("report"),
     {QStringLiteral("every credential with a weak, empty or reused password,"),
      QStringLiteral("the account's own password, a duplicate entry or an"),
      QStringLiteral("http:// address, with the reasons, then a summary")}},
}};

// Taken only by a command whose rule signs in; for any other command checkOptions refuses them.
const QStringList commonOptions = {opt::user, opt::passwordStdin, opt::database};

void addOptions(QCommandLineParser& parser) {
    // A single dash starts short options, and the rest of the word can follow them, so "-ualice"
    // reads as -u with the value alice rather than as an unknown long option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Options after the command and its operands are still read, as in "show Mail/Work/bob
    // --password", instead of being taken as more operands.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // Only --user and --help have one-letter forms. The third field is the value's name, and an
    // option that has one takes a value.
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
        {opt::passwordStdinNew, QString()},
        {opt::noLookAlikes, QString()},
        {opt::classes, QString(), QStringLiteral("LIST")},
        {opt::into, QString(), QStringLiteral("PATH")},
        {opt::keepGroups, QString()},
        {opt::format, QString(), QStringLiteral("NAME")},
        {opt::map, QString(), QStringLiteral("FIELD=COLUMN")},
        {opt::dryRun, QString()},
        {opt::keepDuplicates, QString()},
        {opt::field, QString(), QStringLiteral("FIELD")},
        {opt::seconds, QString(), QStringLiteral("N")},
        {{QStringLiteral("h"), opt::help}, QString()},
        {opt::version, QString()},
    });
}

// A linear search over the table; a name that is no command's throws, and this covers help topics
// too.
const CommandRule& ruleFor(const QString& name) {
    for (const CommandRule& rule : commandRules)
        if (rule.name == name) return rule;
    throw userError(QStringLiteral("Unknown command '%1'. Run keyfold-cli --help for the commands.").arg(name));
}

// The parser names an unknown option without its dashes; the person sees it
// as they typed it.
QString typedOption(const QString& name, const QStringList& arguments) {
    // Example: the parser reports "frob" for "--frob=3". The part before '=' is "--frob", which
    // becomes "frob" once its dashes are stripped, so the message shows "--frob".
    for (const QString& argument : arguments) {
        if (!argument.startsWith(u'-')) continue;
        const QString typed = argument.section(u'=', 0, 0);
        QString bare = typed;
        while (bare.startsWith(u'-')) bare.remove(0, 1);
        if (bare == name) return typed;
    }
    // Used when no argument matches, as with a letter taken out of a compacted "-xz". One letter
    // gets a single dash, a longer name two.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Every option given must be one of the command's own or, where it signs
// in, a common one.
void checkOptions(const QCommandLineParser& parser, const CommandRule& rule) {
    // optionNames lists the names as they were typed, so -u shows up as "u" and must be mapped to
    // its long name before the lookup.
    for (const QString& name : parser.optionNames()) {
        const QString longName = name == QLatin1String("u") ? opt::user : name;
        // Help and version never get here, because parseArguments returns for them before looking
        // up a command.
        const bool common = rule.signsIn && commonOptions.contains(longName);
        if (!common && !rule.ownOptions.contains(longName))
            throw userError(QStringLiteral("The option --%1 does not apply to '%2'.").arg(longName, rule.name));
    }
}

// toInt fails on anything but a whole number, "12a" for instance. The range comes from the core
// limits, and `option` only names the option in the message.
int passwordLength(const QString& option, const QString& text) {
    bool ok = false;
    const int length = text.toInt(&ok);
    if (!ok || length < core::MinPasswordLength || length > core::MaxPasswordLength)
        throw userError(QStringLiteral("%1 takes a length from %2 to %3, not '%4'.")
                            .arg(option)
                            .arg(core::MinPasswordLength)
                            .arg(core::MaxPasswordLength)
                            .arg(text));
    return length;
}

// Each listed word sets its class in a fresh CharacterClasses through a pointer to member; classes
// that are not named keep the value the struct starts with.
core::CharacterClasses characterClasses(const QString& list) {
    core::CharacterClasses classes;
    const std::pair<QString, bool core::CharacterClasses::*> names[] = {
        {QStringLiteral("digits"), &core::CharacterClasses::digits},
        {QStringLiteral("lower"), &core::CharacterClasses::lowercase},
        {QStringLiteral("upper"), &core::CharacterClasses::uppercase},
        {QStringLiteral("symbols"), &core::CharacterClasses::symbols},
    };
    // Example: "digits, upper" splits into "digits" and " upper", and both match once trimmed. A
    // trailing comma leaves an empty word that matches nothing and throws.
    for (const QString& word : list.split(u',')) {
        const auto found = std::find_if(std::begin(names), std::end(names),
                                        [&word](const auto& entry) { return entry.first == word.trimmed(); });
        if (found == std::end(names))
            throw userError(QStringLiteral("--classes takes some of digits,lower,upper,symbols, not '%1'.").arg(word));
        // A repeated word sets the same member again and does no harm.
        classes.*(found->second) = true;
    }
    return classes;
}

// Tells an option that was not given apart from one given an empty value: "--url=" yields an empty
// string, not nullopt.
std::optional<QString> valueIfSet(const QCommandLineParser& parser, const QString& option) {
    return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
}

// generate takes its length as an optional operand, not as an option. The class list replaces the
// whole struct, so the look-alike flag has to be set after it, or it would be lost.
void readGeneratorOptions(const QCommandLineParser& parser, Invocation& invocation) {
    if (!invocation.operands.isEmpty()) invocation.length = passwordLength(QStringLiteral("generate"), invocation.operands.front());
    if (parser.isSet(opt::classes)) invocation.classes = characterClasses(parser.value(opt::classes));
    invocation.classes.leaveOutLookAlikes = parser.isSet(opt::noLookAlikes);
}

// Runs for every command that signs in, but checkOptions has already refused these options for
// commands that do not own them, so for those they read as unset.
void readCredentialOptions(const QCommandLineParser& parser, Invocation& invocation) {
    invocation.entryUser = valueIfSet(parser, opt::username);
    invocation.url = valueIfSet(parser, opt::url);
    invocation.description = valueIfSet(parser, opt::description);
    invocation.newPasswordFromStdin = parser.isSet(opt::passwordStdinNew);
    if (parser.isSet(opt::generate)) invocation.generateLength = passwordLength(QStringLiteral("--generate"), parser.value(opt::generate));
    // A user name that was not given counts as blank too, which is what add must refuse. For edit,
    // a missing --username only means that field is left alone.
    const bool blankUser = !invocation.entryUser || store::isBlank(*invocation.entryUser);
    if (invocation.command == Command::Add && blankUser)
        throw userError(QStringLiteral("'add' needs the credential's user name: --username U."));
    // The checks below concern edit alone: the user name, when given, must not be blank; the two
    // ways of setting a new password exclude each other; and at least one field must change.
    if (invocation.command != Command::Edit) return;
    if (invocation.entryUser && blankUser)
        throw userError(QStringLiteral("--username U: a credential's user name must not be blank."));
    if (invocation.newPasswordFromStdin && invocation.generateLength)
        throw userError(QStringLiteral("Give either --password-stdin-new or --generate N, not both."));
    if (!invocation.entryUser && !invocation.url && !invocation.description && !invocation.newPasswordFromStdin &&
        !invocation.generateLength)
        throw userError(QStringLiteral("'edit' changes nothing: give --username, --url, --description, "
                                       "--password-stdin-new or --generate."));
}

// `help COMMAND`, `COMMAND --help` and `--help` alone.
Invocation helpFor(const QStringList& operands) {
    // Examples: "help show" gives the topic "show" once the leading "help" is removed, "show
    // --help" gives "show" as well, and "--help" alone leaves the topic empty, which means the
    // full usage.
    Invocation invocation;
    QStringList topics = operands;
    if (!topics.isEmpty() && topics.front() == helpCommand) topics.removeFirst();
    // The topic is stored under the rule's own name, and an unknown topic throws through ruleFor.
    if (!topics.isEmpty()) invocation.helpTopic = ruleFor(topics.front()).name;
    return invocation;
}

// Where the rows go and how the columns are read are each settled by one option only, so
// conflicting pairs are refused before anything is stored.
void readCsvOptions(const QCommandLineParser& parser, Invocation& invocation) {
    if (parser.isSet(opt::into) && parser.isSet(opt::keepGroups))
        throw userError(QStringLiteral("--into and --keep-groups exclude each other: choose where the credentials go."));
    if (parser.isSet(opt::format) && parser.isSet(opt::map))
        throw userError(QStringLiteral("--format and --map exclude each other: a known format has its own columns."));
    if (parser.isSet(opt::into)) invocation.into = parser.value(opt::into);
    if (parser.isSet(opt::format)) invocation.format = parser.value(opt::format);
    // Every --map given, in order; each repeated option collects its own FIELD=COLUMN pair.
    invocation.columnMap = parser.values(opt::map);
    invocation.dryRun = parser.isSet(opt::dryRun);
    invocation.keepDuplicates = parser.isSet(opt::keepDuplicates);
}

// Matched exactly, so the letter case counts: "Password" is refused.
core::CopiedField clipField(const QString& name) {
    const std::pair<QString, core::CopiedField> fields[] = {
        {QStringLiteral("password"), core::CopiedField::Password},
        {QStringLiteral("username"), core::CopiedField::Username},
        {QStringLiteral("url"), core::CopiedField::Url},
    };
    for (const auto& [word, field] : fields)
        if (word == name) return field;
    throw userError(QStringLiteral("--field takes password, username or url, not '%1'.").arg(name));
}

// Zero, which the window takes as "never", is refused: the command would
// wait for ever.
int clipSeconds(const QString& text) {
    // The upper bound is the window's own limit on the clipboard delay.
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (!ok || seconds < 1 || seconds > core::GuardSettings::maxClipboardSeconds)
        throw userError(QStringLiteral("--seconds takes a number of seconds from 1 to %1, not '%2': 'clip' waits "
                                       "until it has cleared the clipboard.")
                            .arg(core::GuardSettings::maxClipboardSeconds)
                            .arg(text));
    return seconds;
}

// Each value is set only when given; otherwise the Invocation keeps its default.
void readClipOptions(const QCommandLineParser& parser, Invocation& invocation) {
    if (parser.isSet(opt::field)) invocation.clipField = clipField(parser.value(opt::field));
    if (parser.isSet(opt::seconds)) invocation.clipSeconds = clipSeconds(parser.value(opt::seconds));
}

}  // namespace

Invocation parseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    addOptions(parser);
    // The first item is the program's own name.
    if (!parser.parse(QStringList{QStringLiteral("keyfold-cli")} + arguments)) {
        // An unknown option gets its own message, in the form the person typed; any other parse
        // failure, such as a missing value, uses the parser's text.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            throw userError(QStringLiteral("Unknown option '%1'. Run keyfold-cli --help for the usage.")
                                .arg(typedOption(unknown.front(), arguments)));
        throw userError(parser.errorText() + QStringLiteral(" Run keyfold-cli --help for the usage."));
    }

    // The command's name is still the first of these, and takeFirst below removes it.
    QStringList operands = parser.positionalArguments();
    // Help is checked before version and before any command lookup, so "--help --version" prints
    // the help, and "show --help" prints show's usage whatever else the line holds.
    if (parser.isSet(opt::help) || operands.value(0) == helpCommand) return helpFor(operands);
    Invocation invocation;
    if (parser.isSet(opt::version)) {
        invocation.command = Command::Version;
        return invocation;
    }
    // Checked after version, so "--version" works with no command at all.
    if (operands.isEmpty()) throw userError(QStringLiteral("No command given. Run keyfold-cli --help for the usage."));

    // Example: "export Mail/Work out.kfd" leaves two operands, which export's range of 2 to 2
    // accepts.
    const CommandRule& rule = ruleFor(operands.takeFirst());
    checkOptions(parser, rule);
    if (operands.size() < rule.minOperands || operands.size() > rule.maxOperands)
        throw userError(QStringLiteral("Wrong number of arguments for '%1'. Run keyfold-cli help %1 for its usage.")
                            .arg(rule.name));

    invocation.command = rule.command;
    invocation.operands = operands;
    // generate returns before --user is required, because it needs no account.
    if (rule.command == Command::Generate) {
        readGeneratorOptions(parser, invocation);
        return invocation;
    }
    // The name is trimmed, so a name made only of spaces counts as missing.
    invocation.user = store::trimmed(parser.value(opt::user));
    if (invocation.user.isEmpty()) throw userError(QStringLiteral("Give the account's user name with --user NAME."));
    invocation.passwordFromStdin = parser.isSet(opt::passwordStdin);
    if (parser.isSet(opt::database)) invocation.database = parser.value(opt::database);
    invocation.json = parser.isSet(opt::json);
    invocation.showPassword = parser.isSet(opt::password);
    // All three readers run for every command that signs in; options a command does not own are
    // already refused, so each reader only finds its own command's options.
    readCredentialOptions(parser, invocation);
    readCsvOptions(parser, invocation);
    readClipOptions(parser, invocation);
    return invocation;
}

// Tells runCommand whether to take the database's write lock. A dry-run import-csv stores nothing,
// so it runs alongside the window program like the reading commands do.
bool writes(const Invocation& invocation) {
    switch (invocation.command) {
    case Command::Import:
    case Command::Add:
    case Command::Remove:
    case Command::Edit: return true;
    case Command::ImportCsv: return !invocation.dryRun;
    default: return false;
    }
}

QString versionText() { return QStringLiteral("keyfold-cli 1.0"); }

namespace {

// The column where a command's summary starts in the usage; a synopsis line can share its line
// with the summary only while it, with its two-space indent, is shorter than 27 characters.
constexpr int summaryColumn = 28;
// Ends in a space, so that a command's synopsis can follow it directly.
const QString signInSynopsis = QStringLiteral("keyfold-cli --user NAME [--password-stdin] [--database PATH] ");

// A command's lines of the usage: its synopsis, then its summary from the
// summary column, beside the synopsis where that leaves room.
QString commandLines(const CommandRule& rule) {
    // Example: "  ls [PATH]" has 11 characters, so it is padded to 28 and the first summary line
    // follows on the same line. The next summary line finds that line already 28 wide and goes
    // below it, indented.
    QStringList lines;
    for (const QString& part : rule.synopsis.split(u'\n')) lines << QStringLiteral("  ") + part;
    const QString indent(summaryColumn, u' ');
    for (const QString& line : rule.summary) {
        // A synopsis over two lines, as clip's is, never shares a line: each summary line goes
        // below it.
        if (lines.size() == 1 && lines.front().size() < summaryColumn - 1)
            lines.front() = lines.front().leftJustified(summaryColumn) + line;
        else
            lines << indent + line;
    }
    return lines.join(u'\n') + u'\n';
}

}  // namespace

// The command lines come from the table; the help line is written by hand after them because help
// has no row.
QString usageText() {
    QString commands;
    for (const CommandRule& rule : commandRules) commands += commandLines(rule);
    return QStringLiteral("Usage: ") + signInSynopsis + QStringLiteral("COMMAND [ARGUMENTS]\n"
        "       keyfold-cli generate [N] [--no-lookalikes] [--classes LIST]\n"
        "       keyfold-cli help [COMMAND]\n"
        "\n"
        "Reads and changes a Korvane Keyfold vault from a terminal or a script.\n"
        "\n"
        "Commands:\n") + commands + QStringLiteral(
        "  help [COMMAND]            this text, or the usage of one command\n"
        "\n"
        "Options:\n"
        "  -u, --user NAME           the account to sign in to\n"
        "  --password-stdin          read the account's password as the first line of\n"
        "                            standard input instead of asking for it\n"
        "  --database PATH           the database file (or a folder holding kfd.db)\n"
        "                            instead of the one the window program uses\n"
        "  --json                    JSON output for ls, show, search, import-csv and report\n"
        "  -h, --help                this text; after a command, that command's usage\n"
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
        "Exit codes: 0 success, 1 user error (bad arguments, path, file or password;\n"
        "clip without a desktop session), 2 database error, 3 the window program is\n"
        "running (writing commands only), 4 report found problems (report finding\n"
        "none exits with 0).\n");
}

// The first synopsis line follows "Usage: " and the sign-in part when the command signs in.
// Further lines are trimmed and indented seven spaces, the width of "Usage: ". An unknown command
// throws through ruleFor.
QString commandUsageText(const QString& command) {
    const CommandRule& rule = ruleFor(command);
    QString text = QStringLiteral("Usage: ") + (rule.signsIn ? signInSynopsis : QStringLiteral("keyfold-cli ")) +
                   rule.synopsis.section(u'\n', 0, 0) + u'\n';
    for (const QString& part : rule.synopsis.split(u'\n').mid(1)) text += QStringLiteral("       ") + part.trimmed() + u'\n';
    text += u'\n';
    for (const QString& line : rule.summary) text += line + u'\n';
    if (rule.signsIn) text += QStringLiteral("\nRun keyfold-cli --help for the options that every command takes.\n");
    return text;
}

}  // namespace cli
