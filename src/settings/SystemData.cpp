/*
 * Loads, checks, merges and saves the program's settings: a fixed binary record, followed in the
 * file by an optional block of whole texts for fields that cannot hold them. Load fills the record
 * through Read, which starts from defaults, takes in older and shorter records and bounds what it
 * read. It then notes a base: the settings as loaded, the file's name and its stamp. Save uses
 * that base to tell this program's changes from another writer's, merging field by field when the
 * file has changed since. The numbering of texts in NumberedField and Kept is shared by memory and
 * file.
 */
#include "settings/SystemData.h"

#include <cstring>

#include "base/CheckedBlock.h"
#include "base/TextField.h"
#include "platform/File.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemColors.h"
#include "platform/UserMessages.h"

namespace {

constexpr char kMagic[4] = {'V', 'D', 'N', '2'};
// Marks the block of whole texts behind the record, apart from the record's own magic.
constexpr char kPathsMagic[4] = {'V', 'S', 'T', 'X'};
constexpr std::uint32_t kPathsVersion = 1;
// Far more than the whole texts of the settings take.
constexpr std::size_t kMostPathsBlock = 1 << 20;
// How far ShadeColor moves each colour channel for the shaded columns of the list.
constexpr int kShadeSteps = 10;
// How often a save merges with a file that keeps changing before it writes
// over it.
constexpr int kMostMerges = 8;

// Each older version is a prefix of today's record; the fields it lacks keep
// their defaults.
struct OldVersion {
  std::uint32_t version;
  // Counted from the first byte of the file, header included; the header's own size word must
  // equal it.
  std::uint32_t size;
  const char* message;
};
constexpr OldVersion kOldVersions[] = {
    {0x20000, 3620, "ｼｽﾃﾑﾃﾞｰﾀｺﾝﾊﾞｰﾄ成功\nVer2.000 → Ver2.008"},
    {0x20005, 5152, "ｼｽﾃﾑﾃﾞｰﾀｺﾝﾊﾞｰﾄ成功\nVer2.005 → Ver2.008"},
    {0x20006, 5696, "ｼｽﾃﾑﾃﾞｰﾀｺﾝﾊﾞｰﾄ成功\nVer2.006 → Ver2.008"},
};
constexpr std::uint32_t kVersion2005 = 0x20005;
// Colours 15 to 17 of the list block were never used; 2.005 files may hold
// anything there.
constexpr std::size_t kUnusedListColorFirst = 15;
// One past the last unused index. The three colours are one style of SetSystemColors, index 15 / 3
// = 5.
constexpr std::size_t kUnusedListColorEnd = 18;

constexpr ColumnEntry kDefaultColumns[] = {
    {100, ColumnType::kTitle},    {100, ColumnType::kArtist},   {100, ColumnType::kTrackNumber},
    {100, ColumnType::kAlbum},    {100, ColumnType::kGenre},    {100, ColumnType::kYear},
    {100, ColumnType::kComment},  {100, ColumnType::kBitRate},  {100, ColumnType::kPlayingTime},
    {100, ColumnType::kFileName}, {100, ColumnType::kFullPath}, {100, ColumnType::kEnd},
};

// Groups of fields are compared byte for byte over [begin, end).
bool Differs(const SystemDataRecord& a, const SystemDataRecord& b, std::size_t begin, std::size_t end) {
  // Bytes behind a text's terminating zero count here as well, which is why CompareSettings
  // handles the TEMP folder apart from its groups.
  return std::memcmp(reinterpret_cast<const char*>(&a) + begin, reinterpret_cast<const char*>(&b) + begin,
                     end - begin) != 0;
}

}  // namespace

// Null for success and for any unlisted result, so test the result before showing it. The message
// of a converted older version is not among these; Read shows it itself.
const char* SettingsLoadMessage(int result) {
  switch (result) {
    case SettingsLoad::kUnknownVersion: return "不正なﾊﾞｰｼﾞｮﾝのｼｽﾃﾑﾃﾞｰﾀです。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。";
    case SettingsLoad::kBadSize: return "不正なｼｽﾃﾑﾃﾞｰﾀです。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。";
    case SettingsLoad::kBadMagic: return "不正なｼｽﾃﾑﾃﾞｰﾀです。 1\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。";
    case SettingsLoad::kFileError: return "ｼｽﾃﾑﾃﾞｰﾀ読み込み中にﾌｧｲﾙｴﾗｰが発生しました。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。";
    default: return nullptr;
  }
}

