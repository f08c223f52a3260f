#pragma once

#include "ui/Form.h"

// "Categories Manager": created with the others but reachable from nowhere.
class TFrmCat : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmCat(QWidget* parent = nullptr);

protected:
    void FormResize() override;

private:
    QWidget* addButton_ = nullptr;
    QWidget* cancelButton_ = nullptr;
};
