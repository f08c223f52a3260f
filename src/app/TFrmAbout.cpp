#include "app/TFrmAbout.h"

TFrmAbout::TFrmAbout(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAbout"), QStringLiteral("About Tarnwick"), Border::FixedCloseMinimise, 329, 285, parent) {}
