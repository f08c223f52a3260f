#pragma once

#include "ui/Form.h"

// The account window: sign-out, password change and account deletion.
class TFrmAccount : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmAccount(QWidget* parent = nullptr);
};
