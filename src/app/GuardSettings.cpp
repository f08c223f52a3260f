/*
 * Loads and saves the three protection numbers as decimal text in the INI settings file. read()
 * starts from a default-constructed object and takes each stored value only if it is a whole
 * number inside its range.
 */
#include "app/GuardSettings.h"

#include "app/Settings.h"

#include <QSettings>

namespace app {
namespace {

const QString clipboardKey = QStringLiteral("guard/clipboard_seconds");
const QString inactivityKey = QStringLiteral("guard/inactivity_minutes");
const QString backupsKey = QStringLiteral("guard/backups_kept");

// Surrounding spaces are ignored, so " 30 " reads as 30; text, or a number outside
// lowest..highest, gives the fallback.
int readNumber(const QSettings& settings, const QString& key, int fallback, int lowest, int highest) {
    bool ok = false;
    const int value = settings.value(key).toString().trimmed().toInt(&ok);
    return ok && value >= lowest && value <= highest ? value : fallback;
}

}  // namespace

GuardSettings GuardSettings::read() {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    const GuardSettings defaults;
    GuardSettings read;
    read.clipboardSeconds = readNumber(settings, clipboardKey, defaults.clipboardSeconds, 0, maxClipboardSeconds);
    read.inactivityMinutes =
        readNumber(settings, inactivityKey, defaults.inactivityMinutes, 0, maxInactivityMinutes);
    // Unlike the other two, at least one backup is kept, so a stored 0 reads as the default.
    read.backupsKept = readNumber(settings, backupsKey, defaults.backupsKept, 1, maxBackupsKept);
    return read;
}

void GuardSettings::write() const {
    writeSettings([this](QSettings& settings) {
        settings.setValue(clipboardKey, QString::number(clipboardSeconds));
        settings.setValue(inactivityKey, QString::number(inactivityMinutes));
        settings.setValue(backupsKey, QString::number(backupsKept));
    });
}

}  // namespace app
