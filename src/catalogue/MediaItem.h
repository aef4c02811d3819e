#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/StreamFacts.h"
#include "catalogue/VolumeRecord.h"
#include "catalogue/WholeTexts.h"
#include "platform/Guid.h"

// A 64-bit file time kept as two words, low first, as the record stores it
// at an offset that is not a multiple of 8.
struct FileTime {
  std::uint32_t low;
  std::uint32_t high;

  std::uint64_t Value() const { return (static_cast<std::uint64_t>(high) << 32) | low; }
  void Set(std::uint64_t value) {
    low = static_cast<std::uint32_t>(value);
    high = static_cast<std::uint32_t>(value >> 32);
  }
};
static_assert(sizeof(FileTime) == 8, "");

// The 1760-byte record of one audio file, from the magic to the end of the
// play block. All texts are code page 932, zero-terminated.
struct MediaItemRecord {
  static constexpr std::size_t kTextSize = 128;
  static constexpr std::size_t kPathSize = 260;

  char magic[4];  // "MPTI"
  std::uint32_t recordSize;
  std::uint32_t version;
  std::uint32_t flags;
  char title[kTextSize];
  char artist[kTextSize];
  char album[kTextSize];
  char year[kTextSize];
  char comment[kTextSize];
  char genreName[kTextSize];
  std::int32_t trackNumber;  // -1 unknown
  std::int32_t genreCode;    // ID3v1 code, -1 unknown
  StreamFacts streamFacts;
  std::uint32_t reserved1;  // in memory only
  char fullPath[kPathSize];
  char fileName[kPathSize];    // without folder and extension
  char folderName[kPathSize];  // last component of the folder, empty for a root
  FileTime lastWriteTime;
  std::uint32_t reserved2;  // in memory only
  VolumeRecord volume;
  platform::Guid itemId;
  platform::Guid listId;
  std::uint32_t playCount;
  std::uint32_t reserved3;
  std::int64_t lastPlayed;  // seconds since 1970-01-01 UTC
  std::uint32_t playReserve;
  std::uint32_t reserved4;
};
static_assert(sizeof(MediaItemRecord) == 1760, "item record is 1760 bytes");
static_assert(offsetof(MediaItemRecord, flags) == 12, "");
static_assert(offsetof(MediaItemRecord, title) == 16, "");
static_assert(offsetof(MediaItemRecord, genreName) == 656, "");
static_assert(offsetof(MediaItemRecord, trackNumber) == 784, "");
static_assert(offsetof(MediaItemRecord, genreCode) == 788, "");
static_assert(offsetof(MediaItemRecord, streamFacts) == 792, "");
static_assert(offsetof(MediaItemRecord, reserved1) == 820, "");
static_assert(offsetof(MediaItemRecord, fullPath) == 824, "");
static_assert(offsetof(MediaItemRecord, fileName) == 1084, "");
static_assert(offsetof(MediaItemRecord, folderName) == 1344, "");
static_assert(offsetof(MediaItemRecord, lastWriteTime) == 1604, "");
static_assert(offsetof(MediaItemRecord, reserved2) == 1612, "");
static_assert(offsetof(MediaItemRecord, volume) == 1616, "");
static_assert(offsetof(MediaItemRecord, itemId) == 1704, "");
static_assert(offsetof(MediaItemRecord, listId) == 1720, "");
static_assert(offsetof(MediaItemRecord, playCount) == 1736, "");
static_assert(offsetof(MediaItemRecord, lastPlayed) == 1744, "");
static_assert(offsetof(MediaItemRecord, playReserve) == 1752, "");

