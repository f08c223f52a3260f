#pragma once

#include "Database.h"
#include "DatabasePath.h"
#include "Schema.h"
#include "Session.h"

namespace store::detail {

// The connection every store operation starts with: the session's database
// still in place and made sure of first, then a handle of the operation's
// own.
inline Connection openStore() {
    Session::instance().requireItsDatabase();
    ensureDatabase();
    return Connection(databasePath());
}

}  // namespace store::detail
