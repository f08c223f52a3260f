#pragma once

#include "core/PasswordHealth.h"

#include <QByteArray>

namespace core {

// The report's rows as RFC 4180 CSV in UTF-8, a header line first: key
// file, user name, address, reasons, severity. Never a password.
QByteArray healthReportCsv(const HealthReport& report);

}  // namespace core
