/*
 * Reads and writes the password generator's length and its five character-class switches in the
 * INI settings file. Each class goes through a table that pairs its key with a member pointer, so
 * reading and writing walk the same list. Values are stored as text, and reading keeps a default
 * for anything that is not strictly valid.
 */
#include "app/GeneratorSettings.h"

#include "app/Settings.h"

#include <QSettings>
#include <array>

namespace app {
namespace {
const QString lengthKey = QStringLiteral("generator/length");

struct ClassKey {
    QString key;
    // Points at the flag this key controls, so one loop can read and write every class.
    bool core::CharacterClasses::*member;
};

// "nolookalikes" was stored before the others and keeps its name.
const std::array<ClassKey, 5> classKeys{{
    {QStringLiteral("generator/numbers"), &core::CharacterClasses::digits},
    {QStringLiteral("generator/lowercase"), &core::CharacterClasses::lowercase},
    {QStringLiteral("generator/uppercase"), &core::CharacterClasses::uppercase},
    {QStringLiteral("generator/symbols"), &core::CharacterClasses::symbols},
    {QStringLiteral("generator/nolookalikes"), &core::CharacterClasses::leaveOutLookAlikes},
}};

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

core::GeneratorChoices readGeneratorChoices() {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    core::GeneratorChoices choices;
    bool isNumber = false;
    const int length = settings.value(lengthKey).toString().toInt(&isNumber);
    // A non-number such as "abc", or a number outside the generator's limits, leaves the default
    // length in place.
    if (isNumber && length >= core::MinPasswordLength && length <= core::MaxPasswordLength) choices.length = length;
    for (const ClassKey& option : classKeys) {
        const QString stored = settings.value(option.key).toString();
        if (stored == flag(true) || stored == flag(false)) choices.classes.*option.member = stored == flag(true);
    }
    return choices;
}

void writeGeneratorChoices(const core::GeneratorChoices& choices) {
    writeSettings([&choices](QSettings& settings) {
        settings.setValue(lengthKey, QString::number(choices.length));
        for (const ClassKey& option : classKeys) settings.setValue(option.key, flag(choices.classes.*option.member));
    });
}

}  // namespace app
