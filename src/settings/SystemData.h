#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/KeptText.h"
#include "platform/File.h"

// One column of a list view layout; a type of 0 ends the layout.
struct ColumnEntry {
  std::int32_t width;
  std::int32_t type;
};
static_assert(sizeof(ColumnEntry) == 8, "");

struct WindowRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};
static_assert(sizeof(WindowRect) == 16, "");

// The settings record, byte for byte the layout of the settings file. Texts
// are code page 932, zero-terminated; colours are RGB with red in the low
// byte. Every part of the program reads and writes these fields in place.
struct SystemDataRecord {
  static constexpr std::size_t kPathSize = 260;
  static constexpr std::size_t kTextSize = 128;
  static constexpr std::size_t kColumnCount = 16;
  static constexpr std::size_t kCsvFieldCount = 18;
  static constexpr std::size_t kHistorySize = 10;
  static constexpr std::size_t kTreeColorCount = 12;
  static constexpr std::size_t kListColorCount = 24;

  char magic[4];  // "VDN2"
  std::uint32_t version;
  std::uint32_t recordSize;
  char tempFolder[kPathSize];
  std::uint32_t reserved1;
  char lastCreationFolder[kPathSize];
  std::uint32_t optionFlags;
  // The word at 540, reserved (0) in the older format: a bit set here turns
  // something off (ScanWord), so that 0, a file of that format and the
  // defaults alike, keeps everything on.
  std::uint32_t scanWord;
  WindowRect mainWindow;
  std::int32_t treeColumnWidth;
  std::int32_t listRowHeight;
  ColumnEntry mediaListColumns[kColumnCount];
  ColumnEntry playListColumns[kColumnCount];
  std::int32_t initialSort;
  std::int32_t csvFields[kCsvFieldCount];
  std::uint32_t playerWord;
  char winampPath[kPathSize];
  char scmpxPath[kPathSize];
  char reservedPath[kPathSize];
  char otherPlayerM3uPath[kPathSize];
  char otherPlayerFilePath[kPathSize];
  char searchHistory[kHistorySize][kTextSize];
  char searchText[kTextSize];
  std::int32_t searchField;
  std::int32_t searchHistoryCount;
  char playListFileHistory[kHistorySize][kTextSize];
  char playListFileSelection[kTextSize];  // the first byte is the selected index
  std::int32_t playListFileHistoryCount;
  std::uint32_t treeColors[kTreeColorCount];
  std::uint32_t listColors[kListColorCount];
  char m3uSaveFolder[kPathSize];
  char playListSaveFolder[kPathSize];
  std::int32_t favouritesTimeCondition;  // 0 none, 1 days, 2 weeks, 3 months
  std::int32_t favouritesDays;
  std::int32_t favouritesWeeks;
  std::int32_t favouritesMonths;
  std::int32_t favouritesCount;
};
static_assert(sizeof(SystemDataRecord) == 5716, "settings record is 5716 bytes");
static_assert(offsetof(SystemDataRecord, magic) == 0, "");
static_assert(offsetof(SystemDataRecord, version) == 4, "");
static_assert(offsetof(SystemDataRecord, recordSize) == 8, "");
static_assert(offsetof(SystemDataRecord, tempFolder) == 12, "");
static_assert(offsetof(SystemDataRecord, reserved1) == 272, "");
static_assert(offsetof(SystemDataRecord, lastCreationFolder) == 276, "");
static_assert(offsetof(SystemDataRecord, optionFlags) == 536, "");
static_assert(offsetof(SystemDataRecord, scanWord) == 540, "");
static_assert(offsetof(SystemDataRecord, mainWindow) == 544, "");
static_assert(offsetof(SystemDataRecord, treeColumnWidth) == 560, "");
static_assert(offsetof(SystemDataRecord, listRowHeight) == 564, "");
static_assert(offsetof(SystemDataRecord, mediaListColumns) == 568, "");
static_assert(offsetof(SystemDataRecord, playListColumns) == 696, "");
static_assert(offsetof(SystemDataRecord, initialSort) == 824, "");
static_assert(offsetof(SystemDataRecord, csvFields) == 828, "");
static_assert(offsetof(SystemDataRecord, playerWord) == 900, "");
static_assert(offsetof(SystemDataRecord, winampPath) == 904, "");
static_assert(offsetof(SystemDataRecord, scmpxPath) == 1164, "");
static_assert(offsetof(SystemDataRecord, reservedPath) == 1424, "");
static_assert(offsetof(SystemDataRecord, otherPlayerM3uPath) == 1684, "");
static_assert(offsetof(SystemDataRecord, otherPlayerFilePath) == 1944, "");
static_assert(offsetof(SystemDataRecord, searchHistory) == 2204, "");
static_assert(offsetof(SystemDataRecord, searchText) == 3484, "");
static_assert(offsetof(SystemDataRecord, searchField) == 3612, "");
static_assert(offsetof(SystemDataRecord, searchHistoryCount) == 3616, "");
static_assert(offsetof(SystemDataRecord, playListFileHistory) == 3620, "");
static_assert(offsetof(SystemDataRecord, playListFileSelection) == 4900, "");
static_assert(offsetof(SystemDataRecord, playListFileHistoryCount) == 5028, "");
static_assert(offsetof(SystemDataRecord, treeColors) == 5032, "");
static_assert(offsetof(SystemDataRecord, listColors) == 5080, "");
static_assert(offsetof(SystemDataRecord, m3uSaveFolder) == 5176, "");
static_assert(offsetof(SystemDataRecord, playListSaveFolder) == 5436, "");
static_assert(offsetof(SystemDataRecord, favouritesTimeCondition) == 5696, "");
static_assert(offsetof(SystemDataRecord, favouritesDays) == 5700, "");
static_assert(offsetof(SystemDataRecord, favouritesWeeks) == 5704, "");
static_assert(offsetof(SystemDataRecord, favouritesMonths) == 5708, "");
static_assert(offsetof(SystemDataRecord, favouritesCount) == 5712, "");

