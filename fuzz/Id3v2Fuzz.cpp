// ID3v2 tags of outside files: any bytes give one of the reader's answers,
// every text field ends inside itself, and the frame walk alone on the same
// bytes agrees with itself.
#include <cstdint>
#include <cstring>

#include "base/results/Id3v2Results.h"
#include "readers/Id3v2Reader.h"

namespace {

void CheckFields(const MediaItemRecord& r) {
  for (const char* field : {r.title, r.artist, r.album, r.year, r.comment, r.genreName})
    if (strnlen(field, MediaItemRecord::kTextSize) >= MediaItemRecord::kTextSize) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CId3v2Reader reader;
  const Result result = reader.ReadFile(data, size);
  if (result != kResultOk && result != kId3v2NoTag && result != kId3v2BadVersion && result != kId3v2NoFrames)
    __builtin_trap();
  CheckFields(reader.record);
  for (int version : {3, 4}) {
    CId3v2Reader frames;
    const Result parsed = frames.ParseFrames(data, size, version);
    if (parsed != kResultOk && parsed != kId3v2NoFrames) __builtin_trap();
    CheckFields(frames.record);
  }
  return 0;
}