const char* const kSettingsSaveFailedMessage =
    "ｼｽﾃﾑﾃﾞｰﾀ書き込み中にﾌｧｲﾙｴﾗｰが発生しました。\nｼｽﾃﾑﾃﾞｰﾀは保存されませんでした。";

void CSystemData::SetDefaults() {
  // Zeroes everything first, so that unset fields, unused column entries and the bytes behind
  // short texts have one fixed value. The byte comparisons of Differs and MergeSettings depend on
  // that.
  std::memset(&record, 0, sizeof record);
  for (KeptText& kept : wholePaths) kept = KeptText{};
  for (KeptText& kept : wholeTexts) kept = KeptText{};
  std::memcpy(record.magic, kMagic, sizeof kMagic);
  record.version = kVersion;
  record.recordSize = kRecordSize;
  CopyText(record.tempFolder, sizeof record.tempFolder, "Temp");
  record.mainWindow = {0, 0, 200, 200};
  record.treeColumnWidth = 100;
  record.listRowHeight = 100;
  static_assert(sizeof kDefaultColumns <= sizeof record.mediaListColumns, "");
  std::memcpy(record.mediaListColumns, kDefaultColumns, sizeof kDefaultColumns);
  std::memcpy(record.playListColumns, kDefaultColumns, sizeof kDefaultColumns);
  record.csvFields[0] = CsvField::kEnd;
  record.playerWord = PlayerWord::kKindWinamp | PlayerWord::kUseM3uAssociation;
  // Asks the system for its colours at this moment, so two sets of defaults can differ if the user
  // changes them in between.
  SetSystemColors(record.treeColors, record.listColors);
  record.favouritesDays = 2;
  record.favouritesWeeks = 1;
  record.favouritesMonths = 1;
  record.favouritesCount = 10;
}

int CSystemData::Load(const char* fileName) {
  // The stamp before the read: a write in between looks like a change at
  // the save, which then merges with a file it could have written over.
  platform::FileStamp stamp;
  // Without a stamp the blank one stands in. Save does the same, so a file missing at both times
  // is not taken for a changed one.
  if (platform::ReadFileStamp(fileName, &stamp) != platform::kFileOk) stamp = {};
  const int result = Read(fileName, true);
  // Noted after a failed read too: Save then still knows the name as that of the loaded file and
  // looks for changes made since.
  NoteBase(fileName, stamp);
  return result;
}

// Record, whole paths, name and stamp must be noted together: MergeSettings reads a difference
// between base and present settings as a change made by this program.
void CSystemData::NoteBase(const char* fileName, const platform::FileStamp& stamp) {
  baseRecord_ = record;
  for (std::size_t i = 0; i < kSettingsPathCount; ++i) basePaths_[i] = wholePaths[i];
  baseFile_ = fileName;
  baseStamp_ = stamp;
}

