#include "tree/TFrmAddFolder.h"

TFrmAddFolder::TFrmAddFolder(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAddFolder"), QStringLiteral("Add new foder"), Border::FixedCloseOnly, 251, 105, parent) {}
