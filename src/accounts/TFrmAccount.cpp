#include "accounts/TFrmAccount.h"

TFrmAccount::TFrmAccount(QWidget* parent)
    : ui::Form(QStringLiteral("TFrmAccount"), QStringLiteral("Account"), Border::FixedCloseOnly, 275, 252, parent) {}