// Checks the magic, then the header's length, the version and the size, and only then reads the
// record over the defaults. An older record therefore fills its prefix and leaves the later fields
// at their defaults. Save calls this with announce false, so that merging shows no conversion
// message.
int CSystemData::Read(const char* fileName, bool announce) {
  SetDefaults();
  platform::File file;
  int cause = file.Open(fileName, platform::File::kRead);
  char header[12];
  std::size_t done = 0;
  if (cause == platform::kFileOk) cause = file.Read(header, sizeof header, &done);
  // A file too short for its header is still judged by what it begins with.
  const std::size_t magicBytes = done < sizeof kMagic ? done : sizeof kMagic;
  // A two-byte file "VD" passes this test and fails below as too short, while "AB" is a bad magic
  // at once. An empty file has nothing to compare and ends as a file error.
  if (cause == platform::kFileOk && done > 0 && std::memcmp(header, kMagic, magicBytes) != 0)
    return SettingsLoad::kBadMagic;
  if (cause == platform::kFileOk && done != sizeof header) cause = platform::kFileEndOfFile;
  if (cause != platform::kFileOk) {
    errorCause = cause;
    return SettingsLoad::kFileError;
  }

  // Magic at byte 0, version at 4, size at 8. The words are copied out because the buffer is only
  // a char array with no alignment promised.
  std::uint32_t version, size;
  std::memcpy(&version, header + 4, sizeof version);
  std::memcpy(&size, header + 8, sizeof size);
  const char* message = nullptr;
  // Zero stands for a version not found, so no row of kOldVersions may have the size 0.
  std::uint32_t required = 0;
  if (version == kVersion) {
    required = kRecordSize;
  } else {
    for (const OldVersion& old : kOldVersions) {
      if (old.version == version) {
        required = old.size;
        message = old.message;
      }
    }
    if (required == 0) return SettingsLoad::kUnknownVersion;
  }
  // Compares the header's word only: version 0x20005 must say 5152. A file that ends before that
  // many bytes is caught by the count of the read below.
  if (size != required) return SettingsLoad::kBadSize;

  // Back to the start, since the sizes include the twelve header bytes already read.
  cause = file.Seek(0, platform::File::kBegin);
  if (cause == platform::kFileOk) cause = file.Read(&record, required, &done);
  if (cause == platform::kFileOk && done != required) cause = platform::kFileEndOfFile;
  // The record in memory is always today's layout, whatever the file said,
  // so that a later save writes a file that loads again.
  record.version = kVersion;
  record.recordSize = kRecordSize;
  // Comes before the failure is returned, because a read that failed midway may already have
  // filled part of the record.
  BoundValues();
  if (cause != platform::kFileOk) {
    errorCause = cause;
    return SettingsLoad::kFileError;
  }
  if (version == kVersion2005) {
    // Zero is also what SetSystemColors puts in these three places.
    for (std::size_t i = kUnusedListColorFirst; i < kUnusedListColorEnd; ++i) record.listColors[i] = 0;
  }
  if (version == kVersion) {
    // The whole paths behind the record; a file without them has none.
    std::string rest(4096, '\0');
    std::string block;
    // Ends at the end of the file, at a failed read or once the limit is reached; with full reads
    // that is 256 pieces of 4096 bytes. A failed read here does not fail the load, as the record
    // is already complete.
    while (block.size() < kMostPathsBlock && file.Read(&rest[0], rest.size(), &done) == platform::kFileOk && done > 0)
      block.append(rest, 0, done);
    ApplyPaths(block);
  }
  if (message && announce) platform::ShowMessage(platform::MessageKind::kInformation, message);
  return SettingsLoad::kOk;
}

// Puts values that index, count or select something back to their defaults when a file holds them
// out of range. The other fields are left as read. Read calls this on each record it fills, so a
// new field with a limited range needs its check here.
void CSystemData::BoundValues() {
  const CSystemData defaults;
  const SystemDataRecord& d = defaults.record;
  SystemDataRecord& r = record;
  // A layout ends at its first type 0; what follows is never read.
  auto layoutValid = [](const ColumnEntry(&columns)[SystemDataRecord::kColumnCount]) {
    for (const ColumnEntry& column : columns) {
      if (column.type == ColumnType::kEnd) return true;
      if (column.type < ColumnType::kEnd || column.type > ColumnType::kLast) return false;
    }
    // A layout that uses every entry has no room for an end mark and is valid without one.
    return true;
  };
  if (!layoutValid(r.mediaListColumns)) std::memcpy(r.mediaListColumns, d.mediaListColumns, sizeof r.mediaListColumns);
  if (!layoutValid(r.playListColumns)) std::memcpy(r.playListColumns, d.playListColumns, sizeof r.playListColumns);
  for (std::int32_t code : r.csvFields) {
    // Unlike the column layouts, codes behind an end code are checked too, and one bad code resets
    // the whole list.
    if (code < CsvField::kNumber || code > CsvField::kEnd) {
      std::memcpy(r.csvFields, d.csvFields, sizeof r.csvFields);
      break;
    }
  }
  // The last value is included: a history count may equal kHistorySize, being a count and not an
  // index.
  auto bound = [](std::int32_t& value, std::int32_t last, std::int32_t fallback) {
    if (value < 0 || value > last) value = fallback;
  };
  const auto historyLimit = static_cast<std::int32_t>(SystemDataRecord::kHistorySize);
  bound(r.searchHistoryCount, historyLimit, d.searchHistoryCount);
  bound(r.playListFileHistoryCount, historyLimit, d.playListFileHistoryCount);
  bound(r.initialSort, InitialSort::kLast, d.initialSort);
  constexpr std::uint32_t kind = PlayerWord::kKindMask;
  // Replaces only the bits of the player kind; the other flags in the word stay as the file had
  // them.
  if ((r.playerWord & kind) > PlayerWord::kKindLast) r.playerWord = (r.playerWord & ~kind) | (d.playerWord & kind);
}

