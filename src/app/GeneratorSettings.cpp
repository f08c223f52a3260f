#include "app/GeneratorSettings.h"

#include "app/Settings.h"

#include <QSettings>

namespace app {
namespace {
const QString lookAlikesKey = QStringLiteral("generator/nolookalikes");
}

bool readLeaveOutLookAlikes() {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    return settings.value(lookAlikesKey, QStringLiteral("0")).toString() == QLatin1String("1");
}

void writeLeaveOutLookAlikes(bool leaveOut) {
    writeSettings([leaveOut](QSettings& settings) {
        settings.setValue(lookAlikesKey, leaveOut ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

}  // namespace app
