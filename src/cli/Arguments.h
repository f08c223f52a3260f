#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

enum class Command { Help, Version, List, Show, Search, Export, Import, Add, Report };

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
};

// Throws a user error (exit code 1) naming what is wrong.
Invocation parseArguments(const QStringList& arguments);

// Whether the command changes the database, and so needs the write lock.
bool writes(Command command);

QString usageText();
QString versionText();

}  // namespace cli