const char* CSystemData::PathField(SettingsPath path) const {
  const SystemDataRecord& r = record;
  switch (path) {
    case SettingsPath::kTempFolder: return r.tempFolder;
    case SettingsPath::kLastCreationFolder: return r.lastCreationFolder;
    case SettingsPath::kWinamp: return r.winampPath;
    case SettingsPath::kScmpx: return r.scmpxPath;
    case SettingsPath::kOtherPlayerM3u: return r.otherPlayerM3uPath;
    case SettingsPath::kOtherPlayerFile: return r.otherPlayerFilePath;
    case SettingsPath::kM3uSaveFolder: return r.m3uSaveFolder;
    case SettingsPath::kPlayListSaveFolder: return r.playListSaveFolder;
  }
  // Reached only by a number outside the enum that was cast to it.
  return r.tempFolder;
}

std::string CSystemData::WholePath(SettingsPath path) const {
  return WholeFieldText(PathField(path), SystemDataRecord::kPathSize, wholePaths[static_cast<std::size_t>(path)]);
}

// Sets the field and its kept text in one call. Writing the record's field alone would leave a
// kept text made for the old contents.
void CSystemData::SetWholePath(SettingsPath path, std::string_view text) {
  SetWholeFieldText(PathField(path), SystemDataRecord::kPathSize, text, FieldKind::kPath,
                    &wholePaths[static_cast<std::size_t>(path)]);
}

// Gives the record's field for a number: the paths first, then the search text, the search history
// and the playlist files. PathsBlock writes these numbers to the file, so renumbering them would
// attach texts in existing files to other fields. A number past the end gives null.
const char* CSystemData::NumberedField(std::size_t number, std::size_t* size) const {
  const SystemDataRecord& r = record;
  if (number < kSettingsPathCount) {
    *size = SystemDataRecord::kPathSize;
    return PathField(static_cast<SettingsPath>(number));
  }
  *size = SystemDataRecord::kTextSize;
  if (number == SettingsText::kSearchText) return r.searchText;
  if (number >= SettingsText::kSearchHistory && number < SettingsText::kPlayListFile)
    return r.searchHistory[number - SettingsText::kSearchHistory];
  if (number >= SettingsText::kPlayListFile && number < SettingsText::kEnd)
    return r.playListFileHistory[number - SettingsText::kPlayListFile];
  return nullptr;
}

// Follows the numbering of NumberedField, with the paths in one array and the other texts in a
// second that starts again at 0. PathsBlock uses the result unchecked, so each number below kEnd
// must have a place.
const KeptText* CSystemData::Kept(std::size_t number) const {
  if (number < kSettingsPathCount) return &wholePaths[number];
  if (number < SettingsText::kEnd) return &wholeTexts[number - kSettingsPathCount];
  return nullptr;
}

std::string CSystemData::WholeText(std::size_t number) const {
  std::size_t size = 0;
  const char* field = NumberedField(number, &size);
  return field ? WholeFieldText(field, size, *Kept(number)) : std::string();
}

void CSystemData::SetWholeText(std::size_t number, std::string_view text) {
  std::size_t size = 0;
  const char* field = NumberedField(number, &size);
  // A number that names no field is ignored, and nothing is changed.
  if (!field) return;
  const bool file = number >= SettingsText::kPlayListFile;
  // NumberedField returns const for the sake of its reading callers; the record belongs to this
  // object, which is not const here.
  SetWholeFieldText(const_cast<char*>(field), size, text, file ? FieldKind::kPath : FieldKind::kText, Kept(number));
}

