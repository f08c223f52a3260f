/*
 * Keeps the list's rows as CredentialRow values in one vector and answers the view from them: the
 * text of each column, the star in the user column and the header captions. Each row's `shown`
 * records which mask its Password column shows; it is set as rows come in, when a password or all
 * fields are set, and when hiding is switched, and shownPassword turns it into text. Edits change
 * one row in place and signal only the columns they touch, while loads, clears and removals go
 * through reset, insert or remove signals. The column count is four, or five while `showKeyFile_`
 * is set.
 */
#include "credentials/CredentialTableModel.h"

#include "ui/Icons.h"

#include <QIcon>
#include <algorithm>

using namespace credentials;

namespace {

// A space on each side, so "a\nb" reads "a ¶ b".
const QString pilcrow = QStringLiteral(" \u00B6 ");

// The two stars are made once: a list of a hundred thousand rows asks often.
const QIcon& starIcon(bool favourite) {
    static const QIcon grey = ui::img16Icon(ui::img::StarGrey);
    static const QIcon orange = ui::img16Icon(ui::img::StarOrange);
    return favourite ? orange : grey;
}

QString columnCaption(int column) {
    switch (column) {
    case UserColumn: return QStringLiteral("Username");
    case PasswordColumn: return QStringLiteral("Password");
    case UrlColumn: return QStringLiteral("Website URL");
    case DescriptionColumn: return QStringLiteral("Description");
    case KeyFileColumn: return QStringLiteral("Key file");
    // Any other section gets no caption.
    default: return {};
    }
}

}  // namespace

CredentialTableModel::CredentialTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A flat table: only the invisible root has rows.
int CredentialTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }

int CredentialTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return showKeyFile_ ? ResultColumnCount : ColumnCount;
}

// A row with shown HiddenMask shows "******" whatever its password; only Plain shows the password
// itself.
QString CredentialTableModel::shownPassword(const CredentialRow& row) {
    switch (row.shown) {
    case PasswordShown::NewRowMask: return newRowMask;
    case PasswordShown::HiddenMask: return hiddenMask;
    case PasswordShown::Plain: break;
    }
    return row.fields.password;
}

// Rows share one height, so a description keeps to one line in its column.
QString CredentialTableModel::oneLine(const QString& description) {
    // Text without a line break is returned as it is, with no copy built.
    if (!description.contains(u'\r') && !description.contains(u'\n')) return description;
    QString line;
    // Each break of one or two characters becomes three, so the reserve leaves a little room for
    // them.
    line.reserve(description.size() + 8);
    for (qsizetype i = 0; i < description.size(); ++i) {
        const QChar c = description.at(i);
        if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break: "a\r\nb" gives "a ¶ b", while "a\n\nb" gives "a ¶  ¶ b".
            if (c == u'\r' && i + 1 < description.size() && description.at(i + 1) == u'\n') ++i;
            line += pilcrow;
        } else {
            line += c;
        }
    }
    return line;
}

QVariant CredentialTableModel::data(const QModelIndex& index, int role) const {
    // An index past the last row gets nothing.
    if (!index.isValid() || index.row() >= size()) return {};
    const CredentialRow& r = row(index.row());
    // Only the user column carries the star; other columns have no decoration.
    if (role == Qt::DecorationRole) return index.column() == UserColumn ? QVariant(starIcon(r.favourite)) : QVariant();
    // Only the display role has text; every other role gets an empty value.
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case UserColumn: return r.fields.user;
    case PasswordColumn: return shownPassword(r);
    case UrlColumn: return r.fields.url;
    case DescriptionColumn: return oneLine(r.fields.description);
    case KeyFileColumn: return r.keyFilePath;
    default: return {};
    }
}

QVariant CredentialTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles get the base class's answer.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return columnCaption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CredentialTableModel::flags(const QModelIndex& index) const {
    // No item is editable in the view; rows change only through the setters below.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

int CredentialTableModel::positionOf(const QString& dataId) const {
    // A linear scan; the first row with that id wins.
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&dataId](const CredentialRow& r) { return r.dataId == dataId; });
    return found == rows_.end() ? -1 : int(found - rows_.begin());
}

