#pragma once

#include "store/Backups.h"

#include <optional>

namespace cli {

// The automatic backup an import takes, as the window takes it: one that
// fails stops the import (a store error naming why), and one whose import
// stored nothing is removed again unless the caller keeps it.
std::optional<store::PendingBackup> backUpBeforeImport();

}  // namespace cli
