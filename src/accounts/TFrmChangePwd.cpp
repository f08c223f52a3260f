#include "accounts/TFrmChangePwd.h"

TFrmChangePwd::TFrmChangePwd(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmChangePwd"), QStringLiteral("Change password process"), Border::FixedNoButtons, 299, 129, parent) {}
