/*
 * Turns parsed CSV rows into ImportRecords through a CsvLayout. Each field is read from the column
 * the layout assigns it. Title, notes and TOTP are folded into one description, and the group path
 * is split into names. A row whose Type column names anything but a login loses its user name and
 * password. A row left with no user name, password, address or description is only counted.
 */
#include "core/CsvRecords.h"

namespace core {
namespace {

// QStringList::value gives an empty string when the row is shorter than the column index, so short
// rows read as empty fields.
QString field(const CsvRow& row, const CsvLayout& layout, CsvField which) {
    const int column = layout.column(which);
    return column >= 0 ? row.fields.value(column) : QString();
}

// "1" everywhere; 1Password also writes "true".
bool isFavourite(const QString& text) {
    // Any other text, empty text included, reads as not a favourite.
    const QString flag = text.trimmed();
    return flag == QLatin1String("1") || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Bitwarden's notes, cards and identities have no login: they keep their
// name and notes only.
bool isLogin(const QString& type) { return type.trimmed().compare(QLatin1String("login"), Qt::CaseInsensitive) == 0; }

QStringList groupNames(const QString& path, const CsvLayout& layout) {
    QStringList names;
    // With '/', "/Work//Mail/" gives {"Work", "Mail"}; names that are kept are not trimmed.
    for (const QString& name : path.split(layout.groupSeparator))
        if (!name.trimmed().isEmpty()) names << name;
    // Only a first name that is exactly "Root", with case and blanks counting, is removed.
    if (layout.dropRootGroup && !names.isEmpty() && names.front() == QLatin1String("Root")) names.removeFirst();
    return names;
}

QString description(const QString& title, const QString& notes, const QString& totp) {
    QStringList lines;
    if (!title.isEmpty()) lines << title;
    if (!notes.isEmpty()) lines << notes;
    if (!totp.isEmpty()) lines << QStringLiteral("TOTP: ") + totp;
    // Example: title "Mail", empty notes and TOTP "ABC" give "Mail", the line break, then "TOTP:
    // ABC".
    return lines.join(descriptionLineBreak);
}

}  // namespace

CsvRecords readRecords(const CsvTable& table, const CsvLayout& layout) {
    CsvRecords result;
    result.records.reserve(table.rows.size());
    for (const CsvRow& row : table.rows) {
        const auto get = [&](CsvField which) { return field(row, layout, which); };
        const QString title = get(CsvField::Title), notes = get(CsvField::Notes), totp = get(CsvField::Totp);
        ImportRecord record{row.line,
                            groupNames(get(CsvField::Group), layout),
                            get(CsvField::User),
                            get(CsvField::Password),
                            get(CsvField::Url),
                            description(title, notes, totp),
                            isFavourite(get(CsvField::Favourite))};
        // The rule applies only when the layout maps a Type column; without one, every row keeps
        // its user name and password.
        if (layout.column(CsvField::Type) >= 0 && !isLogin(get(CsvField::Type))) {
            record.user.clear();
            record.password.clear();
        }
        // This runs after the Type rule, so a row that is not a login and has no title, notes,
        // TOTP or address counts as empty.
        if (record.user.isEmpty() && record.password.isEmpty() && record.url.isEmpty() && record.description.isEmpty()) {
            ++result.emptyRows;
            continue;
        }
        // Only kept records can set hasGroups; rows skipped as empty never do.
        result.hasGroups = result.hasGroups || !record.group.isEmpty();
        result.records.push_back(std::move(record));
    }
    return result;
}

}  // namespace core