// Builds the block ApplyPaths reads: a count byte, then for each entry its number, check word and
// text. Count and number take one byte each, so kEnd must not grow past what a byte holds.
std::string CSystemData::PathsBlock() const {
  BlockWriter body;
  std::uint8_t count = 0;
  // Gathered apart from the body because the count stands in front of the entries and is known
  // only after the loop.
  BlockWriter entries;
  for (std::size_t i = 0; i < SettingsText::kEnd; ++i) {
    std::size_t size = 0;
    const char* field = NumberedField(i, &size);
    const KeptText& kept = *Kept(i);
    // Skips a kept text that does not go with the field's present contents, so a stale one is not
    // carried into the file.
    if (!KeptFor(field, size, kept)) continue;
    entries.Byte(static_cast<std::uint8_t>(i));
    entries.Word(kept.check);
    entries.Text(kept.text);
    ++count;
  }
  // With nothing to keep, the file is the bare record, which Read accepts.
  if (count == 0) return {};
  body.Byte(count);
  body.data += entries.data;
  return MakeCheckedBlock(kPathsMagic, kPathsVersion, body.data);
}

// The record must be filled before this runs, since each entry is tested against the field it
// belongs to. A block that fails its check is ignored as a whole and the fields stand on their
// own.
void CSystemData::ApplyPaths(std::string_view bytes) {
  std::string_view body;
  if (!ReadCheckedBlock(bytes, kPathsMagic, kPathsVersion, &body)) return;
  BlockReader in{body};
  std::uint8_t count = 0;
  if (!in.Byte(&count)) return;
  for (unsigned n = 0; n < count; ++n) {
    std::uint8_t which = 0;
    std::uint32_t check = 0;
    std::string_view text;
    // An entry cut short ends the reading; those applied before it stay.
    if (!in.Byte(&which) || !in.Word(&check) || !in.Text(&text)) return;
    std::size_t size = 0;
    const char* field = NumberedField(which, &size);
    // Skipped only after the whole entry has been read, so the reader already stands at the next
    // one.
    if (!field) continue;
    KeptText kept{check, std::string(text)};
    if (KeptFor(field, size, kept)) *Kept(which) = std::move(kept);
  }
}

// Writes the settings, first merging in what another writer put in the loaded file since the base
// was noted. A file of any other name is simply replaced, without merge or stamp check, and the
// base stays that of the loaded file. On failure the settings in memory keep their values and only
// errorCause changes.
int CSystemData::Save(const char* fileName) {
  const bool loadedFile = !baseFile_.empty() && baseFile_ == fileName;
  // The common ancestor of the merge: the settings as last loaded from or saved to the file.
  CSystemData base;
  base.record = baseRecord_;
  for (std::size_t i = 0; i < kSettingsPathCount; ++i) base.wholePaths[i] = basePaths_[i];
  // Each merge starts from this program's own settings again: the fields a
  // merge took from the file are not changes of this program's.
  const CSystemData mine = *this;
  CSystemData written = mine;
  platform::FileStamp expected = baseStamp_;
  int cause = platform::kFileOk;
  // Rounds 0 to 7 may merge and insist on the stamp. Round 8 does neither and writes the result of
  // the last merge, so a file that keeps changing cannot hold the save up for ever.
  for (int merges = 0;; ++merges) {
    platform::FileStamp now;
    if (platform::ReadFileStamp(fileName, &now) != platform::kFileOk) now = {};
    if (loadedFile && now != expected && merges < kMostMerges) {
      // A file that no longer reads as settings is written over, as before.
      CSystemData theirs;
      if (theirs.Read(fileName, false) == SettingsLoad::kOk) written = MergeSettings(base, mine, theirs);
      // This stamp was taken before theirs was read. A write during that read thus leaves a file
      // with another stamp, and the round is repeated.
      expected = now;
    }
    // The record must come first and at full size, as Read looks for the block directly behind it.
    std::string bytes(reinterpret_cast<const char*>(&written.record), sizeof written.record);
    bytes += written.PathsBlock();
    platform::ReplacingFile file(fileName);
    // Put in place only over the file merged with; another write in between
    // is merged with in turn.
    if (loadedFile && merges < kMostMerges) file.ExpectTarget(expected);
    cause = file.Open();
    if (cause == platform::kFileOk) cause = file.Write(bytes.data(), bytes.size());
    if (cause == platform::kFileOk) cause = file.Commit();
    // Only a target changed in the meantime is worth another round; success and every other
    // failure end the loop.
    if (cause != platform::kFileChangedSinceRead) break;
  }
  if (cause != platform::kFileOk) {
    errorCause = cause;
    return SettingsLoad::kFileError;
  }
  // From here the merged settings are this object's own, so values taken from the other writer
  // take effect in memory as well.
  const int keptCause = errorCause;
  *this = written;
  errorCause = keptCause;
  platform::FileStamp stamp;
  if (platform::ReadFileStamp(fileName, &stamp) != platform::kFileOk) stamp = {};
  // Moves the base to what was just written, so that the next save counts only changes made after
  // this one.
  if (loadedFile) NoteBase(fileName, stamp);
  return 0;
}

