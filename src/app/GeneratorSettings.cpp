#include "app/GeneratorSettings.h"

#include "app/Settings.h"

#include <QSettings>
#include <stdexcept>

namespace app {
namespace {
const QString lookAlikesKey = QStringLiteral("generator/nolookalikes");
}

bool readLeaveOutLookAlikes() {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    return settings.value(lookAlikesKey, QStringLiteral("0")).toString() == QLatin1String("1");
}

void writeLeaveOutLookAlikes(bool leaveOut) {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(lookAlikesKey, leaveOut ? QStringLiteral("1") : QStringLiteral("0"));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error("Could not write the settings file " + settingsPath().toStdString());
}

}  // namespace app
