#pragma once

#include <QToolButton>

#include "ui/Icons.h"

// The flat picture-and-caption button of the bottom panels. It never takes
// the keyboard focus, so that pressing it leaves the caret in the edit the
// user was typing in.
class FlatButton : public QToolButton {
  Q_OBJECT
 public:
  FlatButton(const QString& objectName, const QString& caption, ui::ButtonPicture picture,
             QWidget* parent);
};
