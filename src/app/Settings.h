#pragma once

#include <QString>

namespace app {

// config.ini in the configuration folder (next to the executable for a
// portable copy): section "system", key "tray".
QString settingsPath();
// The stored "tray" value, "1" when missing.
QString readTraySetting();
void writeTraySetting(bool minimiseToTray);  // throws std::runtime_error when it cannot be written

}  // namespace app
