#pragma once

#include "core/CopyAnnouncement.h"
#include "core/PasswordGenerator.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

enum class Command {
    Help, Version, List, Show, Search, Export, Import, Add, Remove, Edit, Generate, ImportCsv, ExportCsv, Report, Clip
};

// One run of the tool as its command line asks for it, checked: the
// operands fit the command and every option given belongs to it.
struct Invocation {
    Command command = Command::Help;
    // help: the command whose usage is asked for; empty for the whole usage
    QString helpTopic;
    QStringList operands;
    QString user;
    bool passwordFromStdin = false;
    std::optional<QString> database;
    bool json = false;
    bool showPassword = false;
    // add and edit: what is given; edit changes only that
    std::optional<QString> entryUser;
    std::optional<QString> url;
    std::optional<QString> description;
    std::optional<int> generateLength;
    bool newPasswordFromStdin = false;
    // generate
    int length = 20;
    core::CharacterClasses classes{true, true, true, true, false};
    // import-csv
    std::optional<QString> into;  // a key file's path; otherwise the file's groups are kept
    std::optional<QString> format;
    QStringList columnMap;  // FIELD=COLUMN, for a file of columns of its own
    bool dryRun = false;
    bool keepDuplicates = false;
    // clip: the field copied, and how long it stays (config.ini's delay
    // unless given)
    core::CopiedField clipField = core::CopiedField::Password;
    std::optional<int> clipSeconds;
};

// Throws a user error (exit code 1) naming what is wrong.
Invocation parseArguments(const QStringList& arguments);

// Whether the run changes the database, and so needs the write lock.
bool writes(const Invocation& invocation);

QString usageText();
// The usage of one command; throws a user error for an unknown one.
QString commandUsageText(const QString& command);
QString versionText();

}  // namespace cli
