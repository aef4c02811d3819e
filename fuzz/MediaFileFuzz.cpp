// The whole one-file reader on outside files, through a real file so that
// the cached file reads are fuzzed too: any bytes give one of its answers
// and an item whose texts end inside their fields.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzFile.h"
#include "base/results/MediaFileResults.h"
#include "readers/MediaFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("media", ".mp3");
  if (!file.Write(data, size)) return 0;

  CMediaFileReader reader;
  CMediaItem item;
  const Result result = reader.ReadMediaFile(file.path.c_str(), &item, platform::Guid{}, VolumeRecord{});
  if (result != kResultOk && result != kMediaStreamFailed) __builtin_trap();
  const MediaItemRecord& r = item.record;
  for (const char* field : {r.title, r.artist, r.album, r.year, r.comment, r.genreName})
    if (strnlen(field, MediaItemRecord::kTextSize) >= MediaItemRecord::kTextSize) __builtin_trap();
  if (result == kResultOk && (r.flags & ItemFlag::kReadComplete) == 0) __builtin_trap();
  return 0;
}
