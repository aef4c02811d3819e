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
constexpr char kPathsMagic[4] = {'V', 'S', 'T', 'X'};
constexpr std::uint32_t kPathsVersion = 1;
// Far more than the whole texts of the settings take.
constexpr std::size_t kMostPathsBlock = 1 << 20;
constexpr int kShadeSteps = 10;

// Each older version is a prefix of today's record; the fields it lacks keep
// their defaults.
struct OldVersion {
  std::uint32_t version;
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
constexpr std::size_t kUnusedListColorEnd = 18;

constexpr ColumnEntry kDefaultColumns[] = {
    {100, ColumnType::kTitle},    {100, ColumnType::kArtist},   {100, ColumnType::kTrackNumber},
    {100, ColumnType::kAlbum},    {100, ColumnType::kGenre},    {100, ColumnType::kYear},
    {100, ColumnType::kComment},  {100, ColumnType::kBitRate},  {100, ColumnType::kPlayingTime},
    {100, ColumnType::kFileName}, {100, ColumnType::kFullPath}, {100, ColumnType::kEnd},
};

// Groups of fields are compared byte for byte over [begin, end).
bool Differs(const SystemDataRecord& a, const SystemDataRecord& b, std::size_t begin, std::size_t end) {
  return std::memcmp(reinterpret_cast<const char*>(&a) + begin, reinterpret_cast<const char*>(&b) + begin,
                     end - begin) != 0;
}

}  // namespace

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
  SetSystemColors(record.treeColors, record.listColors);
  record.favouritesDays = 2;
  record.favouritesWeeks = 1;
  record.favouritesMonths = 1;
  record.favouritesCount = 10;
}

int CSystemData::Load(const char* fileName) {
  SetDefaults();
  platform::File file;
  int cause = file.Open(fileName, platform::File::kRead);
  char header[12];
  std::size_t done = 0;
  if (cause == platform::kFileOk) cause = file.Read(header, sizeof header, &done);
  // A file too short for its header is still judged by what it begins with.
  const std::size_t magicBytes = done < sizeof kMagic ? done : sizeof kMagic;
  if (cause == platform::kFileOk && done > 0 && std::memcmp(header, kMagic, magicBytes) != 0)
    return SettingsLoad::kBadMagic;
  if (cause == platform::kFileOk && done != sizeof header) cause = platform::kFileEndOfFile;
  if (cause != platform::kFileOk) {
    errorCause = cause;
    return SettingsLoad::kFileError;
  }

  std::uint32_t version, size;
  std::memcpy(&version, header + 4, sizeof version);
  std::memcpy(&size, header + 8, sizeof size);
  const char* message = nullptr;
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
  if (size != required) return SettingsLoad::kBadSize;

  cause = file.Seek(0, platform::File::kBegin);
  if (cause == platform::kFileOk) cause = file.Read(&record, required, &done);
  if (cause == platform::kFileOk && done != required) cause = platform::kFileEndOfFile;
  // The record in memory is always today's layout, whatever the file said,
  // so that a later save writes a file that loads again.
  record.version = kVersion;
  record.recordSize = kRecordSize;
  BoundValues();
  if (cause != platform::kFileOk) {
    errorCause = cause;
    return SettingsLoad::kFileError;
  }
  if (version == kVersion2005) {
    for (std::size_t i = kUnusedListColorFirst; i < kUnusedListColorEnd; ++i) record.listColors[i] = 0;
  }
  if (version == kVersion) {
    // The whole paths behind the record; a file without them has none.
    std::string rest(4096, '\0');
    std::string block;
    while (block.size() < kMostPathsBlock && file.Read(&rest[0], rest.size(), &done) == platform::kFileOk && done > 0)
      block.append(rest, 0, done);
    ApplyPaths(block);
  }
  if (message) platform::ShowMessage(platform::MessageKind::kInformation, message);
  return SettingsLoad::kOk;
}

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
    return true;
  };
  if (!layoutValid(r.mediaListColumns)) std::memcpy(r.mediaListColumns, d.mediaListColumns, sizeof r.mediaListColumns);
  if (!layoutValid(r.playListColumns)) std::memcpy(r.playListColumns, d.playListColumns, sizeof r.playListColumns);
  for (std::int32_t code : r.csvFields) {
    if (code < CsvField::kNumber || code > CsvField::kEnd) {
      std::memcpy(r.csvFields, d.csvFields, sizeof r.csvFields);
      break;
    }
  }
  auto bound = [](std::int32_t& value, std::int32_t last, std::int32_t fallback) {
    if (value < 0 || value > last) value = fallback;
  };
  const auto historyLimit = static_cast<std::int32_t>(SystemDataRecord::kHistorySize);
  bound(r.searchHistoryCount, historyLimit, d.searchHistoryCount);
  bound(r.playListFileHistoryCount, historyLimit, d.playListFileHistoryCount);
  bound(r.initialSort, InitialSort::kLast, d.initialSort);
  constexpr std::uint32_t kind = PlayerWord::kKindMask;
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
  return r.tempFolder;
}

