#pragma once

#include <QToolButton>

#include "ui/Icons.h"

namespace ui {

// The flat picture-and-caption button of the bottom panels. It never takes
// the keyboard focus, so that pressing it leaves the caret in the edit the
// user was typing in.
class FlatButton : public QToolButton {
    Q_OBJECT
public:
    FlatButton(const QString& objectName, const QString& caption, ButtonPicture picture, QWidget* parent);
};

}  // namespace ui
