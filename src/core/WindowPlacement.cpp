#include "core/WindowPlacement.h"

#include "core/ConfigNumbers.h"

#include <QSettings>
#include <QStringList>

namespace core {
namespace {

const QString positionKey = QStringLiteral("window/position");
const QString sizeKey = QStringLiteral("window/size");
const QString panesKey = QStringLiteral("window/panes");
const QString columnsKey = QStringLiteral("window/columns");

constexpr NumberRange coordinate{-WindowPlacement::farthest, WindowPlacement::farthest};
constexpr NumberRange length{1, WindowPlacement::farthest};
// More panes or columns than any list of the window has.
constexpr qsizetype mostWidths = 16;

// Numbers are kept as blank-separated text: readable in the file, and free
// of the commas QSettings would quote or split.
QString joined(const QList<int>& numbers) {
    QStringList parts;
    for (int number : numbers) parts << QString::number(number);
    return parts.join(u' ');
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::from(const QSettings& settings) {
    const auto position = readConfigNumbers(settings, positionKey, coordinate, 2, 2);
    const auto size = readConfigNumbers(settings, sizeKey, length, 2, 2);
    const auto panes = readConfigNumbers(settings, panesKey, length, 1, mostWidths);
    const auto columns = readConfigNumbers(settings, columnsKey, length, 1, mostWidths);
    if (!position || !size || !panes || !columns) return std::nullopt;
    return WindowPlacement{{position->at(0), position->at(1)}, {size->at(0), size->at(1)}, *panes, *columns};
}

void WindowPlacement::writeTo(QSettings& settings) const {
    settings.setValue(positionKey, joined({position.x(), position.y()}));
    settings.setValue(sizeKey, joined({size.width(), size.height()}));
    settings.setValue(panesKey, joined(paneWidths));
    settings.setValue(columnsKey, joined(columnWidths));
}

}  // namespace core
