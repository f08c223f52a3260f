// Reading config.ini, which the person may edit or copy from anywhere: Qt's
// INI parser, then every number the program reads from it. Whatever the file
// holds, each value comes back inside its range or as its default, so that
// nothing absurd reaches the window's placement or the guards' timers.
//
// Input: the bytes of a config.ini.
#include "core/GuardSettings.h"
#include "core/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

const QString& scratchFolder() {
    static std::unique_ptr<QTemporaryDir> dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/keyfold-fuzz-XXXXXX"));
    }();
    static const QString folder = dir->path() + u'/';
    return folder;
}

void require(bool condition) {
    if (!condition) std::abort();
}

bool inRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

void checkWidths(const QList<int>& widths) {
    require(!widths.isEmpty() && widths.size() <= 16);
    for (int width : widths) require(inRange(width, 1, core::WindowPlacement::farthest));
}

void checkSettings(const QSettings& settings) {
    const core::GuardSettings guard = core::GuardSettings::from(settings);
    require(inRange(guard.clipboardSeconds, 0, core::GuardSettings::maxClipboardSeconds));
    require(inRange(guard.inactivityMinutes, 0, core::GuardSettings::maxInactivityMinutes));
    require(inRange(guard.backupsKept, 1, core::GuardSettings::maxBackupsKept));
    const std::optional<core::WindowPlacement> placement = core::WindowPlacement::from(settings);
    if (!placement) return;
    constexpr int far = core::WindowPlacement::farthest;
    require(inRange(placement->position.x(), -far, far) && inRange(placement->position.y(), -far, far));
    require(inRange(placement->size.width(), 1, far) && inRange(placement->size.height(), 1, far));
    checkWidths(placement->paneWidths);
    checkWidths(placement->columnWidths);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A name of its own per input: QSettings keeps what it parsed of a path.
    static quint64 run = 0;
    const QString path = scratchFolder() + QStringLiteral("config-%1.ini").arg(++run);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    {
        const QSettings settings(path, QSettings::IniFormat);
        checkSettings(settings);
    }
    QFile::remove(path);
    return 0;
}
