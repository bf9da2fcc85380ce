// WaitLimit: how long a ticket may wait for its received file before it is
// set aside.
#pragma once

#include <optional>

#include "os/file_system.h"
#include "text/fixed_field.h"

namespace ferrow {

// The days a WAITDAYS value gives (decimal digits, checked by the run before
// its first ticket); none for a blank value, which waits for ever.
std::optional<long> WaitDaysOf(const FixedField& value);

// True when a ticket of the modification time is more than days days old
// at nowSeconds (seconds since the epoch).
bool WaitedTooLong(const FileTime& modified, long days, long long nowSeconds);

}  // namespace ferrow
