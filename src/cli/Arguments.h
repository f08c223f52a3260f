#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

enum class Command { Help, Version, List, Show, Search, Export, Import, Add, ImportCsv, ExportCsv };

// One run of the tool as its command line asks for it, checked: the
// operands fit the command and every option given belongs to it.
struct Invocation {
    Command command = Command::Help;
    QStringList operands;
    QString user;
    bool passwordFromStdin = false;
    std::optional<QString> database;
    bool json = false;
    bool showPassword = false;
    // add
    QString entryUser;
    QString url;
    QString description;
    std::optional<int> generateLength;
    // import-csv
    std::optional<QString> into;  // a key file's path; otherwise the file's groups are kept
    std::optional<QString> format;
    QStringList columnMap;  // FIELD=COLUMN, for a file of columns of its own
    bool dryRun = false;
    bool keepDuplicates = false;
};

// Throws a user error (exit code 1) naming what is wrong.
Invocation parseArguments(const QStringList& arguments);

// Whether the run changes the database, and so needs the write lock.
bool writes(const Invocation& invocation);

QString usageText();
QString versionText();

}  // namespace cli
