// RIFF RMP3 files and INFO lists of outside files: any bytes give one of
// the reader's answers and fields that end inside themselves.
#include <cstdint>
#include <cstring>

#include "base/results/RiffInfoResults.h"
#include "readers/RiffInfoReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CRiffInfoReader reader;
  const Result result = reader.ReadFile(data, size);
  if (result != kResultOk && result != kRiffNotInfo && result != kRiffNoList && result != kRiffNotRmp3 &&
      result != kRiffNoSubChunks)
    __builtin_trap();
  CRiffInfoReader list;
  const Result parsed = list.ParseInfoList(data, size);
  if (parsed != kResultOk && parsed != kRiffNotInfo && parsed != kRiffNoSubChunks) __builtin_trap();
  for (const MediaItemRecord* r : {&reader.record, &list.record})
    for (const char* field : {r->title, r->artist, r->album, r->year, r->comment, r->genreName})
      if (strnlen(field, MediaItemRecord::kTextSize) >= MediaItemRecord::kTextSize) __builtin_trap();
  return 0;
}
