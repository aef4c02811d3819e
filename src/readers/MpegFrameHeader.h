#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Result.h"
#include "catalogue/StreamFacts.h"
#include "readers/ByteSource.h"

// The facts of an MPEG audio stream: the first frame behind a leading ID3v2
// tag or RIFF RMP3 header, its four header bytes, and the playing time from
// a Xing header or from the stream length and the constant bit rate.
class CMpegFrameHeader {
 public:
  // Lead bytes examined before the search gives up.
  static constexpr int kSearchLimit = 4098;

  CMpegFrameHeader() : facts{} {}
  virtual ~CMpegFrameHeader() = default;

  // Where the first frame starts and how long the stream is (from the start
  // of the audio data to the end of the file, less a trailing ID3v1 tag; for
  // RIFF the first chunk's size). Answers kMpegNoSync, kMpegFileError or 0.
  static Result LocateFirstFrame(readers::ByteSource& file, std::uint64_t* frameOffset, std::uint32_t* streamLength);

  // Fills the facts from the file at path (opened and closed here), from an
  // open file, or from bytes in memory. Answers 0, kMpegNoSync,
  // kMpegFileError or kMpegBadSamplingRate; the facts are zero on a failure.
  Result ReadFile(const char* path);
  Result ReadFile(readers::ByteSource& file);
  Result ReadFile(const void* bytes, std::size_t size);

  // The table bit rate in kbit/s (0 for free format, index 15 and the
  // reserved layer).
  static std::uint16_t BitRate(int version, int layer, int index);

  StreamFacts facts;
};
