#pragma once

#include "ui/Form.h"

// Progress of a password change.
class TFrmChangePwd : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmChangePwd(QWidget* parent = nullptr);
};