namespace {

// How a field is compared and merged: over all its bytes, as text up to its terminating zero, or
// bit by bit so that two programs can each change a flag of the same word.
enum class Unit : std::uint8_t { kBytes, kText, kBits };
struct MergeField {
  std::size_t offset, size;
  Unit unit;
  int path;  // the SettingsPath of a path field, else -1
};
#define VEL_FIELD(name, unit) \
  { offsetof(SystemDataRecord, name), sizeof(SystemDataRecord::name), unit, -1 }
// Compared as text, and tied to its whole path, which has to move together with the field.
#define VEL_PATH(name, path) \
  { offsetof(SystemDataRecord, name), sizeof(SystemDataRecord::name), Unit::kText, static_cast<int>(path) }
// Takes the fields from first up to, but not including, end as one unit, so they are kept or
// replaced together.
#define VEL_BLOCK(first, end)                                                                               \
  {                                                                                                         \
    offsetof(SystemDataRecord, first), offsetof(SystemDataRecord, end) - offsetof(SystemDataRecord, first), \
        Unit::kBytes, -1                                                                                    \
  }
// Every field after the header, in the record's order: a history goes with
// its text and count, the favourites' condition with each of its values.
constexpr MergeField kMergeFields[] = {
    VEL_PATH(tempFolder, SettingsPath::kTempFolder),
    VEL_FIELD(reserved1, Unit::kBytes),
    VEL_PATH(lastCreationFolder, SettingsPath::kLastCreationFolder),
    VEL_FIELD(optionFlags, Unit::kBits),
    VEL_FIELD(scanWord, Unit::kBytes),
    VEL_FIELD(mainWindow, Unit::kBytes),
    VEL_FIELD(treeColumnWidth, Unit::kBytes),
    VEL_FIELD(listRowHeight, Unit::kBytes),
    VEL_FIELD(mediaListColumns, Unit::kBytes),
    VEL_FIELD(playListColumns, Unit::kBytes),
    VEL_FIELD(initialSort, Unit::kBytes),
    VEL_FIELD(csvFields, Unit::kBytes),
    VEL_FIELD(playerWord, Unit::kBytes),
    VEL_PATH(winampPath, SettingsPath::kWinamp),
    VEL_PATH(scmpxPath, SettingsPath::kScmpx),
    VEL_FIELD(reservedPath, Unit::kText),
    VEL_PATH(otherPlayerM3uPath, SettingsPath::kOtherPlayerM3u),
    VEL_PATH(otherPlayerFilePath, SettingsPath::kOtherPlayerFile),
    VEL_BLOCK(searchHistory, playListFileHistory),
    VEL_BLOCK(playListFileHistory, treeColors),
    VEL_FIELD(treeColors, Unit::kBytes),
    VEL_FIELD(listColors, Unit::kBytes),
    VEL_PATH(m3uSaveFolder, SettingsPath::kM3uSaveFolder),
    VEL_PATH(playListSaveFolder, SettingsPath::kPlayListSaveFolder),
    VEL_FIELD(favouritesTimeCondition, Unit::kBytes),
    VEL_FIELD(favouritesDays, Unit::kBytes),
    VEL_FIELD(favouritesWeeks, Unit::kBytes),
    VEL_FIELD(favouritesMonths, Unit::kBytes),
    VEL_FIELD(favouritesCount, Unit::kBytes),
};
#undef VEL_FIELD
#undef VEL_PATH
#undef VEL_BLOCK

// A field added to the record needs its place in the table.
constexpr bool CoversTheRecord() {
  // Walks the table from the end of the header; each entry must start where the one before ended,
  // and the last must reach the record's end. A gap, an overlap, a wrong order or padding between
  // fields stops the build.
  std::size_t at = offsetof(SystemDataRecord, tempFolder);
  for (const MergeField& field : kMergeFields) {
    if (field.offset != at) return false;
    at += field.size;
  }
  return at == sizeof(SystemDataRecord);
}
static_assert(CoversTheRecord(), "every field of the settings record is merged");

}  // namespace

