#pragma once

#include "ui/Form.h"

// The ten-second countdown that guards what cannot be undone.
class TFrmDelete : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmDelete(QWidget* parent = nullptr);
};
