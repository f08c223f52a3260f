/*
 * Holds a fixed table of known CSV export formats and turns one of them into a CsvLayout for a
 * given header row. Each rule gives its column names, the field each feeds, the group separator
 * and whether a leading root group is dropped. recogniseFormat tries the rules in table order and
 * keeps the first whose required columns all appear in the header. formatNamed picks a rule by its
 * name, ignoring letter case, and lays it over the header the same way. Header names match after
 * trimming and case folding.
 */
#include "core/CsvFormats.h"

#include <vector>

namespace core {
namespace {

// One expected header name and the field it feeds; a missing required column rejects the whole
// rule, while a missing optional one leaves the field at -1.
struct ColumnRule {
    CsvField field;
    const char* name;
    bool required;
};

// name is the key formatNamed matches without regard to case and the text formatNames lists;
// groupSeparator and dropRootGroup are copied into the layout unchanged.
struct FormatRule {
    const char* name;
    const char* title;
    char groupSeparator;
    bool dropRootGroup;
    std::vector<ColumnRule> columns;
};

using F = CsvField;
constexpr bool required = true;
constexpr bool optional = false;

// Tried in this order: a format whose columns are a subset of another's
// comes after it (Firefox's three columns are in every browser's file).
const std::vector<FormatRule>& formatRules() {
    // A function-local static, built on the first call and shared by every later one.
    static const std::vector<FormatRule> rules = {
        // Organisation exports name "collections" instead of "folder" and
        // have no "favorite".
        {"bitwarden", "Bitwarden", '/', false,
         {{F::Group, "folder", optional},
          {F::Favourite, "favorite", optional},
          {F::Type, "type", required},
          {F::Title, "name", required},
          {F::Notes, "notes", optional},
          {F::Url, "login_uri", required},
          {F::User, "login_username", required},
          {F::Password, "login_password", required},
          {F::Totp, "login_totp", optional}}},
        // Older versions write no TOTP column.
        {"keepassxc", "KeePassXC", '/', true,
         {{F::Group, "Group", required},
          {F::Title, "Title", required},
          {F::User, "Username", required},
          {F::Password, "Password", required},
          {F::Url, "URL", required},
          {F::Notes, "Notes", required},
          {F::Totp, "TOTP", optional}}},
        {"lastpass", "LastPass", '\\', false,
         {{F::Url, "url", required},
          {F::User, "username", required},
          {F::Password, "password", required},
          {F::Totp, "totp", optional},
          {F::Notes, "extra", required},
          {F::Title, "name", required},
          {F::Group, "grouping", required},
          {F::Favourite, "fav", optional}}},
        {"1password", "1Password", '/', false,
         {{F::Title, "Title", required},
          {F::Url, "Url", required},
          {F::User, "Username", required},
          {F::Password, "Password", required},
          {F::Totp, "OTPAuth", optional},
          {F::Favourite, "Favorite", optional},
          {F::Notes, "Notes", optional}}},
        {"chrome", "Chrome, Chromium, Edge or Brave", '/', false,
         {{F::Title, "name", required},
          {F::Url, "url", required},
          {F::User, "username", required},
          {F::Password, "password", required},
          {F::Notes, "note", optional}}},
        {"firefox", "Firefox", '/', false,
         {{F::Url, "url", required}, {F::User, "username", required}, {F::Password, "password", required}}},
    };
    return rules;
}

// Blanks and case are ignored, so " Login_URI" and "login_uri" compare equal.
QString comparable(const QString& name) { return name.trimmed().toCaseFolded(); }

std::optional<CsvFormat> laidOver(const FormatRule& rule, const QStringList& header) {
    CsvFormat format{QString::fromLatin1(rule.name), QString::fromLatin1(rule.title), {}};
    format.layout.groupSeparator = QChar::fromLatin1(rule.groupSeparator);
    format.layout.dropRootGroup = rule.dropRootGroup;
    for (const ColumnRule& column : rule.columns) {
        // headerColumn returns the leftmost match, so a header name that appears twice maps to its
        // first column.
        const int at = headerColumn(header, QString::fromLatin1(column.name));
        // The first missing required column ends the attempt; an optional one falls through and is
        // stored as -1.
        if (at < 0 && column.required) return std::nullopt;
        format.layout.setColumn(column.field, at);
    }
    return format;
}

}  // namespace

// Group, Favourite and Type are left out of the check, so a layout that maps only those gives no
// text.
bool CsvLayout::givesText() const {
    for (CsvField field : {F::User, F::Password, F::Url, F::Title, F::Notes, F::Totp})
        if (column(field) >= 0) return true;
    return false;
}

// The wanted name is normalised once, and each header cell is normalised as it is compared.
int headerColumn(const QStringList& header, const QString& name) {
    const QString wanted = comparable(name);
    for (qsizetype i = 0; i < header.size(); ++i)
        if (comparable(header[i]) == wanted) return int(i);
    return -1;
}

// Example: the header url,username,password fails Bitwarden on "type", KeePassXC on "Group",
// LastPass on "extra", 1Password on "Title" and Chrome on "name", then matches Firefox with Url 0,
// User 1 and Password 2.
std::optional<CsvFormat> recogniseFormat(const QStringList& header) {
    for (const FormatRule& rule : formatRules())
        if (auto format = laidOver(rule, header)) return format;
    return std::nullopt;
}

// An unknown name gives nothing without reading the header, and a known name whose required
// columns are missing also gives nothing, with no other rule tried.
std::optional<CsvFormat> formatNamed(const QString& name, const QStringList& header) {
    for (const FormatRule& rule : formatRules())
        if (name.compare(QLatin1String(rule.name), Qt::CaseInsensitive) == 0) return laidOver(rule, header);
    return std::nullopt;
}

// The names come in table order, the same order recogniseFormat tries.
QStringList formatNames() {
    QStringList names;
    for (const FormatRule& rule : formatRules()) names << QString::fromLatin1(rule.name);
    return names;
}

}  // namespace core
