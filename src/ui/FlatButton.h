#pragma once

#include <QRect>
#include <QToolButton>
#include <functional>

#include "ui/Icons.h"

namespace ui {

// The flat picture-and-caption button of the bottom panels.
class FlatButton : public QToolButton {
    Q_OBJECT
public:
    FlatButton(const QString& objectName, const QString& caption, ButtonPicture picture, QWidget* parent);
};

// What a bottom-bar button shows and where it sits on its bar.
struct BarButton {
    QString objectName;
    QString caption;
    ButtonPicture picture;
    QRect geometry;
};

// Places a flat button on `bar`; a click runs `onClick` through the guard,
// for as long as `context` lives.
FlatButton* addBarButton(QWidget* bar, const BarButton& button, QObject* context, std::function<void()> onClick);

}  // namespace ui
