/*
 * Builds a sizeable categories window that disables the main window while shown and closes on
 * Escape; onResized keeps its two buttons at the bottom-right corner.
 */
#include "app/UnreachableCategoriesWindow.h"

#include "app/EscapeCloses.h"

#include <QPushButton>

UnreachableCategoriesWindow::UnreachableCategoriesWindow(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmCat"), QStringLiteral("Categories Manager"), Border::Sizeable, 300, 120, parent) {
    setDisablesMainWindow(true);
    addCategoryButton_ = new QPushButton(QStringLiteral("Add Category"), this);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    app::closeOnEscape(this);
}

// Both buttons keep to the bottom-right corner.
void UnreachableCategoriesWindow::onResized() {
    const int top = height() - 35;
    cancelButton_->setGeometry(width() - 85, top, 77, 27);
    // Add Category sits 8 pixels left of Cancel: the 105-pixel offset minus its 97-pixel width.
    addCategoryButton_->setGeometry(cancelButton_->x() - 105, top, 97, 27);
}
