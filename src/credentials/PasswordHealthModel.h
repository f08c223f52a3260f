#pragma once

#include "core/PasswordHealth.h"

#include <QAbstractTableModel>
#include <vector>

namespace credentials {

// The report's rows for the view: key file, user name, address, reasons and
// severity. The rows hold no password.
class PasswordHealthModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { KeyFileColumn, UserColumn, AddressColumn, ReasonsColumn, SeverityColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<core::HealthRow> rows);
    void clear() { setRows({}); }
    const core::HealthRow& rowAt(int row) const { return rows_[std::size_t(row)]; }
    const std::vector<core::HealthRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<core::HealthRow> rows_;
};

}  // namespace credentials
