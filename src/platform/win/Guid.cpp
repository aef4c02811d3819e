/*
 * Gets a GUID from CoCreateGuid and copies its bytes; a failure leaves the output zeroed.
 */
#include "platform/Guid.h"

#include <objbase.h>
#include <windows.h>

namespace platform {

bool CreateGuid(Guid* out) {
  *out = Guid{};
  GUID guid;
  if (FAILED(CoCreateGuid(&guid))) return false;
  static_assert(sizeof(GUID) == sizeof(Guid), "same layout");
  std::memcpy(out, &guid, sizeof guid);
  return !out->IsZero();
}

}  // namespace platform
