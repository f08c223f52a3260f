#pragma once

#include <QString>
#include <functional>

class QSettings;

namespace app {

// config.ini in the configuration folder (next to the executable for a
// portable copy): section "system", key "tray".
QString settingsPath();
// The stored "tray" value, "1" when missing.
QString readTraySetting();
void writeTraySetting(bool minimiseToTray);  // throws std::runtime_error when it cannot be written

// Lets `change` set values in config.ini and writes them out; a file made
// here is readable by its owner only. Throws std::runtime_error when the
// file cannot be written.
void writeSettings(const std::function<void(QSettings&)>& change);

}  // namespace app
