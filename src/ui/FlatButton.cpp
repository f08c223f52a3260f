#include "ui/FlatButton.h"

#include "ui/Guard.h"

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
    // Reached by Tab like any button, but a click leaves the caret in the
    // edit the user was typing in.
    setFocusPolicy(Qt::TabFocus);
}

FlatButton* addBarButton(QWidget* bar, const BarButton& button, QObject* context, std::function<void()> onClick) {
    auto* flat = new FlatButton(button.objectName, button.caption, button.picture, bar);
    flat->setGeometry(button.geometry);
    connectGuarded(flat, &QToolButton::clicked, context, std::move(onClick));
    return flat;
}

}  // namespace ui
