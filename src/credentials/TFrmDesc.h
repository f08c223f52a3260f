#pragma once

#include "ui/Form.h"

// Edits a credential's description.
class TFrmDesc : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmDesc(QWidget* parent = nullptr);
};
