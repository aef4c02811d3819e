#pragma once

#include <cstdint>

namespace platform {

// Current time as a file time (100 ns units since 1601-01-01 UTC).
std::uint64_t CurrentFileTime();
// Current time in seconds since 1970-01-01 UTC.
std::int64_t CurrentUnixTime();

struct CivilTime {
  int year, month, day, hour, minute, second;
};
// Local time of a moment given in seconds since 1970; false when the system
// cannot convert it.
bool ToLocalTime(std::int64_t unixTime, CivilTime* out);

// Difference between the two epochs, in file-time units.
constexpr std::uint64_t kFileTimeUnixEpoch = 116444736000000000ULL;

}  // namespace platform
