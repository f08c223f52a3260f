/*
 * Saves and restores the main window's placement as four blank-separated number lists in the
 * settings file. read parses each list through numbers, which rejects any non-integer part, an
 * empty list or, for position and size, a count other than two; write joins the values back and
 * stores them through writeSettings. Reading is all or nothing: one bad key discards the whole
 * placement.
 */
#include "app/WindowPlacement.h"

#include "app/Settings.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>

namespace app {
namespace {

const QString positionKey = QStringLiteral("window/position");
const QString sizeKey = QStringLiteral("window/size");
const QString panesKey = QStringLiteral("window/panes");
const QString columnsKey = QStringLiteral("window/columns");

// Numbers are kept as blank-separated text: readable in the file, and free
// of the commas QSettings would quote or split.
QString joined(const QList<int>& numbers) {
    QStringList parts;
    for (int number : numbers) parts << QString::number(number);
    // For example {640, 480} is stored as "640 480".
    return parts.join(u' ');
}

std::optional<QList<int>> numbers(const QSettings& settings, const QString& key, qsizetype count = -1) {
    QList<int> read;
    // SkipEmptyParts lets doubled blanks pass: "10  20" reads as 10 and 20, while "10 x" fails.
    for (const QString& part : settings.value(key).toString().split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        read << part.toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // A count of -1 accepts any non-empty length, as the pane and column lists need.
    if (read.isEmpty() || (count >= 0 && read.size() != count)) return std::nullopt;
    return read;
}

bool allPositive(const QList<int>& values) {
    return std::all_of(values.begin(), values.end(), [](int value) { return value > 0; });
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::read() {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    const auto position = numbers(settings, positionKey, 2);
    const auto size = numbers(settings, sizeKey, 2);
    const auto panes = numbers(settings, panesKey);
    const auto columns = numbers(settings, columnsKey);
    if (!position || !size || !panes || !columns) return std::nullopt;
    // Position may be zero or negative; each size, pane and column width must be above zero, so a
    // stored 0 voids the whole read.
    if (!allPositive(*size) || !allPositive(*panes) || !allPositive(*columns)) return std::nullopt;
    return WindowPlacement{{position->at(0), position->at(1)}, {size->at(0), size->at(1)}, *panes, *columns};
}

void WindowPlacement::write() const {
    writeSettings([this](QSettings& settings) {
        settings.setValue(positionKey, joined({position.x(), position.y()}));
        settings.setValue(sizeKey, joined({size.width(), size.height()}));
        settings.setValue(panesKey, joined(paneWidths));
        settings.setValue(columnsKey, joined(columnWidths));
    });
}

}  // namespace app
