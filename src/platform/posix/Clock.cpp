/*
 * Reads the system clock as 100-nanosecond ticks or as Unix seconds, and splits Unix seconds into
 * local calendar fields.
 */
#include "platform/Clock.h"

#include <ctime>

namespace platform {

std::uint64_t CurrentFileTime() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // One second is 10,000,000 ticks, so 2.5 s gives 25,000,000 before the epoch offset is added.
  return static_cast<std::uint64_t>(now.tv_sec) * 10000000ULL + static_cast<std::uint64_t>(now.tv_nsec / 100) +
         kFileTimeUnixEpoch;
}

std::int64_t CurrentUnixTime() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool ToLocalTime(std::int64_t unixTime, CivilTime* out) {
  const std::time_t t = static_cast<std::time_t>(unixTime);
  struct tm local;
  if (localtime_r(&t, &local) == nullptr) return false;
  *out = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  return true;
}

}  // namespace platform
