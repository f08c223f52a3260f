#include "credentials/TFrmDesc.h"

TFrmDesc::TFrmDesc(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmDesc"), QStringLiteral("Edit description"), Border::FixedNoButtons, 253, 160, parent) {}
