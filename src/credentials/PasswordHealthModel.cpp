/*
 * A flat table model over the health report's rows. setRows replaces all of them inside a model
 * reset, and data() maps each column to one field of the row. Only the top level has rows and
 * columns, so views see a table and never a tree.
 */
#include "credentials/PasswordHealthModel.h"

namespace credentials {

void PasswordHealthModel::setRows(std::vector<core::HealthRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int PasswordHealthModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int PasswordHealthModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PasswordHealthModel::data(const QModelIndex& index, int role) const {
    // An index past the current rows, such as one held from before a reset, gives nothing.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const core::HealthRow& row = rowAt(index.row());
    // The reasons column also shows each reason on its own line as a tooltip. This check comes
    // before the display-role test, which would otherwise reject the tooltip role.
    if (role == Qt::ToolTipRole && index.column() == ReasonsColumn) return row.reasons().join(QLatin1Char('\n'));
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case KeyFileColumn: return row.keyFilePath;
    case UserColumn: return row.user;
    case AddressColumn: return row.url;
    case ReasonsColumn: return row.reasonsText();
    case SeverityColumn: return row.severity;
    default: return {};
    }
}

QVariant PasswordHealthModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case KeyFileColumn: return QStringLiteral("Key file");
    case UserColumn: return QStringLiteral("Username");
    case AddressColumn: return QStringLiteral("Website URL");
    case ReasonsColumn: return QStringLiteral("Reasons");
    case SeverityColumn: return QStringLiteral("Severity");
    default: return {};
    }
}

}  // namespace credentials
