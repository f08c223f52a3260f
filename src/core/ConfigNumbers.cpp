/*
 * Reads whole numbers from settings as text and accepts them only inside a given range, returning
 * nullopt otherwise. Trimming, parsing and the range check are shared by both readers. The list
 * reader splits on spaces and rejects the whole value if any part is bad, or if there are too many
 * or too few parts.
 */
#include "core/ConfigNumbers.h"

#include <QSettings>
#include <QStringList>

namespace core {
namespace {

std::optional<int> numberIn(QStringView text, NumberRange range) {
    bool ok = false;
    // A missing key reads as an empty string, which fails toInt and so gives nullopt.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || !range.contains(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> readConfigNumber(const QSettings& settings, const QString& key, NumberRange range) {
    return numberIn(settings.value(key).toString(), range);
}

std::optional<QList<int>> readConfigNumbers(const QSettings& settings, const QString& key, NumberRange range,
                                            qsizetype fewest, qsizetype most) {
    const QString text = settings.value(key).toString();
    QList<int> numbers;
    for (const QStringView part : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
        const std::optional<int> number = numberIn(part, range);
        // With most set to 2, "1 2 3" fails when the third part arrives. A missing key with fewest
        // at 0 gives an empty list.
        if (!number || numbers.size() == most) return std::nullopt;
        numbers << *number;
    }
    if (numbers.size() < fewest) return std::nullopt;
    return numbers;
}

}  // namespace core
