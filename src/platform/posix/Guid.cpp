#include "platform/Guid.h"

#include <sys/random.h>

#include <cerrno>

namespace platform {

// A random (version 4) GUID from the kernel's random source: one system call,
// as the scan creates one for every file it reads.
bool CreateGuid(Guid* out) {
  *out = Guid{};
  unsigned char bytes[16];
  ssize_t got;
  do {
    got = getrandom(bytes, sizeof bytes, 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof bytes)) return false;
  bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0F) | 0x40);  // version 4 in data3
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::memcpy(out, bytes, sizeof bytes);
  return !out->IsZero();
}

}  // namespace platform