// Merges three ways: a field that differs between base and mine keeps mine, and any other takes
// theirs. Where both sides changed a field, mine wins. The header is not in the table and stays
// mine.
CSystemData CSystemData::MergeSettings(const CSystemData& base, const CSystemData& mine, const CSystemData& theirs) {
  CSystemData merged = mine;
  auto at = [](const CSystemData& data, const MergeField& field) {
    return reinterpret_cast<const char*>(&data.record) + field.offset;
  };
  for (const MergeField& field : kMergeFields) {
    char* out = reinterpret_cast<char*>(&merged.record) + field.offset;
    if (field.unit == Unit::kBits) {
      std::uint32_t b, m, t;
      std::memcpy(&b, at(base, field), sizeof b);
      std::memcpy(&m, at(mine, field), sizeof m);
      std::memcpy(&t, at(theirs, field), sizeof t);
      const std::uint32_t changed = b ^ m;
      // With base 0101, mine 0110 and theirs 1101, changed is 0011. Mine gives 0010 and theirs
      // 1100, together 1110: both flags changed here hold, and so does the one set by the other
      // side.
      const std::uint32_t value = (m & changed) | (t & ~changed);
      std::memcpy(out, &value, sizeof value);
      continue;
    }
    bool changed;
    if (field.unit == Unit::kText) {
      // Leftover bytes behind the terminating zero are not a change of the text.
      changed = FieldText(at(base, field), field.size) != FieldText(at(mine, field), field.size);
      if (field.path >= 0) {
        const auto path = static_cast<SettingsPath>(field.path);
        // Two long paths can leave the same text in the field, so the whole paths are compared as
        // well.
        changed = changed || base.WholePath(path) != mine.WholePath(path);
      }
    } else {
      changed = std::memcmp(at(base, field), at(mine, field), field.size) != 0;
    }
    if (changed) continue;
    std::memcpy(out, at(theirs, field), field.size);
    // Goes with the field just copied; the whole path of mine would belong to a different field
    // text.
    if (field.path >= 0) merged.wholePaths[field.path] = theirs.wholePaths[field.path];
  }
  return merged;
}

