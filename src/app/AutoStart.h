#pragma once

#include <QString>
#include <memory>

namespace app {

inline const QString autoStartName = QStringLiteral("Korvane Keyfold");

// Starting with the desktop session: the registry Run value on Windows, an
// XDG autostart entry elsewhere. The entry runs "<executable>" /hidden.
class AutoStart {
public:
    virtual ~AutoStart() = default;
    virtual void set(const QString& name, const QString& executablePath) = 0;
    virtual void remove(const QString& name) = 0;  // a missing entry is no error
    virtual bool isSet(const QString& name) const = 0;

    static AutoStart& platform();
};

void setAutoStart(const QString& name, const QString& executablePath);
void removeAutoStart(const QString& name);
bool isAutoStart(const QString& name);

// The command the entry runs: the quoted executable path and " /hidden".
QString autoStartCommand(const QString& executablePath);

}  // namespace app
