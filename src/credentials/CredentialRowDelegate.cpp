/*
 * Paints each cell of the credential list in three layers: its row's stripe, the usual cell
 * content without a focus frame, and a light line along its right and bottom edges, so
 * neighbouring cells together draw the grid.
 */
#include "credentials/CredentialRowDelegate.h"

#include <QPainter>

CredentialRowDelegate::CredentialRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QColor CredentialRowDelegate::stripeColour(int rowPosition) {
    return rowPosition % 2 == 0 ? QColor(Qt::white) : QColor(249, 247, 244);
}

QColor CredentialRowDelegate::gridColour() { return {220, 220, 220}; }

void CredentialRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    painter->fillRect(option.rect, stripeColour(index.row()));
    // The view frames the whole current row, not one cell of it.
    QStyleOptionViewItem cell = option;
    cell.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, cell, index);
    // Saving and restoring keeps the grid pen from reaching whatever is painted next.
    painter->save();
    painter->setPen(gridColour());
    const QRect& r = option.rect;
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}
