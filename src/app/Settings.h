#pragma once

#include <QSettings>
#include <QString>
#include <functional>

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

// What `read` makes of config.ini (core::GuardSettings::from, ...).
template <typename Read>
auto readSettings(Read&& read) {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    return read(settings);
}

}  // namespace app
