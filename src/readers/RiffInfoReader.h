#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Result.h"
#include "catalogue/MediaItem.h"
#include "readers/ByteSource.h"

// The LIST/INFO chunk behind the audio data of a RIFF RMP3 file into the
// reader's own item part: six text sub-chunks and the tag bit.
class CRiffInfoReader : public CMediaItem {
 public:
  // Answers 0, kRiffNotRmp3, kRiffNoList, kRiffNotInfo, kRiffNoSubChunks,
  // kRiffFileError (the cause is then in errorCause) or kResultOutOfMemory.
  Result ReadFile(readers::ByteSource& file);
  Result ReadFile(const void* bytes, std::size_t size);

  // The list's contents ("INFO" and the sub-chunks): 0 when one of the six
  // sub-chunks was met (or "IID3" ended the walk), else kRiffNotInfo or
  // kRiffNoSubChunks.
  Result ParseInfoList(const std::uint8_t* list, std::size_t length);

  int errorCause = 0;
};
