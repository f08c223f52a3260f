#pragma once

#include <QList>
#include <QString>
#include <optional>

class QSettings;

// Whole numbers read from config.ini. The file is the person's to edit (or
// to copy from elsewhere): a value out of its range reads as missing, so that
// its reader falls back to the default, and no absurd number ever reaches the
// arithmetic that places a window or times a lock.
namespace core {

struct NumberRange {
    int lowest = 0;
    int highest = 0;
    bool contains(int value) const { return value >= lowest && value <= highest; }
};

// One number, blanks around it allowed.
std::optional<int> readConfigNumber(const QSettings& settings, const QString& key, NumberRange range);

// Blank-separated numbers, each in `range`, at least `fewest` and at most
// `most` of them.
std::optional<QList<int>> readConfigNumbers(const QSettings& settings, const QString& key, NumberRange range,
                                            qsizetype fewest, qsizetype most);

}  // namespace core
