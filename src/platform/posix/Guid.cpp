#include "platform/Guid.h"

#include <cstdio>

namespace platform {

// A random (version 4) GUID from the kernel's random source.
bool CreateGuid(Guid* out) {
  *out = Guid{};
  unsigned char bytes[16];
  std::FILE* random = std::fopen("/dev/urandom", "rb");
  if (!random) return false;
  const bool ok = std::fread(bytes, 1, sizeof bytes, random) == sizeof bytes;
  std::fclose(random);
  if (!ok) return false;
  bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0F) | 0x40);  // version 4 in data3
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::memcpy(out, bytes, sizeof bytes);
  return !out->IsZero();
}

}  // namespace platform
