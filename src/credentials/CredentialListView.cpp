/*
 * A QTreeWidget set up as a flat table that selects whole rows, with fixed column widths and no
 * sorting or editing in place. Rows are painted over alternating stripe colours and then ruled
 * with light grid lines. A key-file column can be added or removed at run time for result lists.
 * The horizontal scroll bar follows the row count through the model's insert, remove and reset
 * signals, and the destructor cuts those connections.
 */
#include "credentials/CredentialListView.h"

#include "credentials/CredentialRow.h"
#include "ui/Icons.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace {
const QColor gridColour(220, 220, 220);
}  // namespace

CredentialListView::CredentialListView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("lstpwd"));
    setAccessibleName(QStringLiteral("Credentials"));
    setColumnCount(credentials::ColumnCount);
    setHeaderLabels({QStringLiteral("Username"), QStringLiteral("Password"), QStringLiteral("Website URL"),
                     QStringLiteral("Description")});
    // One pixel width per column, in header order.
    const int widths[credentials::ColumnCount] = {120, 110, 120, 129};
    for (int column = 0; column < credentials::ColumnCount; ++column) setColumnWidth(column, widths[column]);
    // With the last section not stretched and no clickable or sortable headers, columns keep the
    // widths set above.
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(false);
    header()->setSortIndicatorShown(false);
    setSortingEnabled(false);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    // Right clicks emit customContextMenuRequested instead of showing a default menu, leaving the
    // menu to whoever listens for that signal.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Run once before the connections, so an empty list starts with no scroll bar.
    showScrollBarForRows();
    connect(model(), &QAbstractItemModel::rowsInserted, this, &CredentialListView::showScrollBarForRows);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &CredentialListView::showScrollBarForRows);
    connect(model(), &QAbstractItemModel::modelReset, this, &CredentialListView::showScrollBarForRows);
}

// The base class empties its model after this part of the list is gone.
CredentialListView::~CredentialListView() { disconnect(model(), nullptr, this, nullptr); }

void CredentialListView::showScrollBarForRows() {
    const bool empty = topLevelItemCount() == 0;
    // When the list empties, the scroll position goes back to 0, so the header is not left shifted
    // sideways with the bar hidden.
    if (empty) horizontalScrollBar()->setValue(0);
    setHorizontalScrollBarPolicy(empty ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void CredentialListView::showKeyFileColumn(bool shown) {
    // Nothing is done when the column count already matches; for example, shown with
    // ResultColumnCount columns returns at once.
    if (shown == (columnCount() == credentials::ResultColumnCount)) return;
    setColumnCount(shown ? credentials::ResultColumnCount : credentials::ColumnCount);
    if (shown) {
        // The header text and width are set only when the column is added; removing it drops them
        // with the column.
        headerItem()->setText(credentials::KeyFileColumn, QStringLiteral("Key file"));
        setColumnWidth(credentials::KeyFileColumn, 160);
    }
}

QColor CredentialListView::stripeColour(int rowPosition) {
    // Row 0 is white and row 1 is tinted, alternating down the list; the row number is its
    // position, because the list is flat.
    return rowPosition % 2 == 0 ? QColor(Qt::white) : QColor(249, 247, 244);
}

void CredentialListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The stripe is filled first so that the base class paints the cell content and the selection
    // over it.
    painter->fillRect(option.rect, stripeColour(index.row()));
    QTreeWidget::drawRow(painter, option, index);
    drawGrid(painter, option.rect);
}

void CredentialListView::drawGrid(QPainter* painter, const QRect& rowRect) const {
    painter->save();
    painter->setPen(gridColour);
    const QHeaderView* columns = header();
    for (int column = 0; column < columns->count(); ++column) {
        // sectionViewportPosition already takes horizontal scrolling into account; the -1 keeps
        // each vertical line inside its own column.
        const int right = columns->sectionViewportPosition(column) + columns->sectionSize(column) - 1;
        painter->drawLine(right, rowRect.top(), right, rowRect.bottom());
    }
    painter->drawLine(rowRect.left(), rowRect.bottom(), rowRect.right(), rowRect.bottom());
    painter->restore();
}

void CredentialListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first, so the selection is already updated when listeners act on the
    // double click.
    QTreeWidget::mouseDoubleClickEvent(event);
    emit listDoubleClicked();
}
