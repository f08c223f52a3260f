#include "credentials/TFrmAddPwd.h"

TFrmAddPwd::TFrmAddPwd(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAddPwd"), QStringLiteral("Add Credentials"), Border::FixedCloseOnly, 315, 347, parent) {}
