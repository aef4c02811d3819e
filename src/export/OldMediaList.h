#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"

// One record of a version 1.5 cache file (*.MFL). Nothing of the program
// interprets its values beyond reading them.
class COldMediaRecord {
 public:
  static constexpr std::int32_t kOk = 0;
  static constexpr std::int32_t kNoInfo = 0x50000;     // the record does not begin with "INFO"
  static constexpr std::int32_t kFileError = 0x70000;  // a read failed, or a count does not fit

  virtual ~COldMediaRecord() = default;

  // Reads one record at the file's position; remaining is the number of
  // bytes the file holds from there, which no counted field may exceed.
  std::int32_t Read(platform::File& file, std::uint64_t* remaining);

  std::string texts[6];
  std::uint32_t values[3] = {};
  std::string moreTexts[2];
  std::uint32_t value = 0;
  std::uint64_t wideValue = 0;
  std::uint8_t blocks[2][16] = {};
};

// The records of a version 1.5 cache file, read for the conversion dialog.
class COldMediaList {
 public:
  static constexpr std::size_t kHeaderTextSize = 34;
  static constexpr std::size_t kHeaderBlockSize = 1056;
  // Where the path the file was read from goes in the header block.
  static constexpr std::size_t kPathOffset = 512;
  static constexpr std::size_t kPathSize = 256;

  // Results of ReadFile.
  enum : std::int32_t {
    kOk = 0,
    kNotFound = 2,
    kBadPath = 4,
    kAccessDenied = 5,
    kSharingViolation = 6,
    kFileError = 8,  // another file error, or a record that failed
    kNotCacheFile = 10,
    kVersion300 = 11,  // the oldest layout, not read
    kNoRecords = 13,
  };
  static constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x80000000u);

  // Header versions the file can carry; version holds the one read.
  enum Version { kNone = -1, kVer300 = 0, kVer350 = 1, kVer355 = 2, kVer363 = 3 };

  virtual ~COldMediaList() = default;

  // Empties the list, then reads the file; a record that fails ends the
  // read (the records before it stay). A file error is reported to the
  // user with the file layer's message.
  std::int32_t ReadFile(const char* path);

  std::vector<char> header;  // the 1056-byte header block, path put in
  int version = kNone;
  std::vector<COldMediaRecord> records;
};