// Item state bits of MediaItemRecord::flags.
namespace ItemFlag {
constexpr std::uint32_t kId3v10 = 0x00000001;
constexpr std::uint32_t kId3v11 = 0x00000002;
constexpr std::uint32_t kRiffInfo = 0x00000004;
constexpr std::uint32_t kId3v2 = 0x00000008;
constexpr std::uint32_t kReadComplete = 0x00000010;
constexpr std::uint32_t kApe = 0x00000080;
constexpr std::uint32_t kRefusedOnLoad = 0x00010000;  // never set by the program
constexpr std::uint32_t kMediumFound = 0x01000000;
constexpr std::uint32_t kTimeChanged = 0x02000000;
constexpr std::uint32_t kNotChecked = 0x04000000;
constexpr std::uint32_t kRereadRequested = 0x08000000;
constexpr std::uint32_t kNotRead = 0x40000000;
constexpr std::uint32_t kMissing = 0x80000000;
// Any of the top four bits makes an item unplayable.
constexpr std::uint32_t kUnplayableMask = 0xF0000000;
}  // namespace ItemFlag

// One catalogued audio file: the record plus three words that live only in
// memory, and the whole texts of the fields whose texts code page 932 cannot
// hold (none for most items: no memory then). A value: copying an item
// copies all of it.
class CMediaItem {
 public:
  static constexpr std::uint32_t kRecordSize = 1760;
  static constexpr std::uint32_t kVersion = 0x00020002;
  static constexpr std::uint32_t kOldVersion = 0x00020000;

  CMediaItem() { Reset(); }
  virtual ~CMediaItem() = default;
  CMediaItem(const CMediaItem&) = default;
  CMediaItem& operator=(const CMediaItem&) = default;

  void Reset();
  bool IsValid() const { return (record.flags & ItemFlag::kUnplayableMask) == 0; }
  // Stores the list id and creates the item id; false when no GUID could be
  // created (the item id is then zero).
  bool AssignIds(const platform::Guid& listId);
  void MarkPlayed();
  void ResetPlayData();
  // Removes trailing blanks of the six tag texts.
  void TrimTextFields();
  // Zeroes each tag text from its terminating zero to the end of its field.
  void ClearTextTails();

  // The tag readers' copy into a fixed field: a source shorter than the
  // field is copied whole; a longer one gives its first size - 2 bytes, and
  // the field's last byte becomes zero (the byte before keeps its value).
  static void BoundedCopy(char* field, std::size_t size, const char* source, std::size_t length);
  // A UTF-16 tag text into a field through code page 932, cut as above;
  // false when the conversion fails.
  static bool WideToNarrow(const char16_t* text, std::size_t length, char* field, std::size_t size);

  // The whole text (UTF-8) of field: the one kept for it while the field
  // still holds the value it was kept with, else the field's own text.
  std::string WholeText(WholeField field) const;
  // Whether field holds a fallback for a whole text kept beside it.
  bool HasWholeText(WholeField field) const;
  // Sets field from its whole text: the code page 932 form when code page
  // 932 holds it (cut like CopyText), else the fallback (for the full path
  // PathFallbackCp932, for the others the system's conversion), and then the
  // whole text is kept beside it.
  void SetWholeText(WholeField field, std::string_view text);
  // Keeps text as field's whole text against the value the field holds now
  // (for readers that fill the field in their own way).
  void KeepWholeText(WholeField field, std::string text);
  // The code page 932 field of a whole field, and its size.
  char* Field(WholeField field);
  const char* Field(WholeField field) const;
  static std::size_t FieldSize(WholeField field);

  // What a save that finds its file changed needs to merge this item
  // (ListMerge.h): the play count as the file held it, whether the item
  // was in the file at all and whether this program changed its texts or
  // facts since, with a check of what they were then. In memory only.
  struct MergeBase {
    std::uint32_t playCount;
    std::uint32_t state;  // MergeState bits
    std::uint32_t check;  // with MergeState::kChangedHere: ContentCheck as the file held it
  };

  MediaItemRecord record;
  WholeTextSet wholeTexts;
  int lastFileError;  // cause of the last file error while stored or loaded
  int searchMark;     // 1 while a search over all key maps holds the item
  int searchMark2;
  MergeBase mergeBase;
};

namespace MergeState {
constexpr std::uint32_t kInFile = 0x1;       // the item was in the file the list read or last saved
constexpr std::uint32_t kChangedHere = 0x2;  // its texts or facts changed here since (a re-read)
}  // namespace MergeState
