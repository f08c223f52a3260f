#pragma once

#include "Database.h"
#include "DatabasePath.h"
#include "Schema.h"

namespace store::detail {

// The connection every store operation starts with: the database made sure
// of first, then a handle of the operation's own.
inline Connection openStore() {
    ensureDatabase();
    return Connection(databasePath());
}

}  // namespace store::detail
