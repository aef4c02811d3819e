#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Result.h"
#include "catalogue/MediaItem.h"
#include "readers/ByteSource.h"

// An ID3v2 tag (versions 2.3.0, 2.3.1, 2.4.0) at the start of a file into
// the reader's own item part: the texts and the track number of nine frame
// kinds, the tag bit. The frame walk fetches only the frames it takes, so a
// picture frame costs nothing to pass over.
class CId3v2Reader : public CMediaItem {
 public:
  static constexpr std::size_t kHeaderSize = 10;

  // Answers 0, kId3v2NoTag, kId3v2BadVersion, kId3v2NoFrames,
  // kId3v2FileError (the cause is then in errorCause) or kResultOutOfMemory.
  Result ReadFile(readers::ByteSource& file);
  Result ReadFile(const void* bytes, std::size_t size);

  // Walks the frame area (length bytes at start) of a tag of the given major
  // version (3 or 4) and fills the fields; 0 when one of the nine frame kinds
  // was met, kId3v2NoFrames when none was.
  Result ParseFrames(readers::ByteSource& file, std::uint64_t start, std::uint64_t length, int majorVersion);
  Result ParseFrames(const void* area, std::size_t length, int majorVersion);

  // Where the tag's frames begin and end in a file of fileSize bytes, from
  // its 10-byte header and the first 4 bytes of an extended header (null when
  // the file has none there).
  static void FrameArea(const std::uint8_t* header, const std::uint8_t* extended, std::uint64_t fileSize,
                        std::uint64_t* start, std::uint64_t* length);

  int errorCause = 0;

 private:
  void TakeFrame(const char* id, const std::uint8_t* value, std::size_t length);
};
