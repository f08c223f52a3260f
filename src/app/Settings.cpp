#include "app/Settings.h"

#include "store/DatabasePath.h"

#include <QSettings>
#include <stdexcept>

namespace app {
namespace {
const QString trayKey = QStringLiteral("system/tray");
}

QString settingsPath() { return store::configFolder() + QStringLiteral("config.ini"); }

QString readTraySetting() {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    return settings.value(trayKey, QStringLiteral("1")).toString();
}

void writeTraySetting(bool minimiseToTray) {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(trayKey, minimiseToTray ? QStringLiteral("1") : QStringLiteral("0"));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error("Could not write the settings file " + settingsPath().toStdString());
}

}  // namespace app
