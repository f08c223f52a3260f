#pragma once

#include "store/StoredRows.h"

#include <QString>
#include <vector>

namespace bench::cli {

// The credentials as a KeePass XML file, which `keepassxc-cli import` reads:
// one group named `groupName` under the root group, one entry per
// credential, titled by its user name. Throws std::runtime_error when the
// file cannot be written.
void writeKeePassXml(const QString& path, const QString& groupName, const std::vector<store::Credential>& entries);

}  // namespace bench::cli
