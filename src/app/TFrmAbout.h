#pragma once

#include "ui/Form.h"

// About the product, with a rippling header.
class TFrmAbout : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);
};
