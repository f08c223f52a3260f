#pragma once

#include <QLabel>

namespace ui {

// A line of blue text that leads somewhere: the hand cursor, underlined
// while the mouse is over it or while it has the focus, reached by Tab and
// followed with a left click, Enter or Space.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& objectName, const QString& caption, QWidget* parent);

signals:
    void activated();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The underline is the only sign of both the hover and the focus.
    void showUnderline();

    bool hovered_ = false;
};

}  // namespace ui
