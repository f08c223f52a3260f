/*
 * A QTableView set up as a report-style credential list over a CredentialTableModel. The
 * constructor fixes selection, editing and header behaviour, then ties the model's row signals to
 * the scroll-bar policy and its column signal to column sizing. Every row takes one height,
 * computed once from the style for a sample text and the grey star icon. The selection helpers
 * read and set whole-row selections by row position. The paint, focus, key and double-click
 * overrides add a frame around the current row, a first-row selection on keyboard entry, and the
 * escapePressed and listDoubleClicked signals.
 */
#include "credentials/CredentialTableView.h"

#include "credentials/CredentialRowDelegate.h"
#include "credentials/CredentialRow.h"
#include "credentials/CredentialTableModel.h"
#include "ui/Icons.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

CredentialTableView::CredentialTableView(CredentialTableModel* rows, QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("lstpwd"));
    setAccessibleName(QStringLiteral("Credentials"));
    // The model must be set before setUpHeaders, which reads model()->columnCount() to size the
    // columns.
    setModel(rows);
    setItemDelegate(new CredentialRowDelegate(this));
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list, as it leaves any other control.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setIconSize(QSize(16, 16));
    setContextMenuPolicy(Qt::CustomContextMenu);
    setUpHeaders();
    // Called once here so the policy matches the rows the model already holds before any of its
    // signals arrive.
    showScrollBarForRows();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &CredentialTableView::showScrollBarForRows);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &CredentialTableView::showScrollBarForRows);
    connect(rows, &QAbstractItemModel::modelReset, this, &CredentialTableView::showScrollBarForRows);
    // Columns present at construction are sized by setUpHeaders; only columns added later get
    // their widths through this.
    connect(rows, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) { sizeNewColumns(first, last); });
}

int CredentialTableView::designWidth(int column) {
    static const int widths[] = {120, 110, 120, 129, 160};
    // Columns 0 to ResultColumnCount-1 take their entry from the table; any other index, negative
    // included, gets 100. For example, designWidth(3) is 129.
    return column >= 0 && column < credentials::ResultColumnCount ? widths[column] : 100;
}

// Columns keep the widths they are given; every row has one height, worked
// out once from the font and the star: no row is ever measured.
void CredentialTableView::setUpHeaders() {
    QHeaderView* columns = horizontalHeader();
    columns->setStretchLastSection(false);
    columns->setSectionsClickable(false);
    columns->setSortIndicatorShown(false);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // With no columns this passes (0, -1), and the loop in sizeNewColumns does not run.
    sizeNewColumns(0, model()->columnCount() - 1);

    QHeaderView* rowHeader = verticalHeader();
    rowHeader->hide();
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    // Lowers the minimum so that no larger minimum section size holds the computed default height
    // up.
    rowHeader->setMinimumSectionSize(1);
    rowHeader->setDefaultSectionSize(uniformRowHeight());
}

void CredentialTableView::sizeNewColumns(int first, int last) {
    // The range is inclusive: columnsInserted(2, 3) sets column 2 to 120 and column 3 to 129.
    for (int column = first; column <= last; ++column) setColumnWidth(column, designWidth(column));
}

int CredentialTableView::uniformRowHeight() const {
    // The option is built as an item with both text and an icon, so the style reports the height
    // of such a row whatever a real row holds.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = QStringLiteral("Xy");
    option.icon = ui::img16Icon(ui::img::StarGrey);
    option.decorationSize = iconSize();
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
}

void CredentialTableView::showScrollBarForRows() {
    const bool empty = model()->rowCount() == 0;
    // An emptied list is scrolled back to the left before its bar goes, so there is no sideways
    // offset left that no bar could undo.
    if (empty) horizontalScrollBar()->setValue(0);
    setHorizontalScrollBarPolicy(empty ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

std::vector<int> CredentialTableView::selectedPositions() const {
    std::vector<int> positions;
    // selectedRows lists fully selected rows in selection order, not list order; hence the sort,
    // so that selecting row 5 and then row 2 gives [2, 5].
    const QModelIndexList rows = selectionModel()->selectedRows();
    positions.reserve(size_t(rows.size()));
    for (const QModelIndex& index : rows) positions.push_back(index.row());
    std::sort(positions.begin(), positions.end());
    return positions;
}

int CredentialTableView::firstSelectedPosition() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    // Of the selected rows, the one with the lowest row number.
    return std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
               return a.row() < b.row();
           })->row();
}

void CredentialTableView::selectOnly(int position) { selectOnly(std::vector<int>{position}); }

void CredentialTableView::selectOnly(const std::vector<int>& positions) {
    QItemSelection selection;
    for (int position : positions) {
        const QModelIndex index = model()->index(position, 0);
        // A position outside the model gives an invalid index and is skipped.
        if (index.isValid()) selection.select(index, index);
    }
    // ClearAndSelect drops the old selection even when the new one is empty, and Rows widens each
    // column-0 index to its whole row.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // With no valid position the selection is only cleared: the current index and scroll position
    // stay.
    if (selection.isEmpty()) return;
    // The first range in the order given, not the lowest row: {7, 3} makes row 7 current.
    const QModelIndex first = selection.first().topLeft();
    // NoUpdate moves the current index without touching the selection just made.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    scrollTo(first);
}

void CredentialTableView::paintEvent(QPaintEvent* event) {
    // The rows are painted first, so the frame is drawn over them on the viewport.
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    frameCurrentRow(painter);
}

// As a report view does: one focus frame around the whole current row.
void CredentialTableView::frameCurrentRow(QPainter& painter) const {
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid()) return;
    const int lastColumn = model()->columnCount() - 1;
    // The union of the first and last cells' rectangles spans the row's columns.
    const QRect row = visualRect(model()->index(current.row(), 0))
                          .united(visualRect(model()->index(current.row(), lastColumn)));
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = row;
    // Styles that draw focus only after keyboard use are told this is such a case.
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    // The colour under the frame is the highlight for a selected row and the base colour
    // otherwise, so the style can draw the frame against it.
    frame.backgroundColor = palette().color(selectionModel()->isRowSelected(current.row(), {}) ? QPalette::Highlight
                                                                                              : QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

// Coming in with Tab, a person lands on a row, not beside the rows.
void CredentialTableView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // Only Tab or Backtab entry, with nothing selected and at least one row; a mouse click keeps
    // its own choice of row.
    if (byKeyboard && !selectionModel()->hasSelection() && model()->rowCount() > 0) selectOnly(0);
}

void CredentialTableView::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape is taken; Escape with a modifier goes on to the base handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit escapePressed();
        // Accepted, the key event does not go on to the parent widget.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CredentialTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handling runs first, then the signal goes out whether a row was hit or not.
    QTableView::mouseDoubleClickEvent(event);
    emit listDoubleClicked();
}
