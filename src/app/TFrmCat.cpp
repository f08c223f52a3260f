/*
 * Sets up a resizable Categories Manager form with two buttons wired to nothing; it is flagged to
 * disable the main window and closes on Escape.
 */
#include "app/TFrmCat.h"

#include "app/EscapeCloses.h"

#include <QPushButton>

TFrmCat::TFrmCat(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmCat"), QStringLiteral("Categories Manager"), Border::Sizeable, 300, 120, parent) {
    setDisablesMainWindow(true);
    addCategoryButton_ = new QPushButton(QStringLiteral("Add Category"), this);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    app::closeOnEscape(this);
}

// Both buttons keep to the bottom-right corner.
void TFrmCat::FormResize() {
    const int top = height() - 35;
    cancelButton_->setGeometry(width() - 85, top, 77, 27);
    // Add Category sits 8 pixels left of Cancel: 105 minus its own 97-pixel width.
    addCategoryButton_->setGeometry(cancelButton_->x() - 105, top, 97, 27);
}
