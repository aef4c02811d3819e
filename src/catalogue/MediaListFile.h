#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"
#include "catalogue/PassedOver.h"
#include "catalogue/VolumeRecord.h"
#include "platform/File.h"
#include "platform/Guid.h"

class CMediaItemList;
struct MediaItemRecord;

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

// The check of an item's texts and facts as the list file stores them:
// all of its record but the magic, size and version, the status bits of
// its flags (what this program found of the file), the drive letter of its
// full path (the medium's), its list id and its play block. Made while a
// record is read, or from an item's record (ItemContentCheck), the same way.
class RecordCheck {
 public:
  void PutFlags(std::uint32_t flags);
  void PutText(const char* text, std::size_t length);
  void PutPath(const char* text, std::size_t length);  // leaves out the drive letter
  void PutFacts(const MediaItemRecord& record);        // track, genre code, stream facts
  void PutPlace(const MediaItemRecord& record);        // file time, volume, item id
  void PutBytes(const void* bytes, std::size_t size);  // a field as stored
  std::uint32_t Value() const { return static_cast<std::uint32_t>(hash_ ^ (hash_ >> 32)); }

 private:
  void Put(const void* bytes, std::size_t size);
  std::uint64_t hash_ = 0x243F6A8885A308D3ull;
};
std::uint32_t ItemContentCheck(const MediaItemRecord& record);

// A list file read for a merge with it (ListMerge.h): its header, and of
// each record the item id, play data and content check, found without
// making an item of every record; the items a merge takes are made one by
// one.
class CListFileScan {
 public:
  struct Record {
    platform::Guid itemId;
    std::uint32_t playCount;
    std::int64_t lastPlayed;
    std::uint32_t check;   // RecordCheck
    std::uint64_t offset;  // of the record in the file
  };

  // 0, or what Load answers for the file.
  Result Read(const char* path);
  // The items of the records at indices which (ascending), made as Load
  // makes them, with their whole texts, appended to items: read again from
  // the file while it is as scanned.
  Result ReadItems(const std::vector<std::size_t>& which, CMediaItemList* items) const;

  MediaListHeader header{};
  std::vector<Record> records;
  PassedOverFiles passedOver;  // of its addition
  std::string path;
  platform::FileStamp stamp;
  int lastFileError = 0;

 private:
  std::string addition_;
};
