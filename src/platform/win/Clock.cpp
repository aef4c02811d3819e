/*
 * Reads the system clock as 100-nanosecond FILETIME ticks, derives Unix seconds from it, and
 * splits Unix seconds into local calendar fields.
 */
#include "platform/Clock.h"

#include <windows.h>

#include <ctime>

namespace platform {

std::uint64_t CurrentFileTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

std::int64_t CurrentUnixTime() {
  return static_cast<std::int64_t>((CurrentFileTime() - kFileTimeUnixEpoch) / 10000000ULL);
}

bool ToLocalTime(std::int64_t unixTime, CivilTime* out) {
  const __time64_t t = unixTime;
  struct tm local;
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  if (_localtime64_s(&local, &t) != 0) return false;
  *out = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  return true;
}

}  // namespace platform
