#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// A GUID in its 16-byte stored layout (the Win32 GUID structure).
struct Guid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];

  bool IsZero() const {
    static const Guid kZero{};
    return std::memcmp(this, &kZero, sizeof(Guid)) == 0;
  }
  bool operator==(const Guid& other) const { return std::memcmp(this, &other, sizeof(Guid)) == 0; }
  bool operator!=(const Guid& other) const { return !(*this == other); }
};
static_assert(sizeof(Guid) == 16, "GUID is stored as 16 bytes");

// For maps and sets keyed by id: the two halves mixed.
struct GuidHash {
  std::size_t operator()(const Guid& id) const {
    std::uint64_t low, high;
    std::memcpy(&low, &id, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&id) + sizeof low, sizeof high);
    return static_cast<std::size_t>((low * 0x9E3779B97F4A7C15ull) ^ high);
  }
};

// Creates a new GUID; false (and *out all zero) when the system has none.
bool CreateGuid(Guid* out);

}  // namespace platform
