// CSV files of browsers and other password managers in, and the account out
// to a CSV file in KeePassXC's columns: the window's import and export for
// scripts, with the same counts the window's preview shows.

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/ImportBackup.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Vault.h"
#include "core/CsvExport.h"
#include "core/CsvFormats.h"
#include "core/CsvReader.h"
#include "core/CsvRecords.h"
#include "core/ImportPlan.h"
#include "store/BulkOps.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace cli {
namespace {

struct FieldName {
    const char* name;
    core::CsvField field;
};
// The names --map knows; the error message for an unknown name spells out these same six by hand,
// so the two change together.
constexpr FieldName mappableFields[] = {
    {"user", core::CsvField::User},   {"password", core::CsvField::Password}, {"url", core::CsvField::Url},
    {"title", core::CsvField::Title}, {"notes", core::CsvField::Notes},       {"group", core::CsvField::Group},
};

// The header's names, each trimmed and in single quotes, joined by commas for error messages: a
// header of "name" and " url" gives 'name', 'url'.
QString quotedColumns(const QStringList& header) {
    QStringList names;
    for (const QString& name : header) names << u'\'' + name.trimmed() + u'\'';
    return names.join(QStringLiteral(", "));
}

// Builds a layout from the --map pairs alone, each FIELD=COLUMN setting one field's column; a pair
// with no '=', an unknown field or a column the header lacks ends the command with a user error.
core::CsvLayout mappedLayout(const QStringList& header, const QStringList& map) {
    core::CsvLayout layout;
    for (const QString& pair : map) {
        // Splits at the first '=', so "notes=a=b" maps notes to the column named "a=b".
        const qsizetype equals = pair.indexOf(u'=');
        const QString fieldName = pair.left(equals).trimmed();
        const auto known = std::find_if(std::begin(mappableFields), std::end(mappableFields), [&](const FieldName& f) {
            return fieldName.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0;
        });
        if (equals < 0 || known == std::end(mappableFields))
            throw userError(QStringLiteral("--map takes FIELD=COLUMN with FIELD one of user, password, url, title, "
                                           "notes, group; not '%1'.")
                                .arg(pair));
        // A negative index means the header has no such column; for "user=Login" it is the index
        // of the header's Login column.
        const int column = core::headerColumn(header, pair.mid(equals + 1));
        if (column < 0)
            throw userError(QStringLiteral("--map %1: the file has no column '%2'; its columns: %3.")
                                .arg(pair, pair.mid(equals + 1), quotedColumns(header)));
        layout.setColumn(known->field, column);
    }
    return layout;
}

// The columns as --format or --map say, or as the header row shows them;
// nothing is guessed for a file of columns of its own.
std::pair<QString, core::CsvLayout> chosenLayout(const QString& fileName, const QStringList& header,
                                                 const Invocation& invocation) {
    // A --map wins over --format, and --format over recognising the header; the first string is
    // the format name the JSON output reports.
    if (!invocation.columnMap.isEmpty()) return {QStringLiteral("mapped"), mappedLayout(header, invocation.columnMap)};
    if (invocation.format) {
        // Only the lower-cased name is looked up among the known formats, while formatNamed is
        // given the name as typed.
        if (!core::formatNames().contains(invocation.format->toLower()))
            throw userError(QStringLiteral("--format: '%1' is not one of %2.")
                                .arg(*invocation.format, core::formatNames().join(QStringLiteral(", "))));
        const auto format = core::formatNamed(*invocation.format, header);
        if (!format)
            throw userError(QStringLiteral("'%1' lacks the columns of a %2 export; its columns: %3.")
                                .arg(fileName, *invocation.format, quotedColumns(header)));
        return {format->name, format->layout};
    }
    // Without --map or --format the header row must match a known export, or the command stops and
    // asks for --map.
    if (const auto format = core::recogniseFormat(header)) return {format->name, format->layout};
    throw userError(QStringLiteral("The columns of '%1' are not those of a known export (%2). Say which column holds "
                                   "what with --map FIELD=COLUMN (FIELD: user, password, url, title, notes, group); "
                                   "its columns: %3.")
                        .arg(fileName, core::formatNames().join(QStringLiteral(", ")), quotedColumns(header)));
}

// Each name goes through VaultTree::escapeName before the names are joined by '/'.
QString pathText(const QStringList& names) {
    QStringList escaped;
    for (const QString& name : names) escaped << VaultTree::escapeName(name);
    return escaped.join(u'/');
}

// In text, one line per target key file, then the stored and skipped totals; in JSON, one object
// that also carries the chosen format and the caller's stored flag.
void printPlan(const core::ImportPlan& plan, const QString& format, bool stored, bool json) {
    if (!json) {
        for (const core::ImportTarget& target : plan.targets) output::line(core::targetLine({{pathText(target.path)}, target.isNew, target.count}));
        output::line(core::storedCounts(plan));
        output::line(core::skippedCounts(plan));
        return;
    }
    QJsonArray targets;
    for (const core::ImportTarget& target : plan.targets)
        targets.append(QJsonObject{{QStringLiteral("path"), pathText(target.path)},
                                   {QStringLiteral("new"), target.isNew},
                                   {QStringLiteral("credentials"), target.count}});
    // Duplicates are counted in one place only: under skipped when the plan dropped them, under
    // duplicatesKept when it kept them, with 0 in the other.
    output::json(QJsonObject{
        {QStringLiteral("format"), format},
        {QStringLiteral("stored"), stored},
        {QStringLiteral("credentials"), qint64(plan.batch.entries.size())},
        {QStringLiteral("keyFiles"), targets},
        {QStringLiteral("newKeyFiles"), qint64(plan.batch.keyFiles.size())},
        {QStringLiteral("newFolders"), qint64(plan.batch.folders.size())},
        {QStringLiteral("skipped"), QJsonObject{{QStringLiteral("emptyRows"), plan.emptyRows},
                                               {QStringLiteral("duplicates"), plan.duplicatesKept ? 0 : plan.duplicates}}},
        {QStringLiteral("duplicatesKept"), plan.duplicatesKept ? plan.duplicates : 0},
    });
}

}  // namespace

