#pragma once

#include <cstdint>

// Words of the formats the readers parse, from bytes in either order.
namespace readers {

// MPEG and ID3v2 sizes and counts: most significant byte first.
inline std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

inline std::uint16_t BigEndian16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// MP4 box sizes and times.
inline std::uint64_t BigEndian64(const std::uint8_t* p) {
  return (static_cast<std::uint64_t>(BigEndian32(p)) << 32) | BigEndian32(p + 4);
}

// RIFF chunk sizes, Ogg pages and Vorbis comments: least significant byte first.
inline std::uint32_t LittleEndian32(const std::uint8_t* p) {
  return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t LittleEndian64(const std::uint8_t* p) {
  return LittleEndian32(p) | (static_cast<std::uint64_t>(LittleEndian32(p + 4)) << 32);
}

}  // namespace readers
