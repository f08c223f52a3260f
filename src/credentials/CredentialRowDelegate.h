#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws one cell of the credential list: the row's stripe under it, then
// the cell as usual (text, star, selection), then its grid lines.
class CredentialRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CredentialRowDelegate(QObject* parent = nullptr);

    // Even rows white, odd rows a light grey: the colour follows the
    // position, so rows below a removed one change colour.
    static QColor stripeColour(int rowPosition);
    static QColor gridColour();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
