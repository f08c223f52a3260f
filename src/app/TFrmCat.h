#pragma once

#include "ui/Form.h"

class QPushButton;

// "Categories Manager": created with the others but reachable from nowhere;
// its buttons do nothing. Escape closes it, as its close box does.
class TFrmCat : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmCat(QWidget* parent = nullptr);

protected:
    void FormResize() override;

private:
    QPushButton* addCategoryButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
