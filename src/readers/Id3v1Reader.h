#pragma once

#include <cstddef>

#include "base/Result.h"
#include "catalogue/MediaItem.h"
#include "readers/ByteSource.h"

// The 128-byte ID3v1 tag at the end of a file into the reader's own item
// part: texts, track (ID3v1.1 only), genre code and the tag bit.
class CId3v1Reader : public CMediaItem {
 public:
  static constexpr std::size_t kTagSize = 128;

  // Answers 0, kId3v1FileTooShort, kId3v1NoTag or kId3v1FileError (the cause
  // is then in errorCause).
  Result ReadFile(readers::ByteSource& file);
  Result ReadFile(const void* bytes, std::size_t size);
  // The tag itself: 128 bytes that begin with "TAG".
  void ParseTag(const std::uint8_t* tag);

  int errorCause = 0;
};
