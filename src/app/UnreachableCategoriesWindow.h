#pragma once

#include "ui/Form.h"

class QPushButton;

// "Categories Manager": created with the others but reachable from nowhere;
// its buttons do nothing. Escape closes it, as its close box does.
class UnreachableCategoriesWindow : public ui::Form {
    Q_OBJECT
public:
    explicit UnreachableCategoriesWindow(QWidget* parent = nullptr);

protected:
    void onResized() override;

private:
    QPushButton* addCategoryButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
