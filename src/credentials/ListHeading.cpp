/*
 * A one-line label whose text is set by the show methods and painted cut short with an ellipsis at
 * the right edge of its contents. The ignored horizontal size policy and the zero minimum width
 * let the window become narrower than the text.
 */
#include "credentials/ListHeading.h"

#include <QPainter>
#include <QStyle>

ListHeading::ListHeading(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("listHeading"));
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Keeps its height while empty, so that the list below never moves.
    setFixedHeight(fontMetrics().height() + 2);
}

void ListHeading::showKeyFile(const QString& path) { setText(path); }

void ListHeading::showSearch(const QString& text, int found) {
    // For example, text "mail" with found 1 gives "Search: mail, 1 result". Any other count, 0
    // included, uses "results".
    setText(QStringLiteral("Search: %1, %2 %3")
                .arg(text, QString::number(found), found == 1 ? QStringLiteral("result") : QStringLiteral("results")));
}

void ListHeading::showFavourites(int count) { setText(QStringLiteral("Favourites, %1").arg(count)); }

void ListHeading::showNothing() { clear(); }

QSize ListHeading::minimumSizeHint() const { return {0, height()}; }

void ListHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown,
                          foregroundRole());
}
