#include "readers/Id3v1Reader.h"

#include <cstring>

#include "base/results/Id3v1Results.h"

namespace {

// A fixed run of tag bytes into a 128-byte field, ending at the first zero.
void CopyRun(char* field, const std::uint8_t* bytes, std::size_t length) {
  const std::size_t n = strnlen(reinterpret_cast<const char*>(bytes), length);
  std::memcpy(field, bytes, n);
  field[n] = '\0';
}

}  // namespace

Result CId3v1Reader::ReadFile(const void* bytes, std::size_t size) {
  readers::MemorySource source(bytes, size);
  return ReadFile(source);
}

Result CId3v1Reader::ReadFile(readers::ByteSource& file) {
  Reset();
  if (file.size() <= kTagSize) return kId3v1FileTooShort;
  int cause = 0;
  const std::uint8_t* tag = file.Need(file.size() - kTagSize, kTagSize, &cause);
  if (tag == nullptr) {
    // The file became shorter since its length was taken: a read error too.
    errorCause = cause ? cause : platform::kFileEndOfFile;
    return kId3v1FileError;
  }
  if (std::memcmp(tag, "TAG", 3) != 0) return kId3v1NoTag;
  ParseTag(tag);
  return kResultOk;
}

void CId3v1Reader::ParseTag(const std::uint8_t* tag) {
  MediaItemRecord& r = record;
  CopyRun(r.title, tag + 3, 30);
  CopyRun(r.artist, tag + 33, 30);
  CopyRun(r.album, tag + 63, 30);
  CopyRun(r.year, tag + 93, 4);
  r.genreCode = tag[127];
  // ID3v1.1 keeps the track in byte 126 behind a zero in byte 125.
  if (tag[125] == 0) {
    CopyRun(r.comment, tag + 97, 28);
    r.trackNumber = tag[126];
    r.flags |= ItemFlag::kId3v11;
  } else {
    CopyRun(r.comment, tag + 97, 30);
    r.flags |= ItemFlag::kId3v10;
  }
  TrimTextFields();
  ClearTextTails();
}
