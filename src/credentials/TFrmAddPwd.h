#pragma once

#include "ui/Form.h"

// New credential, with the password generator.
class TFrmAddPwd : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmAddPwd(QWidget* parent = nullptr);
};
