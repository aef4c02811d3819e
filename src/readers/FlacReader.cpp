// FLAC: "fLaC", then metadata blocks (a 4-byte header each: last-block bit,
// type, 24-bit length), the first of them STREAMINFO; the Vorbis comment is
// block type 4. Some taggers put an ID3v2 tag in front of it all.
#include <algorithm>
#include <cstring>

#include "base/results/AudioFormatResults.h"
#include "readers/AudioFile.h"

namespace readers {

namespace {

constexpr std::size_t kHeadSpan = 4096;
// After a block too long for the window (a picture, a seek table): the next
// header with room for a comment behind it, in the same read.
constexpr std::size_t kJumpSpan = 16384;
// A comment longer than this gives the fields in its first part.
constexpr std::size_t kMaxComment = 256 * 1024;
constexpr int kMaxBlocks = 256;
constexpr int kStreamInfo = 0, kVorbisComment = 4;
constexpr std::size_t kStreamInfoSize = 34;

std::uint32_t SyncSafe(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0] & 0x7F) << 21) | (static_cast<std::uint32_t>(p[1] & 0x7F) << 14) |
         (static_cast<std::uint32_t>(p[2] & 0x7F) << 7) | (p[3] & 0x7F);
}

// Sampling rate (20 bits), channels - 1 (3), bits per sample - 1 (5) and the
// total samples (36) from byte 10 of STREAMINFO; false for a rate of 0.
bool TakeStreamInfo(const std::uint8_t* p, AudioStream* s) {
  s->samplingRate = (static_cast<std::uint32_t>(p[10]) << 12) | (p[11] << 4) | (p[12] >> 4);
  s->channels = ((p[12] >> 1) & 7) + 1;
  s->bitsPerSample = (((p[12] & 1) << 4) | (p[13] >> 4)) + 1;
  const std::uint64_t samples = (static_cast<std::uint64_t>(p[13] & 0x0F) << 32) |
                                (static_cast<std::uint32_t>(p[14]) << 24) | (p[15] << 16) | (p[16] << 8) | p[17];
  if (s->samplingRate == 0) return false;
  s->milliseconds = samples / s->samplingRate * 1000 + samples % s->samplingRate * 1000 / s->samplingRate;
  return true;
}

}  // namespace

Result ReadFlac(ByteSource& source, AudioFileInfo* info, int* cause) {
  *info = AudioFileInfo{};
  AudioStream& s = info->stream;
  s.coding = StreamFacts::kCodingFlac;
  SourceWindow window(source);
  *cause = 0;
  std::uint64_t start = 0;
  if (const std::uint8_t* id3 = window.Get(0, 10, kHeadSpan, cause)) {
    if (std::memcmp(id3, "ID3", 3) == 0)
      start = 10 + static_cast<std::uint64_t>(SyncSafe(id3 + 6)) + (id3[5] & 0x10 ? 10 : 0);
  } else if (*cause) {
    return kAudioFileError;
  }
  const std::uint8_t* magic = window.Get(start, 4, kHeadSpan, cause);
  if (*cause) return kAudioFileError;
  if (magic == nullptr || std::memcmp(magic, "fLaC", 4) != 0) return kFlacNoStream;

  std::uint64_t at = start + 4;
  std::size_t span = kHeadSpan;
  bool haveComment = false;
  for (int n = 0; n < kMaxBlocks; ++n) {
    // Once the comment is in, the blocks behind it are walked only as far as
    // the window goes: they tell where the audio begins, not worth a read.
    if (haveComment && !window.Holds(at, 4)) break;
    const std::uint8_t* header = window.Get(at, 4, span, cause);
    if (*cause) return kAudioFileError;
    if (header == nullptr) {
      if (n == 0) return kFlacBadStreamInfo;
      break;
    }
    const bool last = (header[0] & 0x80) != 0;
    const int type = header[0] & 0x7F;
    const std::uint32_t length = (static_cast<std::uint32_t>(header[1]) << 16) | (header[2] << 8) | header[3];
    const std::uint64_t body = at + 4;
    if (length > source.size() - body) {
      if (n == 0) return kFlacBadStreamInfo;
      break;  // a block cut short ends the walk; what came before stands
    }
    if (n == 0) {
      if (type != kStreamInfo || length < kStreamInfoSize) return kFlacBadStreamInfo;
      const std::uint8_t* bytes = window.Get(body, kStreamInfoSize, span, cause);
      if (*cause) return kAudioFileError;
      if (bytes == nullptr || !TakeStreamInfo(bytes, &s)) return kFlacBadStreamInfo;
    } else if (type == kVorbisComment && !haveComment) {
      const std::size_t take = std::min<std::size_t>(length, kMaxComment);
      const std::uint8_t* bytes = window.Get(body, take, span, cause);
      if (*cause) return kAudioFileError;
      if (bytes) ParseVorbisComment(bytes, take, &info->texts);
      haveComment = true;
    }
    at = body + length;
    span = kJumpSpan;
    if (last) break;
  }
  s.audioBytes = source.size() - std::min(at, source.size());
  s.bitRate = AverageBitRate(s.audioBytes, s.milliseconds);
  return kResultOk;
}

}  // namespace readers