// Bits of SystemDataRecord::optionFlags.
namespace OptionFlag {
constexpr std::uint32_t kSingleInstance = 0x01;
constexpr std::uint32_t kListChangesToTree = 0x02;    // stored and edited only
constexpr std::uint32_t kExclusiveTreeExpand = 0x04;  // stored and edited only
constexpr std::uint32_t kPlayableFirst = 0x08;
constexpr std::uint32_t kTreeCommentTips = 0x20;
constexpr std::uint32_t kPlayerToolbar = 0x40;
}  // namespace OptionFlag

// Bits of SystemDataRecord::scanWord.
namespace ScanWord {
// The scans look for MP3 and APE files only, as the older format's program
// did; clear (the default), they take FLAC, Ogg and MP4 files too.
constexpr std::uint32_t kMp3Only = 0x1;
}  // namespace ScanWord

// Whether the scans take the formats beyond MP3 ("MP3以外の形式も登録する").
inline bool ScansOtherFormats(const SystemDataRecord& record) { return (record.scanWord & ScanWord::kMp3Only) == 0; }
inline void SetScansOtherFormats(SystemDataRecord* record, bool on) {
  record->scanWord = on ? record->scanWord & ~ScanWord::kMp3Only : record->scanWord | ScanWord::kMp3Only;
}

// The codes the record stores, each list defined here only, so that the
// bounds a load applies (CSystemData::BoundValues) are the codes the rest of
// the program knows.

// What a list view column shows: SystemDataRecord's column blocks, as types;
// a layout ends at the first kEnd.
namespace ColumnType {
constexpr int kEnd = 0;
constexpr int kTitle = 1;
constexpr int kAlbum = 2;
constexpr int kTrackNumber = 3;
constexpr int kArtist = 4;
constexpr int kGenre = 5;
constexpr int kComment = 6;
constexpr int kYear = 7;
constexpr int kFileName = 8;
constexpr int kFullPath = 9;
constexpr int kBitRate = 10;
constexpr int kSamplingRate = 11;
constexpr int kPlayingTime = 12;
// Added after the twelve of the older format, which such a program's load
// would refuse (it puts the layout back to the defaults).
constexpr int kFormat = 13;  // "形式": MP3, FLAC, Vorbis, Opus, AAC, ALAC, APE
constexpr int kLast = kFormat;
}  // namespace ColumnType

// The field codes of SystemDataRecord::csvFields, in the order the field
// dialog lists them; a line ends at the first slot holding kEnd.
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
constexpr int kCount = kEnd + 1;
}  // namespace CsvField

// Bits of SystemDataRecord::playerWord.
namespace PlayerWord {
constexpr std::uint32_t kKindMask = 0x0000000F;
constexpr std::uint32_t kKindWinamp = 0;
constexpr std::uint32_t kKindScmpx = 1;
constexpr std::uint32_t kKindOtherM3u = 2;   // the other player gets the temporary M3U file
constexpr std::uint32_t kKindOtherFile = 3;  // the other player gets the first item's file
constexpr std::uint32_t kKindLast = kKindOtherFile;
constexpr std::uint32_t kUseM3uAssociation = 0x00000100;
constexpr std::uint32_t kBringWinampForward = 0x00010000;
}  // namespace PlayerWord

