#include "ui/FlatButton.h"

namespace ui {

FlatButton::FlatButton(const QString& objectName, const QString& caption, ButtonPicture picture, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(objectName);
    setText(caption);
    // Some captions are padded with blanks for layout; screen readers and
    // tests look the button up by its words only.
    setAccessibleName(caption.trimmed());
    setIcon(buttonIcon(picture));
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace ui
