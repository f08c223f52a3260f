#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Which column of a CSV file holds what: recognised by the header row for
// the browsers and password managers people come from, or chosen by the
// person for any other file.
namespace core {

enum class CsvField { User, Password, Url, Title, Notes, Group, Totp, Favourite, Type };
inline constexpr int csvFieldCount = 9;

// The columns chosen for the fields (-1: none) and how group paths read.
struct CsvLayout {
    std::array<int, csvFieldCount> columns{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    QChar groupSeparator = u'/';
    // KeePassXC starts every group path at its own root group, "Root".
    bool dropRootGroup = false;

    int column(CsvField field) const { return columns[std::size_t(field)]; }
    void setColumn(CsvField field, int column) { columns[std::size_t(field)] = column; }
    // Whether any column that gives a credential text is chosen.
    bool givesText() const;
};

struct CsvFormat {
    QString name;   // for the command line: "chrome", "bitwarden", ...
    QString title;  // for people: "Bitwarden"
    CsvLayout layout;
};

// The first known format whose columns the header holds. Letter case and
// blanks around the names do not count; the order of the columns does not
// either.
std::optional<CsvFormat> recogniseFormat(const QStringList& header);

// The format of that name laid over this header, or nothing when the name
// is unknown or the header lacks one of its columns.
std::optional<CsvFormat> formatNamed(const QString& name, const QStringList& header);
QStringList formatNames();

// The column of the header with this name, compared as recogniseFormat
// compares, or -1.
int headerColumn(const QStringList& header, const QString& name);

}  // namespace core