// Values of SystemDataRecord::initialSort: the list's sort after a change.
namespace InitialSort {
constexpr std::int32_t kAlbum = 0;
constexpr std::int32_t kArtist = 1;
constexpr std::int32_t kFileName = 2;
constexpr std::int32_t kLast = kFileName;
}  // namespace InitialSort

// Bits of the mask CompareSettings answers, one per group of fields.
namespace SettingsChange {
constexpr std::uint32_t kHeader = 0x1;
constexpr std::uint32_t kTempFolder = 0x2;
constexpr std::uint32_t kOptionFlags = 0x4;
constexpr std::uint32_t kReserved = 0x8;
constexpr std::uint32_t kLayout = 0x10;
constexpr std::uint32_t kMediaListColumns = 0x20;
constexpr std::uint32_t kPlayListColumns = 0x40;
constexpr std::uint32_t kInitialSort = 0x80;
constexpr std::uint32_t kPlayListFiles = 0x100;
constexpr std::uint32_t kPlayer = 0x200;
constexpr std::uint32_t kSearch = 0x400;
constexpr std::uint32_t kCsvFields = 0x800;
constexpr std::uint32_t kTreeColors = 0x80000800;
constexpr std::uint32_t kListColors = 0x80001000;
}  // namespace SettingsChange

// Answers of CSystemData::Load.
namespace SettingsLoad {
constexpr int kOk = 0;
constexpr int kUnknownVersion = 1;
constexpr int kBadSize = 2;
constexpr int kBadMagic = 3;
constexpr int kFileError = 5;
}  // namespace SettingsLoad

// What the program tells the user after a load with that result (nullptr for
// success and anything unknown), and after a failed save. Code page 932.
const char* SettingsLoadMessage(int result);
extern const char* const kSettingsSaveFailedMessage;

// The settings' folder and program paths, which may keep whole texts (their
// numbers are stored in the settings file: append, never renumber).
enum class SettingsPath : std::uint8_t {
  kTempFolder = 0,
  kLastCreationFolder = 1,
  kWinamp = 2,
  kScmpx = 3,
  kOtherPlayerM3u = 4,
  kOtherPlayerFile = 5,
  kM3uSaveFolder = 6,
  kPlayListSaveFolder = 7,
};
constexpr std::size_t kSettingsPathCount = 8;

// The settings' other texts that may keep whole texts, numbered on from the
// paths in the same block of the file (append, never renumber): the search
// box's text, its history and the playlist pane's history of files.
namespace SettingsText {
constexpr std::size_t kSearchText = kSettingsPathCount;                                 // 8
constexpr std::size_t kSearchHistory = kSearchText + 1;                                 // 9 to 18
constexpr std::size_t kPlayListFile = kSearchHistory + SystemDataRecord::kHistorySize;  // 19 to 28
constexpr std::size_t kEnd = kPlayListFile + SystemDataRecord::kHistorySize;
constexpr std::size_t kCount = kEnd - kSettingsPathCount;
}  // namespace SettingsText

// The program's settings: the record plus the cause of the last file error,
// and the whole texts (any script) of the path and text fields that hold
// code page 932 fallbacks. The file holds the record as it is and, behind
// it, those whole texts: a checked block (CheckedBlock.h) "VSTX" version 1
// whose body is a uint8 count and per text a uint8 number (a SettingsPath,
// or a SettingsText one; a reader skips a number it does not know), the
// FieldCheck of the field it was written with, a uint32 length and the
// UTF-8 bytes. A loader of the record alone reads the record's size and no
// further; one that rewrites the file drops the block, and a text whose
// field changed loses its whole text.
class CSystemData {
 public:
  static constexpr const char* kDefaultFileName = "Velmodex.ini";
  static constexpr std::uint32_t kVersion = 0x20008;
  static constexpr std::uint32_t kRecordSize = sizeof(SystemDataRecord);

  using TreeColors = std::uint32_t[SystemDataRecord::kTreeColorCount];
  using ListColors = std::uint32_t[SystemDataRecord::kListColorCount];

  CSystemData() { SetDefaults(); }
  virtual ~CSystemData() = default;
  CSystemData(const CSystemData&) = default;
  CSystemData& operator=(const CSystemData&) = default;

