#pragma once

#include <cstddef>
#include <cstdint>

// The 88-byte record of a drive, stored verbatim in the media list header
// and in every item record.
struct VolumeRecord {
  std::uint64_t freeToCaller;  // free bytes available to the user
  std::uint64_t totalBytes;
  std::uint64_t freeBytes;
  char label[33];
  char reserved1[3];
  std::uint32_t serial;
  std::uint32_t maxComponentLength;
  std::uint32_t fileSystemFlags;
  char fileSystem[10];
  char reserved2[2];
  std::uint32_t driveType;  // 0 unknown, 1 no root, 2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk
};
static_assert(sizeof(VolumeRecord) == 88, "volume record is 88 bytes");
static_assert(offsetof(VolumeRecord, totalBytes) == 8, "");
static_assert(offsetof(VolumeRecord, freeBytes) == 16, "");
static_assert(offsetof(VolumeRecord, label) == 24, "");
static_assert(offsetof(VolumeRecord, serial) == 60, "");
static_assert(offsetof(VolumeRecord, maxComponentLength) == 64, "");
static_assert(offsetof(VolumeRecord, fileSystemFlags) == 68, "");
static_assert(offsetof(VolumeRecord, fileSystem) == 72, "");
static_assert(offsetof(VolumeRecord, driveType) == 84, "");
