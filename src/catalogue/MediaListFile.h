#pragma once

#include <cstddef>
#include <cstdint>

#include "catalogue/VolumeRecord.h"
#include "platform/Guid.h"

// The media list file (*.MLF): the list's header stored verbatim, then its
// items' records one after another, each field by field (a text as its
// length and its bytes, see MediaListFile.cpp), then the additions a reader
// of the records never looks at: the whole texts (WholeTextAddition.h) and
// the files the jobs passed over (PassedOver.h). CMediaItemList::Load and
// Save, in MediaListFile.cpp, read and write it; the versions they know
// are CMediaItemList's and CMediaItem's.

// The 1160-byte header of a media list.
struct MediaListHeader {
  static constexpr std::size_t kTitleSize = 256;
  static constexpr std::size_t kPathSize = 260;
  static constexpr char kMagic[4] = {'T', 'D', 'L', 'E'};

  char magic[4];  // kMagic
  std::uint32_t headerSize;
  std::uint32_t version;
  std::uint32_t itemCount;
  std::uint32_t listFlags;
  char title[kTitleSize];
  char comment[kTitleSize];
  char savePath[kPathSize];
  char searchFolder[kPathSize];  // a drive's root is "X:\"
  std::uint32_t reserved;
  VolumeRecord volume;  // the scanned drive when the scan started
  platform::Guid listId;
};
static_assert(sizeof(MediaListHeader) == 1160, "media list header is 1160 bytes");
static_assert(offsetof(MediaListHeader, itemCount) == 12, "");
static_assert(offsetof(MediaListHeader, listFlags) == 16, "");
static_assert(offsetof(MediaListHeader, title) == 20, "");
static_assert(offsetof(MediaListHeader, comment) == 276, "");
static_assert(offsetof(MediaListHeader, savePath) == 532, "");
static_assert(offsetof(MediaListHeader, searchFolder) == 792, "");
static_assert(offsetof(MediaListHeader, reserved) == 1052, "");
static_assert(offsetof(MediaListHeader, volume) == 1056, "");
static_assert(offsetof(MediaListHeader, listId) == 1144, "");

// Bits of MediaListHeader::listFlags.
namespace ListFlag {
constexpr std::uint32_t kRemovable = 0x00000001;  // title is the volume label; paths follow the drive letter
constexpr std::uint32_t kFixed = 0x00000002;
constexpr std::uint32_t kNetwork = 0x00000004;
constexpr std::uint32_t kRamDisk = 0x00000008;
constexpr std::uint32_t kOtherDrive = 0x00000010;
constexpr std::uint32_t kScanned = 0x00000020;
constexpr std::uint32_t kNew = 0x00080000;       // not yet filled by a creation scan
constexpr std::uint32_t kModified = 0x04000000;  // must be saved
// Save clears the whole top byte; the modified bit is the only one used there.
constexpr std::uint32_t kClearedBySave = 0xFF000000;
}  // namespace ListFlag
