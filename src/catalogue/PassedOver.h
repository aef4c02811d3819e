#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

class CMediaItemList;

// A file or folder below a list's folder that a job met and did not
// catalogue: a read that failed and was skipped, a path no path field
// holds, a folder that could not be listed. The list keeps them, so that
// every file the walk met is an item or one of these, and so that a recheck
// tells of one again only once it has changed.
struct PassedOverFile {
  // What tells two files apart (the engine's JobPath key): the code page
  // 932 path, or "\x01" and the whole path (UTF-8).
  std::string key;
  std::uint64_t lastWriteTime = 0;  // 0 when it could not be read
  Result result = 0;                // what the read answered; for a walk's skip kMediaFileError
  std::int32_t cause = 0;           // the file cause, 0 when none
  bool folder = false;              // a folder the walk could not go into

  bool operator==(const PassedOverFile& other) const {
    return key == other.key && lastWriteTime == other.lastWriteTime && result == other.result && cause == other.cause &&
           folder == other.folder;
  }
};
using PassedOverFiles = std::vector<PassedOverFile>;

// The passed-over files as the list file carries them behind its last
// record, after the whole texts, where a reader of the records alone never
// looks: a checked block (CheckedBlock.h) "VPOF" version 1 whose body is a
// uint32 count, and per file a uint32 key length and its bytes, the uint64
// last-write time, the int32 result, the int32 cause and a uint8 (1 for a
// folder). Empty when there are none.
std::string MakePassedOverAddition(const PassedOverFiles& files);
// Reads the addition among those the bytes behind the last record hold
// into *files; false, leaving them empty, when there is none or it is
// damaged or of another version.
bool ApplyPassedOverAddition(std::string_view bytes, PassedOverFiles* files);