  void SetDefaults();
  // Reads the file over the defaults, converting older versions; answers a
  // SettingsLoad value. The file name is used as given.
  int Load(const char* fileName = kDefaultFileName);
  // Puts each value that indexes or counts back to its default when it is
  // out of range: the history counts (0 to 10), the column layouts (the
  // ColumnType codes), the CSV slots (the CsvField codes), the player kind
  // (PlayerWord) and the initial sort (InitialSort). Load does this to
  // whatever it read.
  void BoundValues();
  // Answers 0, or 5 with errorCause set; the old file stays whole on failure.
  // Where the file is the one loaded and another program (a second window)
  // wrote it since, it is read again and what is written is MergeSettings of
  // the two; the record then holds what was written.
  int Save(const char* fileName = kDefaultFileName);

  // The settings of two programs that loaded base: each field mine changed
  // since base keeps mine's value, every other field takes theirs (a field
  // both changed: mine, the last writer). A field is a single value or a
  // block read and written as one (a column layout, a history with its
  // count, a colour block); the option flags go bit by bit. A path field
  // travels with its whole text.
  static CSystemData MergeSettings(const CSystemData& base, const CSystemData& mine, const CSystemData& theirs);

  static std::uint32_t CompareSettings(const SystemDataRecord& before, const SystemDataRecord& after);
  static std::uint32_t CompareSettings(const CSystemData& before, const CSystemData& after) {
    return CompareSettings(before.record, after.record);
  }
  // Both colour blocks to their defaults from the current display colours.
  static void SetSystemColors(TreeColors& tree, ListColors& list);
  // Moves each channel amount steps towards the middle; top byte 0.
  static std::uint32_t ShadeColor(std::uint32_t color, int amount);

  // The field of a path, its whole text (UTF-8: the kept one while the field
  // holds its fallback, else the field's own), and setting it from a whole
  // text (the fallback opens the file where the system gives one).
  char* PathField(SettingsPath path) {
    return const_cast<char*>(static_cast<const CSystemData*>(this)->PathField(path));
  }
  const char* PathField(SettingsPath path) const;
  std::string WholePath(SettingsPath path) const;
  void SetWholePath(SettingsPath path, std::string_view text);
  // The same for the search box's text, entry i of its history and entry i
  // of the playlist pane's history of files (code page 932 texts cut as
  // CopyText cuts; a file's fallback is one that opens it).
  std::string WholeSearchText() const { return WholeText(SettingsText::kSearchText); }
  void SetWholeSearchText(std::string_view text) { SetWholeText(SettingsText::kSearchText, text); }
  std::string WholeSearchHistory(std::size_t i) const { return WholeText(SettingsText::kSearchHistory + i); }
  void SetWholeSearchHistory(std::size_t i, std::string_view text) {
    SetWholeText(SettingsText::kSearchHistory + i, text);
  }
  std::string WholePlayListFile(std::size_t i) const { return WholeText(SettingsText::kPlayListFile + i); }
  void SetWholePlayListFile(std::size_t i, std::string_view text) {
    SetWholeText(SettingsText::kPlayListFile + i, text);
  }

  SystemDataRecord record;
  KeptText wholePaths[kSettingsPathCount];    // by SettingsPath
  KeptText wholeTexts[SettingsText::kCount];  // by SettingsText number less kSettingsPathCount
  int errorCause = 0;                         // file cause of the last failed load or save

 private:
  // Load without its messages: what a save merges with is read quietly.
  int Read(const char* fileName, bool announce);
  // The settings as last loaded or saved, and the stamp of that file (all
  // zero: there was none), which a save merges against.
  void NoteBase(const char* fileName, const platform::FileStamp& stamp);

  SystemDataRecord baseRecord_{};
  KeptText basePaths_[kSettingsPathCount];
  std::string baseFile_;  // empty: never loaded, a save writes as it is
  platform::FileStamp baseStamp_;

  // A whole text by its number in the file (SettingsPath or SettingsText):
  // its field, the field's size and its kept text; null for another number.
  const char* NumberedField(std::size_t number, std::size_t* size) const;
  const KeptText* Kept(std::size_t number) const;
  KeptText* Kept(std::size_t number) {
    return const_cast<KeptText*>(static_cast<const CSystemData*>(this)->Kept(number));
  }
  std::string WholeText(std::size_t number) const;
  void SetWholeText(std::size_t number, std::string_view text);

  // The block of the whole paths behind the record; empty when none is kept.
  std::string PathsBlock() const;
  void ApplyPaths(std::string_view bytes);
};
