#pragma once

#include <cstddef>
#include <cstdint>

// The 28-byte stream-facts block of an audio file, stored verbatim in the
// item record and so part of the media list file format.
//
// An MPEG file fills it from its first frame and leaves the bytes at 7 and
// 14 to 19 zero. Any other coding (FLAC, Vorbis, Opus, AAC, ALAC) has version
// and layer 0, names itself in the coding byte at 7 (a byte MPEG never sets,
// so a reader of the old list format loads such an item and sees a stream of
// no MPEG version), gives channel mode 3 for one channel and 0 otherwise (as
// MPEG's single channel and stereo), and keeps its channel count, its bits per
// sample and its whole sampling rate in the bytes at 14 to 19: the 16-bit
// sampling rate holds a rate above 65535 Hz as 0.
struct StreamFacts {
  std::uint32_t flags;   // bit 0 CRC, bit 2 copyright, bit 3 original, bit 31 Xing (VBR)
  std::uint8_t version;  // 1 MPEG-1, 2 MPEG-2; 0 for other codings
  std::uint8_t layer;    // header code: 1 Layer III, 2 Layer II, 3 Layer I
  std::uint8_t channelMode;
  std::uint8_t coding;         // kCodingMpeg (0) or the other coding
  std::uint16_t bitRate;       // kbit/s
  std::uint16_t samplingRate;  // Hz
  std::uint8_t modeExtension;
  std::uint8_t emphasis;
  std::uint8_t channels;           // other codings only
  std::uint8_t bitsPerSample;      // FLAC and ALAC only
  std::uint32_t fullSamplingRate;  // Hz, other codings only
  std::uint32_t streamLength;      // bytes of audio data
  std::uint16_t playingTime;       // whole seconds
  std::uint16_t reserved3;

  static constexpr std::uint32_t kCrc = 0x1;
  static constexpr std::uint32_t kCopyright = 0x4;
  static constexpr std::uint32_t kOriginal = 0x8;
  static constexpr std::uint32_t kXing = 0x80000000u;

  // Values of the coding byte; a new coding takes the next free value.
  static constexpr std::uint8_t kCodingMpeg = 0;
  static constexpr std::uint8_t kCodingFlac = 1;
  static constexpr std::uint8_t kCodingVorbis = 2;
  static constexpr std::uint8_t kCodingOpus = 3;
  static constexpr std::uint8_t kCodingAac = 4;
  static constexpr std::uint8_t kCodingAlac = 5;

  // The sampling rate in Hz, also where the 16-bit field cannot hold it.
  std::uint32_t SamplingRateHz() const { return coding != kCodingMpeg ? fullSamplingRate : samplingRate; }
};
static_assert(sizeof(StreamFacts) == 28, "stream facts are 28 bytes");
static_assert(offsetof(StreamFacts, version) == 4, "");
static_assert(offsetof(StreamFacts, bitRate) == 8, "");
static_assert(offsetof(StreamFacts, samplingRate) == 10, "");
static_assert(offsetof(StreamFacts, modeExtension) == 12, "");
static_assert(offsetof(StreamFacts, emphasis) == 13, "");
static_assert(offsetof(StreamFacts, coding) == 7, "");
static_assert(offsetof(StreamFacts, channels) == 14, "");
static_assert(offsetof(StreamFacts, fullSamplingRate) == 16, "");
static_assert(offsetof(StreamFacts, streamLength) == 20, "");
static_assert(offsetof(StreamFacts, playingTime) == 24, "");
