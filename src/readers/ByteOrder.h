#pragma once

#include <cstdint>

// Words of the formats the readers parse, from bytes in either order.
namespace readers {

// MPEG and ID3v2 sizes and counts: most significant byte first.
inline std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// RIFF chunk sizes: least significant byte first.
inline std::uint32_t LittleEndian32(const std::uint8_t* p) {
  return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace readers
