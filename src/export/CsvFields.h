#pragma once

#include <cstdint>

#include "base/Result.h"

// The field codes of the CSV slots, in the order the field dialog lists
// them; a line ends at the first slot holding kEnd.
namespace CsvField {
enum Code : std::int32_t {
  kNumber = 0,  // line number from 0
  kArtist = 1,
  kAlbum = 2,
  kTitle = 3,
  kTrackNumber = 4,
  kGenreName = 5,
  kGenreCode = 6,
  kYear = 7,
  kFileName = 8,
  kFolderName = 9,
  kFullPath = 10,
  kLayer = 11,
  kVersion = 12,
  kSamplingRate = 13,
  kBitRate = 14,
  kChannelMode = 15,
  kPlayingTime = 16,
  kEnd = 17,
};
constexpr int kCount = 18;
}  // namespace CsvField

// The name the field dialog shows for a code (code page 932); nullptr for
// a code that is none.
const char* CsvFieldName(std::int32_t code);

// The message the CSV export shows for WriteCSV's result.
const char* CsvResultMessage(Result result);
