// Ogg Vorbis and Opus files from outside: any bytes give one of the
// reader's answers, and what it found fills an item whose texts end inside
// their fields.
#include <cstdint>
#include <cstring>

#include "base/results/AudioFormatResults.h"
#include "readers/AudioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readers::MemorySource source(data, size);
  readers::AudioFileInfo info;
  int cause = 0;
  const Result result = readers::ReadOgg(source, &info, &cause);
  if (result != kResultOk && result != kOggNoStream && result != kOggUnknownCoding && result != kOggBadHeader)
    __builtin_trap();
  if (result != kResultOk) return 0;
  CMediaItem item;
  readers::FillMediaItem(info, &item);
  const MediaItemRecord& r = item.record;
  for (const char* field : {r.title, r.artist, r.album, r.year, r.comment, r.genreName})
    if (strnlen(field, MediaItemRecord::kTextSize) >= MediaItemRecord::kTextSize) __builtin_trap();
  return 0;
}
