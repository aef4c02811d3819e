#include "readers/MpegFrameHeader.h"

#include <cstring>

#include "base/results/MpegResults.h"
#include "readers/ByteOrder.h"

namespace {

constexpr std::uint64_t kId3v1Size = 128;
constexpr std::uint64_t kRiffAudioStart = 20;

// kbit/s by [MPEG-2][layer code 1 III, 2 II, 3 I][index].
constexpr std::uint16_t kBitRates[2][4][16] = {
    {
        {},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    },
    {
        {},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    },
};

constexpr std::uint16_t kSamplingRates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};

std::uint32_t Clamp32(std::uint64_t value) {
  return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint16_t CMpegFrameHeader::BitRate(int version, int layer, int index) {
  if (version < 1 || version > 2 || layer < 0 || layer > 3 || index < 0 || index > 15) return 0;
  return kBitRates[version - 1][layer][index];
}

Result CMpegFrameHeader::LocateFirstFrame(readers::ByteSource& file, std::uint64_t* frameOffset,
                                          std::uint32_t* streamLength) {
  // The look for a trailing "TAG" cannot be positioned in a shorter file.
  if (file.size() < kId3v1Size) return kMpegFileError;
  int cause = 0;
  std::uint64_t length = file.size(), start = 0;
  const std::uint8_t* tag = file.Need(file.size() - kId3v1Size, 3, &cause);
  if (cause) return kMpegFileError;
  if (tag && std::memcmp(tag, "TAG", 3) == 0) length -= kId3v1Size;

  const std::uint8_t* head = file.Need(0, 10, &cause);
  if (cause) return kMpegFileError;
  if (head && std::memcmp(head, "RIFF", 4) == 0) {
    const std::uint8_t* size = file.Need(16, 4, &cause);
    if (cause) return kMpegFileError;
    length = size ? readers::LittleEndian32(size) : 0;
    start = kRiffAudioStart;
  } else if (head && std::memcmp(head, "ID3", 3) == 0) {
    const std::uint64_t tagSize =
        10 + ((static_cast<std::uint32_t>(head[6] & 0x7F) << 21) | (static_cast<std::uint32_t>(head[7] & 0x7F) << 14) |
              (static_cast<std::uint32_t>(head[8] & 0x7F) << 7) | (head[9] & 0x7F));
    // A tag size beyond the stream leaves no audio rather than a wrapped length.
    length = tagSize < length ? length - tagSize : 0;
    start = tagSize;
  }

  // One 0xFF lead byte with a follower whose high nibble is all ones is the
  // sync; a 0xFF without it takes its follower along unexamined. The frame
  // needs its four header bytes within the file.
  std::uint64_t at = start;
  for (int lead = 0; lead < kSearchLimit; ++lead) {
    const std::uint8_t* bytes = nullptr;
    std::size_t got = 0;
    if (file.Fetch(at, 2, &bytes, &got)) return kMpegFileError;
    if (got == 0) break;
    if (bytes[0] != 0xFF) {
      at += 1;
      continue;
    }
    if (got < 2) break;
    if ((bytes[1] & 0xF0) == 0xF0) {
      if (at + 4 > file.size()) break;
      *frameOffset = at;
      *streamLength = Clamp32(length);
      return kResultOk;
    }
    at += 2;
  }
  return kMpegNoSync;
}

Result CMpegFrameHeader::ReadFile(const char* path) {
  facts = StreamFacts{};
  platform::File file;
  std::uint64_t length = 0, time = 0;
  if (file.OpenForRead(path, &length, &time)) return kMpegFileError;
  readers::FileSource source(file, length);
  return ReadFile(source);
}

Result CMpegFrameHeader::ReadFile(const void* bytes, std::size_t size) {
  readers::MemorySource source(bytes, size);
  return ReadFile(source);
}

Result CMpegFrameHeader::ReadFile(readers::ByteSource& file) {
  facts = StreamFacts{};
  std::uint64_t frame = 0;
  std::uint32_t streamLength = 0;
  if (const Result located = LocateFirstFrame(file, &frame, &streamLength)) return located;
  int cause = 0;
  const std::uint8_t* h = file.Need(frame, 4, &cause);
  if (h == nullptr) return kMpegFileError;

  StreamFacts s{};
  s.version = ((h[1] >> 3) & 3) == 3 ? 1 : 2;
  s.layer = (h[1] >> 1) & 3;
  if ((h[1] & 1) == 0) s.flags |= StreamFacts::kCrc;
  const int bitRateIndex = h[2] >> 4;
  const int samplingIndex = (h[2] >> 2) & 3;
  s.channelMode = h[3] >> 6;
  s.modeExtension = (h[3] >> 4) & 3;
  if (h[3] & 8) s.flags |= StreamFacts::kCopyright;
  if (h[3] & 4) s.flags |= StreamFacts::kOriginal;
  s.emphasis = h[3] & 3;
  if (samplingIndex == 3) return kMpegBadSamplingRate;
  s.bitRate = BitRate(s.version, s.layer, bitRateIndex);
  s.samplingRate = kSamplingRates[s.version - 1][samplingIndex];
  s.streamLength = streamLength;

  // The Xing header sits behind the side information of the first frame.
  const bool mono = s.channelMode == 3;
  std::uint64_t xing = frame + 4 + (s.version == 1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
  if (s.flags & StreamFacts::kCrc) xing += 2;
  const std::uint8_t* x = file.Need(xing, 12, &cause);
  if (cause) return kMpegFileError;
  if (x && std::memcmp(x, "Xing", 4) == 0) {
    // Unsigned 32-bit arithmetic as stored; the time is kept in 16 bits.
    const std::uint32_t frames = readers::BigEndian32(x + 8);
    s.playingTime = static_cast<std::uint16_t>(static_cast<std::uint32_t>(frames * 1152u) / s.samplingRate);
    // Fewer frames than one second's worth leave no time to divide by: the
    // average bit rate is then unknown (0).
    s.bitRate =
        s.playingTime == 0
            ? 0
            : static_cast<std::uint16_t>(static_cast<std::uint32_t>(s.streamLength * 8u) / s.playingTime / 1000u);
    s.flags |= StreamFacts::kXing;
  } else if (s.bitRate != 0) {
    s.playingTime = static_cast<std::uint16_t>(s.streamLength / (s.bitRate * 125u));
  }
  facts = s;
  return kResultOk;
}