// Returns one bit for each group of fields that differs, and 0 when none does. The reserved field
// and last creation folder behind the TEMP folder, and everything from the M3U folder on, belong
// to no group, so a change there sets no bit.
std::uint32_t CSystemData::CompareSettings(const SystemDataRecord& a, const SystemDataRecord& b) {
  using R = SystemDataRecord;
  struct Group {
    std::size_t begin, end;
    std::uint32_t bit;
  };
  static constexpr Group kGroups[] = {
      {offsetof(R, magic), offsetof(R, tempFolder), SettingsChange::kHeader},
      {offsetof(R, optionFlags), offsetof(R, scanWord), SettingsChange::kOptionFlags},
      {offsetof(R, scanWord), offsetof(R, mainWindow), SettingsChange::kReserved},
      {offsetof(R, mainWindow), offsetof(R, mediaListColumns), SettingsChange::kLayout},
      {offsetof(R, mediaListColumns), offsetof(R, playListColumns), SettingsChange::kMediaListColumns},
      {offsetof(R, playListColumns), offsetof(R, initialSort), SettingsChange::kPlayListColumns},
      {offsetof(R, initialSort), offsetof(R, csvFields), SettingsChange::kInitialSort},
      {offsetof(R, csvFields), offsetof(R, playerWord), SettingsChange::kCsvFields},
      {offsetof(R, playerWord), offsetof(R, searchHistory), SettingsChange::kPlayer},
      {offsetof(R, searchHistory), offsetof(R, playListFileHistory), SettingsChange::kSearch},
      {offsetof(R, playListFileHistory), offsetof(R, treeColors), SettingsChange::kPlayListFiles},
      {offsetof(R, treeColors), offsetof(R, listColors), SettingsChange::kTreeColors},
      {offsetof(R, listColors), offsetof(R, m3uSaveFolder), SettingsChange::kListColors},
  };
  std::uint32_t mask = 0;
  for (const Group& group : kGroups)
    if (Differs(a, b, group.begin, group.end)) mask |= group.bit;
  // What follows the folder's terminating zero does not count.
  if (FieldText(a.tempFolder, sizeof a.tempFolder) != FieldText(b.tempFolder, sizeof b.tempFolder))
    mask |= SettingsChange::kTempFolder;
  return mask;
}

// Fills the colours of both views from the system's present ones: four for each of three node
// states in the tree, three for each of eight styles in the list. The order of the rows is the
// order of the colours in the record.
void CSystemData::SetSystemColors(TreeColors& tree, ListColors& list) {
  using platform::SystemColor;
  const std::uint32_t text = platform::GetSystemColor(SystemColor::kWindowText);
  const std::uint32_t window = platform::GetSystemColor(SystemColor::kWindow);
  const std::uint32_t highlightText = platform::GetSystemColor(SystemColor::kHighlightText);
  const std::uint32_t highlight = platform::GetSystemColor(SystemColor::kHighlight);
  const std::uint32_t gray = platform::GetSystemColor(SystemColor::kGrayText);
  const std::uint32_t hot = platform::GetSystemColor(SystemColor::kHotTrack);

  const std::uint32_t treeDefaults[SystemDataRecord::kTreeColorCount] = {
      text, window, highlightText, highlight,  // normal
      gray, window, gray,          highlight,  // abnormal
      gray, window, gray,          highlight,  // before search
  };
  std::memcpy(tree, treeDefaults, sizeof treeDefaults);

  // Each style: text, odd column (shaded), even column.
  struct Style {
    std::uint32_t text, background;
  };
  const Style styles[8] = {
      {text, window},              // normal
      {highlightText, highlight},  // normal selected
      {gray, window},              // abnormal
      {gray, highlight},           // abnormal selected
      {highlightText, hot},        // insertion target
      {0, 0},                      // not used
      {highlightText, hot},        // normal selected cell
      {highlightText, hot},        // abnormal selected cell
  };
  for (std::size_t i = 0; i < 8; ++i) {
    // Without this exception the unused style would get a shaded black, 0x0A0A0A, and not the
    // zeros Read puts there.
    const bool unused = i == kUnusedListColorFirst / 3;
    list[i * 3] = styles[i].text;
    list[i * 3 + 1] = unused ? 0 : ShadeColor(styles[i].background, kShadeSteps);
    list[i * 3 + 2] = styles[i].background;
  }
}

// Moves each channel towards the middle, so that the shade shows on light and dark backgrounds
// alike. With amount 10, white 0xFFFFFF becomes 0xF5F5F5 and black becomes 0x0A0A0A. The top byte
// of the colour is dropped.
std::uint32_t CSystemData::ShadeColor(std::uint32_t color, int amount) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int channel = static_cast<int>((color >> shift) & 0xFF);
    channel = channel > 128 ? channel - amount : channel + amount;
    // The limits matter only for large amounts: with 10, the results lie between 10 and 245.
    if (channel < 0) channel = 0;
    if (channel > 255) channel = 255;
    out |= static_cast<std::uint32_t>(channel) << shift;
  }
  return out;
}