// Reads the file, picks its layout, plans the import from the records and what readImportGround
// reads of the account, then stores the plan's batch and prints the plan; a dry run does all but
// the storing.
void importCsvCommand(const Vault& vault, const Invocation& invocation) {
    const QString& fileName = invocation.operands.at(0);
    if (!QFileInfo::exists(fileName)) throw userError(QStringLiteral("There is no file '%1'.").arg(fileName));
    core::CsvTable table;
    // A CsvError becomes a user error (exit code 1) that names the file and says nothing was
    // imported.
    try {
        table = core::readCsvFile(fileName);
    } catch (const core::CsvError& e) {
        throw userError(QStringLiteral("'%1' was not imported. %2").arg(fileName, QString::fromUtf8(e.what())));
    }
    const auto [format, layout] = chosenLayout(fileName, table.header, invocation);
    const core::CsvRecords records = core::readRecords(table, layout);

    core::ImportChoice choice;
    choice.keepDuplicates = invocation.keepDuplicates;
    // With a key file given, the file's groups are not kept and that key file's id goes into both
    // the ground and the plan.
    if (invocation.into) {
        choice.keepGroups = false;
        choice.openKeyId = vault.tree().node(vault.keyFile(*invocation.into)).id;
    }
    const core::ImportGround ground = core::readImportGround(vault.userName(), records.records, choice.openKeyId);
    const core::ImportPlan plan = core::planImport(records, ground, choice);
    const store::ImportBatch& batch = plan.batch;
    // A plan that adds no folder, key file or credential takes no backup and makes no store call.
    const bool storesAnything = !batch.folders.empty() || !batch.keyFiles.empty() || !batch.entries.empty();
    if (!invocation.dryRun && storesAnything) {
        // The backup comes before the store; if it cannot be taken, the command ends with a store
        // error before anything is written.
        std::optional<store::PendingBackup> backup = backUpBeforeImport();
        store::storeImport(vault.userName(), batch);
        // Reached only once storeImport has returned, so a store that throws leaves the backup
        // unkept; an empty optional means the import runs without one.
        if (backup) backup->keep();
    }
    printPlan(plan, format, !invocation.dryRun, invocation.json);
    output::message(invocation.dryRun ? QStringLiteral("Dry run: nothing was stored.")
                                      : QStringLiteral("Imported %1 from '%2'.")
                                            .arg(core::credentialCount(qsizetype(plan.batch.entries.size())), fileName));
}

// Writes the whole account, or with two operands one folder or key file of it, to a CSV file; the
// file name is always the last operand.
void exportCsvCommand(const Vault& vault, const Invocation& invocation) {
    const QString& fileName = invocation.operands.back();
    core::CsvExportScope scope;
    QString from = QStringLiteral("the account");
    if (invocation.operands.size() == 2) {
        // The path may name a folder or a key file; the scope's second field says which, and its
        // third holds the node's id.
        const int node = vault.tree().resolve(invocation.operands.front(), VaultTree::Wanted::Any);
        scope = {false, vault.tree().isKeyFile(node), vault.tree().node(node).id};
        from = u'\'' + vault.tree().pathOf(node) + u'\'';
    }
    const std::vector<core::CsvExportRow> rows = core::readExportRows(vault.userName(), scope);
    // Write failures reach the person as user errors (exit code 1), not as store errors.
    try {
        core::writeCsvExportFile(fileName, core::csvExportBytes(rows));
    } catch (const std::runtime_error& e) {
        throw userError(QString::fromStdString(e.what()));
    }
    output::message(QStringLiteral("Exported %1 of %2 to '%3'. The file holds every password in plain "
                                   "text: keep it safe, and delete it once it has served.")
                        .arg(core::credentialCount(qsizetype(rows.size())), from, fileName));
}

}  // namespace cli
