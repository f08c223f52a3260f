/*
 * Reads and writes the three guard settings through QSettings, each under its own key in the
 * "guard" group. from starts from a default GuardSettings and takes each value from
 * readConfigNumber within its allowed range, keeping the default when that call yields nothing.
 * writeTo stores every number as text.
 */
#include "core/GuardSettings.h"

#include "core/ConfigNumbers.h"
#include "store/DatabasePath.h"

#include <QSettings>

namespace core {
namespace {

const QString clipboardKey = QStringLiteral("guard/clipboard_seconds");
const QString inactivityKey = QStringLiteral("guard/inactivity_minutes");
const QString backupsKey = QStringLiteral("guard/backups_kept");

}  // namespace

GuardSettings GuardSettings::from(const QSettings& settings) {
    const GuardSettings defaults;
    GuardSettings read;
    read.clipboardSeconds =
        readConfigNumber(settings, clipboardKey, {0, maxClipboardSeconds}).value_or(defaults.clipboardSeconds);
    read.inactivityMinutes =
        readConfigNumber(settings, inactivityKey, {0, maxInactivityMinutes}).value_or(defaults.inactivityMinutes);
    // Backups have a floor of 1, while the other two settings allow 0.
    read.backupsKept = readConfigNumber(settings, backupsKey, {1, maxBackupsKept}).value_or(defaults.backupsKept);
    return read;
}

GuardSettings GuardSettings::fromConfigFile() {
    const QSettings settings(store::configFilePath(), QSettings::IniFormat);
    return from(settings);
}

void GuardSettings::writeTo(QSettings& settings) const {
    settings.setValue(clipboardKey, QString::number(clipboardSeconds));
    settings.setValue(inactivityKey, QString::number(inactivityMinutes));
    settings.setValue(backupsKey, QString::number(backupsKept));
}

}  // namespace core
