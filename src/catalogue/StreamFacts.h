#pragma once

#include <cstddef>
#include <cstdint>

// The 28-byte stream-facts block of an MPEG audio file, stored verbatim in
// the item record and so part of the media list file format.
struct StreamFacts {
  std::uint32_t flags;   // bit 0 CRC, bit 2 copyright, bit 3 original, bit 31 Xing (VBR)
  std::uint8_t version;  // 1 MPEG-1, 2 MPEG-2
  std::uint8_t layer;    // header code: 1 Layer III, 2 Layer II, 3 Layer I
  std::uint8_t channelMode;
  std::uint8_t reserved1;
  std::uint16_t bitRate;       // kbit/s
  std::uint16_t samplingRate;  // Hz
  std::uint8_t modeExtension;
  std::uint8_t emphasis;
  std::uint8_t reserved2[6];
  std::uint32_t streamLength;  // bytes of audio data
  std::uint16_t playingTime;   // whole seconds
  std::uint16_t reserved3;

  static constexpr std::uint32_t kCrc = 0x1;
  static constexpr std::uint32_t kCopyright = 0x4;
  static constexpr std::uint32_t kOriginal = 0x8;
  static constexpr std::uint32_t kXing = 0x80000000u;
};
static_assert(sizeof(StreamFacts) == 28, "stream facts are 28 bytes");
static_assert(offsetof(StreamFacts, version) == 4, "");
static_assert(offsetof(StreamFacts, bitRate) == 8, "");
static_assert(offsetof(StreamFacts, samplingRate) == 10, "");
static_assert(offsetof(StreamFacts, modeExtension) == 12, "");
static_assert(offsetof(StreamFacts, emphasis) == 13, "");
static_assert(offsetof(StreamFacts, streamLength) == 20, "");
static_assert(offsetof(StreamFacts, playingTime) == 24, "");
