#include "credentials/TFrmShowDesc.h"

TFrmShowDesc::TFrmShowDesc(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmShowDesc"), QStringLiteral("Show description"), Border::Sizeable, 430, 247, parent) {}
