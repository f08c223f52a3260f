#pragma once

#include <QTableView>
#include <vector>

class CredentialTableModel;

// The report-style credential list `lstpwd`: fixed column widths, whole-row
// multi-selection, one row height for every row, and nothing made per row.
class CredentialTableView : public QTableView {
    Q_OBJECT
public:
    explicit CredentialTableView(CredentialTableModel* rows, QWidget* parent = nullptr);

    // The selected rows' positions, first to last in list order.
    std::vector<int> selectedPositions() const;
    // The first selected row in list order, or -1.
    int firstSelectedPosition() const;
    // Makes `position` the current and only selected row, and shows it.
    void selectOnly(int position);
    void selectOnly(const std::vector<int>& positions);

    // The width each column had before a person changed it.
    static int designWidth(int column);

signals:
    // A double click anywhere in the list, on a row or not.
    void listDoubleClicked();
    void escapePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setUpHeaders();
    int uniformRowHeight() const;
    void sizeNewColumns(int first, int last);
    // The columns are wider than the list's usual place; with no row there
    // is nothing to scroll to, so the bar only comes with the rows.
    void showScrollBarForRows();
    void frameCurrentRow(QPainter& painter) const;
};
