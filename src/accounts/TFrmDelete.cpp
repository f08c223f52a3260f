#include "accounts/TFrmDelete.h"

TFrmDelete::TFrmDelete(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmDelete"), QStringLiteral(""), Border::FixedNoButtons, 293, 139, parent) {}
