// The password-health report: every credential of the account with a
// problem, as the window's "Password health" lists it.

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Vault.h"
#include "core/PasswordHealth.h"
#include "store/AccountCredentials.h"
#include "store/Text.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {
namespace {

// The credentials of the key files in the tree, each with its key file's
// path; those of a key file the tree does not reach are left out, as the
// window leaves them out.
std::vector<core::HealthInput> healthInputs(const Vault& vault) {
    // Maps each key file's id to its path once, so each credential's path is one hash lookup.
    const VaultTree& tree = vault.tree();
    QHash<QString, QString> paths;
    for (int keyFile : tree.keyFiles()) paths.insert(tree.node(keyFile).id, tree.pathOf(keyFile));
    std::vector<core::HealthInput> inputs;
    for (store::KeyedCredential& c : store::readAccountCredentials(vault.userName())) {
        const auto path = paths.constFind(c.keyId);
        if (path != paths.constEnd())
            inputs.push_back({c.entry.id, c.keyId, *path, c.entry.user, c.entry.password, c.entry.url});
        // The read credential's password is wiped whether or not it went into the inputs.
        store::wipeText(c.entry.password);
    }
    return inputs;
}

QJsonObject summaryJson(const core::HealthSummary& s) {
    return {{QStringLiteral("checked"), s.checked},
            {QStringLiteral("withProblems"), s.withProblems},
            {QStringLiteral("empty"), s.empty},
            {QStringLiteral("weak"), s.weak},
            {QStringLiteral("reused"), s.reused},
            {QStringLiteral("sameAsAccount"), s.sameAsAccount},
            {QStringLiteral("duplicate"), s.duplicate},
            {QStringLiteral("notHttps"), s.notHttps},
            {QStringLiteral("text"), s.text()}};
}

// A row's path is its key file's path, a '/', then its user name passed through escapeName.
QString credentialPath(const core::HealthRow& row) {
    return row.keyFilePath + u'/' + VaultTree::escapeName(row.user);
}

}  // namespace

ExitCode reportCommand(const Vault& vault, const Invocation& invocation) {
    // The health check is built with the account's stored password hash before the inputs are
    // loaded; report() then gives the rows with problems and a summary.
    core::PasswordHealth health(store::storedPasswordHash(vault.userName()));
    health.load(healthInputs(vault));
    const core::HealthReport report = health.report();
    // JSON gives each row's fields, its reasons as an array and its severity, then the summary's
    // counts and text; plain output gives one tab-separated line per row, then the summary's text.
    if (invocation.json) {
        QJsonArray rows;
        for (const core::HealthRow& row : report.rows)
            rows.append(QJsonObject{{QStringLiteral("path"), credentialPath(row)},
                                    {QStringLiteral("keyfile"), row.keyFilePath},
                                    {QStringLiteral("username"), row.user},
                                    {QStringLiteral("url"), row.url},
                                    {QStringLiteral("id"), output::jsonId(row.id)},
                                    {QStringLiteral("reasons"), QJsonArray::fromStringList(row.reasons())},
                                    {QStringLiteral("severity"), row.severity}});
        output::json(QJsonObject{{QStringLiteral("rows"), rows}, {QStringLiteral("summary"), summaryJson(report.summary)}});
    } else {
        for (const core::HealthRow& row : report.rows)
            output::line(credentialPath(row) + u'\t' + row.url + u'\t' + row.reasonsText());
        output::line(report.summary.text());
    }
    // Any row at all makes the exit code 4 (ProblemsFound); none gives 0.
    return report.rows.empty() ? ExitCode::Success : ExitCode::ProblemsFound;
}

}  // namespace cli
