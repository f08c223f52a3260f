#pragma once

#include "CipherDetail.h"

#include <QString>
#include <memory>

// Scheduling an RC4 key costs more than enciphering a short field, and a
// session enciphers every field under the same key: the schedules of the few
// keys in use are kept. Safe to use from any thread.
namespace store::detail {

// The schedule of the key text as the cipher uses it (its Windows-1252
// bytes); null for an empty key, which leaves every field empty.
std::shared_ptr<const Rc4Schedule> keySchedule(const QString& key);

// Drops every kept schedule; each is zeroed once its last user lets go of
// it. Called when a session ends, so that no state derived from its key
// stays in memory.
void forgetKeySchedules();

}  // namespace store::detail
