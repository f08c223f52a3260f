#pragma once

class QSettings;

namespace core {

// config.ini, section "guard": how long a copied secret stays on the
// clipboard, how long the program may sit untouched before the session
// ends, and how many automatic backups are kept. Zero seconds or minutes
// means "never".
struct GuardSettings {
    static constexpr int maxClipboardSeconds = 3600;
    static constexpr int maxInactivityMinutes = 1440;
    static constexpr int maxBackupsKept = 100;

    int clipboardSeconds = 10;
    int inactivityMinutes = 5;
    int backupsKept = 10;

    // Values missing or out of range read as their defaults.
    static GuardSettings from(const QSettings& settings);
    // The same, from the config.ini beside the database the store uses.
    static GuardSettings fromConfigFile();
    void writeTo(QSettings& settings) const;

    bool operator==(const GuardSettings&) const = default;
};

}  // namespace core
