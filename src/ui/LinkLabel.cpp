/*
 * Makes a label act like a link: blue, a pointing-hand cursor and reachable by Tab. It emits
 * activated on a left-button release or on Return, Enter or Space. It is underlined while hovered
 * or focused; hover is tracked in hovered_, while focus is read live.
 */
#include "ui/LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

LinkLabel::LinkLabel(const QString& objectName, const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setObjectName(objectName);
    setStyleSheet(QStringLiteral("color: blue;"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    showUnderline();
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    hovered_ = false;
    showUnderline();
    QLabel::leaveEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    showUnderline();
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    showUnderline();
    QLabel::focusOutEvent(event);
}

// Recomputed from both states on each of the four events, so leaving with the mouse keeps the
// underline while the label still has focus.
void LinkLabel::showUnderline() {
    QFont underlined = font();
    underlined.setUnderline(hovered_ || hasFocus());
    setFont(underlined);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons get the plain label behaviour and do not activate the link.
    if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
    event->accept();
    emit activated();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        emit activated();
        return;
    // Any other key goes to QLabel unhandled.
    default: QLabel::keyPressEvent(event);
    }
}

}  // namespace ui