std::string CSystemData::WholePath(SettingsPath path) const {
  return WholeFieldText(PathField(path), SystemDataRecord::kPathSize, wholePaths[static_cast<std::size_t>(path)]);
}

void CSystemData::SetWholePath(SettingsPath path, std::string_view text) {
  SetWholeFieldText(PathField(path), SystemDataRecord::kPathSize, text, FieldKind::kPath,
                    &wholePaths[static_cast<std::size_t>(path)]);
}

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
  if (!field) return;
  const bool file = number >= SettingsText::kPlayListFile;
  SetWholeFieldText(const_cast<char*>(field), size, text, file ? FieldKind::kPath : FieldKind::kText, Kept(number));
}

std::string CSystemData::PathsBlock() const {
  BlockWriter body;
  std::uint8_t count = 0;
  BlockWriter entries;
  for (std::size_t i = 0; i < SettingsText::kEnd; ++i) {
    std::size_t size = 0;
    const char* field = NumberedField(i, &size);
    const KeptText& kept = *Kept(i);
    if (!KeptFor(field, size, kept)) continue;
    entries.Byte(static_cast<std::uint8_t>(i));
    entries.Word(kept.check);
    entries.Text(kept.text);
    ++count;
  }
  if (count == 0) return {};
  body.Byte(count);
  body.data += entries.data;
  return MakeCheckedBlock(kPathsMagic, kPathsVersion, body.data);
}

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
    if (!in.Byte(&which) || !in.Word(&check) || !in.Text(&text)) return;
    std::size_t size = 0;
    const char* field = NumberedField(which, &size);
    if (!field) continue;
    KeptText kept{check, std::string(text)};
    if (KeptFor(field, size, kept)) *Kept(which) = std::move(kept);
  }
}

int CSystemData::Save(const char* fileName) {
  std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
  bytes += PathsBlock();
  const int cause = platform::ReplaceFileContents(fileName, bytes.data(), bytes.size());
  if (cause != platform::kFileOk) {
    errorCause = cause;
    return SettingsLoad::kFileError;
  }
  return 0;
}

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
    const bool unused = i == kUnusedListColorFirst / 3;
    list[i * 3] = styles[i].text;
    list[i * 3 + 1] = unused ? 0 : ShadeColor(styles[i].background, kShadeSteps);
    list[i * 3 + 2] = styles[i].background;
  }
}

std::uint32_t CSystemData::ShadeColor(std::uint32_t color, int amount) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int channel = static_cast<int>((color >> shift) & 0xFF);
    channel = channel > 128 ? channel - amount : channel + amount;
    if (channel < 0) channel = 0;
    if (channel > 255) channel = 255;
    out |= static_cast<std::uint32_t>(channel) << shift;
  }
  return out;
}
