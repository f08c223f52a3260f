#pragma once

#include "ui/Form.h"

// Name and colour of a new folder.
class TFrmAddFolder : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmAddFolder(QWidget* parent = nullptr);
};
