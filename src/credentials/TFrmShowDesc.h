#pragma once

#include "ui/Form.h"

// Shows a credential's whole description.
class TFrmShowDesc : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmShowDesc(QWidget* parent = nullptr);
};
