/*
 * Reads and writes config.ini through QSettings in INI format. Reads open the file directly and
 * take defaults for anything missing. Every write goes through writeSettings: it first makes sure
 * the file exists with owner-only access, then lets the caller set values, syncs them, and throws
 * if either step failed.
 */
#include "app/Settings.h"

#include "store/DatabasePath.h"
#include "store/PrivateFile.h"

#include <QSettings>
#include <stdexcept>

namespace app {
namespace {
const QString trayKey = QStringLiteral("system/tray");
}

QString settingsPath() { return store::configFilePath(); }

QString readTraySetting() {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    return settings.value(trayKey, QStringLiteral("1")).toString();
}

void writeTraySetting(bool minimiseToTray) {
    writeSettings([minimiseToTray](QSettings& settings) {
        settings.setValue(trayKey, minimiseToTray ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void writeSettings(const std::function<void(QSettings&)>& change) {
    const QString path = settingsPath();
    // QSettings keeps the mode of the file it rewrites; a file it made itself
    // would get the umask's.
    bool written = store::createPrivateFile(path);
    if (written) {
        QSettings settings(path, QSettings::IniFormat);
        change(settings);
        settings.sync();
        // status() reflects the sync just done, so an access or format error leaves written false
        // and falls through to the throw.
        written = settings.status() == QSettings::NoError;
    }
    if (!written) throw std::runtime_error("Could not write the settings file " + path.toStdString());
}

}  // namespace app
