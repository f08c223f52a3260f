#pragma once

#include <QString>

namespace app {

// config.ini next to the executable: section "system", key "tray".
QString settingsPath();
// The stored "tray" value, "1" when missing.
QString readTraySetting();
void writeTraySetting(bool minimiseToTray);  // throws std::runtime_error when it cannot be written

}  // namespace app
