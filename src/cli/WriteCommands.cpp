// The commands that change the database: the exchange-file import, a new,
// changed or removed credential; each writes in one transaction. And the
// generator, which shares their alphabet.

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/ImportBackup.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Terminal.h"
#include "cli/Vault.h"
#include "core/PasswordGenerator.h"
#include "store/Backups.h"
#include "store/BulkOps.h"
#include "store/ExchangeFile.h"
#include "store/StoreOps.h"
#include "store/Text.h"

#include <QFileInfo>
#include <optional>

namespace cli {
namespace {

// The existence check comes first so that a missing file gets its own message. ExchangeFileError
// is caught before the general std::runtime_error, which is passed on with its own text.
std::vector<store::Credential> readImportFile(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) throw userError(QStringLiteral("There is no file '%1'.").arg(fileName));
    try {
        return store::readExchangeCredentials(fileName);
    } catch (const store::ExchangeFileError&) {
        throw userError(QStringLiteral("'%1' is not a valid Korvane Password File.").arg(fileName));
    } catch (const std::runtime_error& e) {
        throw userError(QString::fromStdString(e.what()));
    }
}

// Every class of character the window's generator offers.
QString generatedPassword(int length) {
    return store::randomText(core::generatorAlphabet({true, true, true, true}), length);
}

// The credential dialog's rule: no blank password.
void refuseBlankPassword(const QString& password) {
    if (store::isBlank(password)) throw userError(QStringLiteral("The password must not be blank."));
}

// On a terminal the password is typed twice without echo; otherwise it is
// the next line of standard input, kept as typed.
QString typedPassword(const QString& entryUser) {
    // Without a terminal, a single line is taken as it is, with no confirmation and no echo
    // control.
    if (!Terminal::inputIsTerminal()) {
        const std::optional<QString> line = Terminal::readLine();
        if (!line) throw userError(QStringLiteral("No password for the new credential on standard input."));
        return *line;
    }
    const QString password = Terminal::askSecret(QStringLiteral("Password for %1: ").arg(entryUser));
    // A mismatch throws before anything is inserted, so the store is left unchanged.
    if (Terminal::askSecret(QStringLiteral("The same password again: ")) != password)
        throw userError(QStringLiteral("The two passwords differ; nothing was added."));
    return password;
}

// Descriptions keep their lines apart with CR LF, as the window stores them.
QString storedLineBreaks(const QString& text) {
    QString lines = text;
    // CR LF is first reduced to LF so it is not doubled: "a\r\nb\nc" becomes "a\nb\nc" and then
    // "a\r\nb\r\nc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines.replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

void importCommand(const Vault& vault, const Invocation& invocation) {
    const int keyFile = vault.keyFile(invocation.operands.at(0));
    const QString& fileName = invocation.operands.at(1);
    const std::vector<store::Credential> entries = readImportFile(fileName);
    std::optional<store::PendingBackup> backup;
    // A backup is taken only when there is something to import. keep() runs only after
    // insertEntries returns, so an insert that throws leaves the backup unkept.
    if (!entries.empty()) backup = backUpBeforeImport();
    store::insertEntries(vault.userName(), vault.tree().node(keyFile).id, entries);
    if (backup) backup->keep();
    output::message(QStringLiteral("Imported %1 credentials into '%2'.")
                        .arg(QString::number(entries.size()), vault.tree().pathOf(keyFile)));
}

void addCommand(const Vault& vault, const Invocation& invocation) {
    const int keyFile = vault.keyFile(invocation.operands.at(0));
    store::Credential entry;
    // Options that were not given become empty strings.
    entry.user = invocation.entryUser.value_or(QString());
    entry.url = invocation.url.value_or(QString());
    entry.description = storedLineBreaks(invocation.description.value_or(QString()));
    // A generate length takes precedence, so no password is asked for at all when one is given.
    entry.password = invocation.generateLength ? generatedPassword(*invocation.generateLength)
                                               : typedPassword(entry.user);
    refuseBlankPassword(entry.password);
    const QStringList ids = store::insertEntries(vault.userName(), vault.tree().node(keyFile).id, {entry});
    // ids.value(0) gives an empty string if the insert returned no id.
    output::message(QStringLiteral("Added '%1' to '%2' (#%3).")
                        .arg(entry.user, vault.tree().pathOf(keyFile), ids.value(0)));
}

void removeCommand(const Vault& vault, const Invocation& invocation) {
    // credential() throws when no credential or several match, so nothing is deleted unless
    // exactly one credential was chosen.
    const Vault::Found found = vault.credential(invocation.operands.front());
    store::deleteEntry(vault.userName(), found.credential.id);
    output::message(QStringLiteral("Removed '%1' from '%2' (#%3).")
                        .arg(found.credential.user, vault.tree().pathOf(found.keyFile), found.credential.id));
}

void editCommand(const Vault& vault, const Invocation& invocation) {
    const Vault::Found found = vault.credential(invocation.operands.front());
    // Starts from the stored values so that only the options actually given change anything.
    store::EntryFields fields{found.credential.user, found.credential.password, found.credential.url,
                              found.credential.description};
    if (invocation.entryUser) fields.user = *invocation.entryUser;
    if (invocation.url) fields.url = *invocation.url;
    if (invocation.description) fields.description = storedLineBreaks(*invocation.description);
    if (invocation.generateLength) fields.password = generatedPassword(*invocation.generateLength);
    // This runs after generation, so a password read from standard input overrides a generated one
    // when both options are given.
    if (invocation.newPasswordFromStdin) {
        const std::optional<QString> line = Terminal::readLine();
        if (!line) throw userError(QStringLiteral("--password-stdin-new: standard input holds no line for the new password."));
        fields.password = *line;
    }
    refuseBlankPassword(fields.password);
    store::updateEntry(vault.userName(), found.credential.id, fields);
    output::message(QStringLiteral("Changed '%1' in '%2' (#%3).")
                        .arg(fields.user, vault.tree().pathOf(found.keyFile), found.credential.id));
}

void generateCommand(const Invocation& invocation) {
    const QString alphabet = core::generatorAlphabet(invocation.classes);
    output::line(store::randomText(alphabet, invocation.length));
}

}  // namespace cli
