/*
 * Adds the program to the desktop session's start-up list and takes it out again. One AutoStart
 * implementation is picked at compile time. On Windows it uses QSettings on the current user's Run
 * key; elsewhere it uses a .desktop file in the XDG autostart folder. Write failures are thrown as
 * std::runtime_error, and the free functions only forward to the shared instance.
 */
#include "app/AutoStart.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>

namespace app {
namespace {

#ifdef Q_OS_WIN
class RegistryAutoStart final : public AutoStart {
public:
    void set(const QString& name, const QString& executablePath) override {
        QSettings run = key();
        run.setValue(name, autoStartCommand(QDir::toNativeSeparators(executablePath)));
        run.sync();
        // QSettings reports a write error only through status, and only once sync has run, so the
        // check comes after sync.
        if (run.status() != QSettings::NoError) throw std::runtime_error("Could not write the Run value");
    }
    void remove(const QString& name) override {
        QSettings run = key();
        run.remove(name);
        // Status is not checked here, so removing on Windows never throws, whether or not the
        // value was there.
        run.sync();
    }
    bool isSet(const QString& name) const override { return key().contains(name); }

private:
    static QSettings key() {
        // Registry64Format reads and writes the 64-bit view of the key.
        return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\run"),
                         QSettings::Registry64Format);
    }
};
using PlatformAutoStart = RegistryAutoStart;
#else
// Desktop entries quote with double quotes and escape ", `, $ and \ inside.
QString desktopQuoted(const QString& path) {
    // For example, /opt/a"b becomes "/opt/a\"b", and a $ in the path becomes \$.
    QString escaped;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') escaped += u'\\';
        escaped += c;
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

class XdgAutoStart final : public AutoStart {
public:
    void set(const QString& name, const QString& executablePath) override {
        // mkpath creates the autostart folder and any missing parents; a folder that already
        // exists is fine.
        QDir().mkpath(folder());
        // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
        // write leaves any earlier entry as it was.
        QSaveFile file(entryPath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            throw std::runtime_error("Could not write the autostart entry " + file.fileName().toStdString());
        // Exec is the quoted path plus /hidden, the same command autoStartCommand builds for the
        // registry.
        const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 /hidden\n"
                                             "X-GNOME-Autostart-enabled=true\n")
                                  .arg(name, desktopQuoted(executablePath));
        file.write(entry.toUtf8());
        if (!file.commit())
            throw std::runtime_error("Could not write the autostart entry " + file.fileName().toStdString());
    }
    void remove(const QString& name) override {
        QFile file(entryPath(name));
        // A missing entry is no error; only a failed removal of an existing one throws.
        if (file.exists() && !file.remove())
            throw std::runtime_error("Could not remove the autostart entry " + file.fileName().toStdString());
    }
    bool isSet(const QString& name) const override { return QFile::exists(entryPath(name)); }

private:
    static QString folder() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/autostart");
    }
    static QString entryPath(const QString& name) { return folder() + QLatin1Char('/') + name + QStringLiteral(".desktop"); }
};
using PlatformAutoStart = XdgAutoStart;
#endif

}  // namespace

AutoStart& AutoStart::platform() {
    // A function-local static is built on first use, and C++11 makes its initialisation
    // thread-safe.
    static PlatformAutoStart instance;
    return instance;
}

QString autoStartCommand(const QString& executablePath) {
    // For C:\Apps\app.exe the command is "C:\Apps\app.exe" /hidden; the path is wrapped in quotes
    // but not escaped.
    return QLatin1Char('"') + executablePath + QStringLiteral("\" /hidden");
}

void setAutoStart(const QString& name, const QString& executablePath) {
    AutoStart::platform().set(name, executablePath);
}
void removeAutoStart(const QString& name) { AutoStart::platform().remove(name); }
bool isAutoStart(const QString& name) { return AutoStart::platform().isSet(name); }

}  // namespace app