void CredentialTableModel::markNewRows(std::vector<CredentialRow>& rows) const {
    // Only the incoming rows are marked; rows already held keep their mask.
    const PasswordShown shown = passwordsHidden_ ? PasswordShown::NewRowMask : PasswordShown::Plain;
    for (CredentialRow& r : rows) r.shown = shown;
}

void CredentialTableModel::replaceRows(std::vector<CredentialRow> rows) {
    markNewRows(rows);
    // A reset even when `rows` is empty, so views drop every old row.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void CredentialTableModel::appendRows(std::vector<CredentialRow> rows) {
    // No rows, no signal, since an insert range with its last row before its first is invalid.
    // With 10 rows and 3 more, rows 10 to 12 are announced.
    if (rows.empty()) return;
    markNewRows(rows);
    beginInsertRows({}, size(), size() + int(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void CredentialTableModel::clear() {
    if (rows_.empty()) return;
    beginResetModel();
    rows_.clear();
    // Frees the vector's memory as well as its rows.
    rows_.shrink_to_fit();
    endResetModel();
}

// From the last to the first, each run of neighbouring rows in one step.
void CredentialTableModel::removeRowsAt(std::vector<int> positions) {
    // Sorted and without duplicates, so no position is removed twice: {5, 2, 3, 7, 3} becomes {2,
    // 3, 5, 7}.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // Working from the back keeps the lower positions still to remove valid; {2, 3, 5, 7} removes
    // 7, then 5, then 2 to 3 in one step.
    while (!positions.empty()) {
        const int last = positions.back();
        int first = last;
        positions.pop_back();
        while (!positions.empty() && positions.back() == first - 1) {
            first = positions.back();
            positions.pop_back();
        }
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
    }
}

void CredentialTableModel::rowChanged(int position, int firstColumn, int lastColumn) {
    emit dataChanged(index(position, firstColumn), index(position, lastColumn));
}

void CredentialTableModel::setFields(int position, const store::EntryFields& fields) {
    CredentialRow& r = rows_[size_t(position)];
    r.fields = fields;
    // A full edit shows six asterisks while hiding is on, not the new-row mask.
    r.shown = passwordsHidden_ ? PasswordShown::HiddenMask : PasswordShown::Plain;
    rowChanged(position, UserColumn, DescriptionColumn);
}

void CredentialTableModel::setUser(int position, const QString& user) {
    rows_[size_t(position)].fields.user = user;
    rowChanged(position, UserColumn, UserColumn);
}

void CredentialTableModel::setPassword(int position, const QString& password) {
    CredentialRow& r = rows_[size_t(position)];
    r.fields.password = password;
    r.shown = passwordsHidden_ ? PasswordShown::HiddenMask : PasswordShown::Plain;
    rowChanged(position, PasswordColumn, PasswordColumn);
}

void CredentialTableModel::setUrl(int position, const QString& url) {
    rows_[size_t(position)].fields.url = url;
    rowChanged(position, UrlColumn, UrlColumn);
}

void CredentialTableModel::setDescription(int position, const QString& description) {
    rows_[size_t(position)].fields.description = description;
    rowChanged(position, DescriptionColumn, DescriptionColumn);
}

void CredentialTableModel::setFavourite(int position, bool favourite) {
    rows_[size_t(position)].favourite = favourite;
    // The star sits in the user column, so only that cell is repainted.
    rowChanged(position, UserColumn, UserColumn);
}

void CredentialTableModel::setPasswordsHidden(bool hidden) {
    passwordsHidden_ = hidden;
    const PasswordShown shown = hidden ? PasswordShown::HiddenMask : PasswordShown::Plain;
    for (CredentialRow& r : rows_) r.shown = shown;
    // Every row takes the six-asterisk mask or its plain text; only the Password column is
    // repainted.
    if (!rows_.empty()) emit dataChanged(index(0, PasswordColumn), index(size() - 1, PasswordColumn));
}

void CredentialTableModel::setShowsKeyFileColumn(bool shown) {
    // Setting the current state again sends no signal; otherwise column 4 is announced as inserted
    // or removed around the flag change.
    if (shown == showKeyFile_) return;
    if (shown) {
        beginInsertColumns({}, KeyFileColumn, KeyFileColumn);
        showKeyFile_ = true;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, KeyFileColumn, KeyFileColumn);
        showKeyFile_ = false;
        endRemoveColumns();
    }
}
