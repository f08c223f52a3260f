#pragma once

#include <QTreeWidget>

// The report-style credential list `lstpwd`: four fixed columns, whole-row
// multi-selection, grid lines, and a background striped by row position.
class CredentialListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CredentialListView(QWidget* parent = nullptr);
    ~CredentialListView() override;

    // Even rows white, odd rows a light grey: the colour follows the position,
    // so rows below a removed one change colour.
    static QColor stripeColour(int rowPosition);

    // Search results show the key file of each row in one more column; a
    // key file's own list keeps its four.
    void showKeyFileColumn(bool shown);

signals:
    // A double click anywhere in the list, on a row or not.
    void listDoubleClicked();

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The columns are wider than the list's usual place; with no row there is
    // nothing to scroll to, so the bar only comes with the rows.
    void showScrollBarForRows();
    void drawGrid(QPainter* painter, const QRect& rowRect) const;
};
