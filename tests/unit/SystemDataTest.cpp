/*
 * Checks CSystemData, the settings record and the file it is kept in: defaults, loading of today's
 * and older versions, bounds, saving, comparing and merging. Many tests build the expected record
 * as bytes, by laying what the file should supply over the defaults, and compare it whole with
 * what Load gave. The fixture provides an empty folder, recorded messages and an untouched set of
 * defaults. The merge tests share the table from FieldChanges, once on records in memory and once
 * through two programs saving to the same file.
 */
#include "settings/SystemData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/CheckedBlock.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/SystemColors.h"
#include "support/FailingReplace.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace {

using platform::MessageKind;
using R = SystemDataRecord;

// Gives the record as raw bytes, so that two records, or a record and a file, can be compared in
// one step with their reserved fields included.
std::string Bytes(const SystemDataRecord& record, std::size_t size = sizeof(SystemDataRecord)) {
  return std::string(reinterpret_cast<const char*>(&record), size);
}

// Copies the word out, as an offset within a string need not be aligned for a 32-bit read. The
// caller sees to it that offset + 4 lies within the bytes.
std::uint32_t WordAt(const std::string& bytes, std::size_t offset) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + offset, sizeof word);
  return word;
}

// The counterpart of WordAt. It overwrites four bytes in place and does not lengthen the string,
// so the offset must leave room for them.
void PutWord(std::string* bytes, std::size_t offset, std::uint32_t word) {
  std::memcpy(&(*bytes)[offset], &word, sizeof word);
}

// A settings file of the given version and length whose bytes after the
// header differ from every default, so that each byte shows where it came from.
std::string PatternFile(std::uint32_t version, std::uint32_t sizeWord, std::size_t length) {
  std::string bytes(length, '\0');
  // Steps of 7 give 128 different values before the pattern repeats, so bytes read from the wrong
  // place also show. Byte 12, the first behind the header, is 12 * 7 + 3 = 0x57, with the top bit
  // 0xD7.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + 3) | 0x80);
  // A file too short for a header stays pure pattern and has no magic. The size word is a
  // parameter of its own, so a header can claim another size than the file has.
  if (length >= 12) {
    std::memcpy(&bytes[0], "VDN2", 4);
    PutWord(&bytes, 4, version);
    PutWord(&bytes, 8, sizeWord);
  }
  return bytes;
}

// Every value of PatternFile that indexes or counts is out of range (each
// byte has its top bit set), so after a load each such field read from the
// file holds its default again: the column layouts, CSV slots, initial sort,
// the history counts, and the player kind (the low four bits of the word).
void PutBoundDefaults(std::string* expected, const SystemDataRecord& defaults, std::size_t length) {
  // Works on the expected bytes after the file's bytes were laid over them, since it undoes part
  // of that. Called earlier, its defaults would be overwritten again.
  const std::string d = Bytes(defaults);
  struct Field {
    std::size_t offset, size;
  };
  const Field fields[] = {
      {offsetof(R, mediaListColumns), sizeof(R::mediaListColumns)},
      {offsetof(R, playListColumns), sizeof(R::playListColumns)},
      {offsetof(R, initialSort), 4},
      {offsetof(R, csvFields), sizeof(R::csvFields)},
      {offsetof(R, searchHistoryCount), 4},
      {offsetof(R, playListFileHistoryCount), 4},
  };
  for (const Field& field : fields) {
    // A field that lies behind the end of the file was not read and holds its default anyway. A
    // field the end cuts in two is not put back either, so a new test length should not fall
    // inside one of these.
    if (field.offset + field.size <= length) expected->replace(field.offset, field.size, d, field.offset, field.size);
  }
  if (offsetof(R, playerWord) + 4 <= length) {
    const std::uint32_t word = WordAt(*expected, offsetof(R, playerWord));
    // Just the kind is put back; the upper 28 bits of the word are no index and stay as the file
    // has them.
    PutWord(expected, offsetof(R, playerWord), (word & ~0xFu) | (defaults.playerWord & 0xFu));
  }
}

// data is the object a test changes, loads and saves; defaults stays as constructed and supplies
// the expected values. messages has to exist before a load, since converting an old file shows
// one.
class SystemDataTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name = "Velmodex.ini") const { return folder.Join(name); }

  TempFolder folder;
  RecordingMessages messages;
  CSystemData data;
  const CSystemData defaults;
};

TEST_F(SystemDataTest, DefaultsAreTheDocumentedValues) {
  const R& r = defaults.record;
  EXPECT_EQ(std::string(r.magic, 4), "VDN2");
  EXPECT_EQ(r.version, 0x20008u);
  // The size of the record is also the length of its file, as long as no whole texts follow it.
  EXPECT_EQ(r.recordSize, 5716u);
  EXPECT_STREQ(r.tempFolder, "Temp");
  EXPECT_STREQ(r.lastCreationFolder, "");
  EXPECT_EQ(r.optionFlags, 0u);
  EXPECT_EQ(r.mainWindow.left, 0);
  EXPECT_EQ(r.mainWindow.top, 0);
  EXPECT_EQ(r.mainWindow.right, 200);
  EXPECT_EQ(r.mainWindow.bottom, 200);
  EXPECT_EQ(r.treeColumnWidth, 100);
  EXPECT_EQ(r.listRowHeight, 100);
  // Eleven columns and an end entry of type 0, which has the width 100 as well; the remaining four
  // of the sixteen entries are zero in both fields.
  const int types[] = {1, 4, 3, 2, 5, 7, 6, 10, 12, 8, 9, 0};
  for (std::size_t i = 0; i < R::kColumnCount; ++i) {
    const std::int32_t width = i < 12 ? 100 : 0, type = i < 12 ? types[i] : 0;
    EXPECT_EQ(r.mediaListColumns[i].width, width) << i;
    EXPECT_EQ(r.mediaListColumns[i].type, type) << i;
    EXPECT_EQ(r.playListColumns[i].width, width) << i;
    EXPECT_EQ(r.playListColumns[i].type, type) << i;
  }
  EXPECT_EQ(r.initialSort, 0);
  // The end code 17 stands in the first slot, so the default list names no CSV field.
  for (std::size_t i = 0; i < R::kCsvFieldCount; ++i) EXPECT_EQ(r.csvFields[i], i == 0 ? 17 : 0) << i;
  // Player kind 0 in the low four bits, with the bit for the .m3u association set.
  EXPECT_EQ(r.playerWord, 0x100u);
  EXPECT_EQ(r.searchHistoryCount, 0);
  EXPECT_EQ(r.playListFileHistoryCount, 0);
  EXPECT_EQ(r.favouritesTimeCondition, 0);
  EXPECT_EQ(r.favouritesDays, 2);
  EXPECT_EQ(r.favouritesWeeks, 1);
  EXPECT_EQ(r.favouritesMonths, 1);
  EXPECT_EQ(r.favouritesCount, 10);
}

TEST_F(SystemDataTest, ColourDefaultsFollowTheSystemColours) {
  using platform::GetSystemColor;
  using platform::SystemColor;
  // Reads the colours when the test runs instead of using fixed values, so it holds under whatever
  // colours the system has.
  const std::uint32_t text = GetSystemColor(SystemColor::kWindowText), window = GetSystemColor(SystemColor::kWindow),
                      hiText = GetSystemColor(SystemColor::kHighlightText),
                      hi = GetSystemColor(SystemColor::kHighlight), gray = GetSystemColor(SystemColor::kGrayText),
                      hot = GetSystemColor(SystemColor::kHotTrack);
  auto shade = [](std::uint32_t c) { return CSystemData::ShadeColor(c, 10); };
  const std::uint32_t tree[12] = {text, window, hiText, hi, gray, window, gray, hi, gray, window, gray, hi};
  // Eight groups of three: a text colour, a shaded background and the same background plain. The
  // sixth group, entries 15 to 17, is zero, which is also what converting a 2.005 file puts there.
  const std::uint32_t list[24] = {
      text,   shade(window), window, hiText, shade(hi), hi, gray,   shade(window), window, gray,   shade(hi),  hi,
      hiText, shade(hot),    hot,    0,      0,         0,  hiText, shade(hot),    hot,    hiText, shade(hot), hot};
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(defaults.record.treeColors[i], tree[i]) << "tree " << i;
  for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(defaults.record.listColors[i], list[i]) << "list " << i;

  std::uint32_t treeBlock[12], listBlock[24];
  // Filled with a value that is not expected, so that an entry the call leaves unset shows. This
  // matters for the three zeros, which fresh memory might hold by chance.
  std::memset(treeBlock, 0xAB, sizeof treeBlock);
  std::memset(listBlock, 0xAB, sizeof listBlock);
  CSystemData::SetSystemColors(treeBlock, listBlock);
  EXPECT_EQ(std::memcmp(treeBlock, tree, sizeof tree), 0);
  EXPECT_EQ(std::memcmp(listBlock, list, sizeof list), 0);
}

TEST(SystemDataShade, MovesEachChannelTowardsTheMiddle) {
  struct Case {
    std::uint32_t color, shaded;
  };
  // A channel above 0x80 loses 10 and others gain 10: 0x81 becomes 0x77 while 0x80 becomes 0x8A.
  // In 0xC56A31 the channels C5, 6A and 31 become BB, 74 and 3B. The top byte is no channel and
  // comes out as 0.
  const Case cases[] = {
      {0xFFFFFF, 0xF5F5F5}, {0x000000, 0x0A0A0A},   {0x808080, 0x8A8A8A}, {0x818181, 0x777777},
      {0xC56A31, 0xBB743B}, {0xFF000000, 0x0A0A0A}, {0x0000FF, 0x0A0AF5},
  };
  for (const Case& c : cases) EXPECT_EQ(CSystemData::ShadeColor(c.color, 10), c.shaded) << std::hex << c.color;
}

TEST_F(SystemDataTest, MissingFileGivesDefaultsAndFirstSaveWritesTodaysFile) {
  // Puts a value that is no default into the record, so the comparison after the failed load shows
  // that Load resets it and does not just leave it alone.
  data.record.favouritesCount = 99;
  EXPECT_EQ(data.Load(Path().c_str()), SettingsLoad::kFileError);
  EXPECT_EQ(data.errorCause, platform::kFileNotFound);
  EXPECT_EQ(Bytes(data.record), Bytes(defaults.record));

  // The failed load does not keep the object from saving: the file is made from the defaults, byte
  // for byte the record.
  ASSERT_EQ(data.Save(Path().c_str()), 0);
  const std::string saved = folder.ReadFile("Velmodex.ini");
  ASSERT_EQ(saved.size(), 5716u);
  EXPECT_EQ(WordAt(saved, 4), 0x20008u);
  EXPECT_EQ(saved, Bytes(defaults.record));

  CSystemData again;
  EXPECT_EQ(again.Load(Path().c_str()), SettingsLoad::kOk);
  EXPECT_EQ(Bytes(again.record), saved);
  // A missing file shows no message here; the caller learns of it from the result and errorCause.
  EXPECT_TRUE(messages.shown.empty());
}

// The word at 540 was reserved (0) in every file of today's format: such a
// file, like the defaults, takes the other formats; the bit that turns them
// off is kept through a save and a load, the word's other bits untouched.
TEST_F(SystemDataTest, TheScanWordTakesTheOtherFormatsUnlessItsBitSaysMp3Only) {
  EXPECT_EQ(defaults.record.scanWord, 0u);
  EXPECT_TRUE(ScansOtherFormats(defaults.record));
  R r = defaults.record;
  r.scanWord = 0;
  folder.WriteFile("today.ini", Bytes(r));
  CSystemData loaded;
  ASSERT_EQ(loaded.Load(Path("today.ini").c_str()), SettingsLoad::kOk);
  EXPECT_TRUE(ScansOtherFormats(loaded.record));

  // The top bit stands for a bit this code does not use. Switching the other formats off adds bit
  // 0 and gives 0x80000001; switching them on takes just that bit away again.
  loaded.record.scanWord = 0x80000000u;
  SetScansOtherFormats(&loaded.record, false);
  EXPECT_EQ(loaded.record.scanWord, 0x80000001u);
  ASSERT_EQ(loaded.Save(Path("off.ini").c_str()), 0);
  CSystemData again;
  ASSERT_EQ(again.Load(Path("off.ini").c_str()), SettingsLoad::kOk);
  EXPECT_FALSE(ScansOtherFormats(again.record));
  // Read at the fixed offset 540, so a field moved within the record would be found here even if
  // saving and loading still agreed.
  EXPECT_EQ(WordAt(folder.ReadFile("off.ini"), 540), 0x80000001u);
  SetScansOtherFormats(&again.record, true);
  EXPECT_EQ(again.record.scanWord, 0x80000000u);
}

TEST_F(SystemDataTest, SavedFieldsComeBack) {
  std::strcpy(data.record.tempFolder, "データ");
  data.record.optionFlags = OptionFlag::kSingleInstance | OptionFlag::kPlayerToolbar;
  data.record.listColors[23] = 0x123456;
  data.record.favouritesCount = 42;
  ASSERT_EQ(data.Save(Path().c_str()), 0);
  CSystemData loaded;
  EXPECT_EQ(loaded.Load(Path().c_str()), SettingsLoad::kOk);
  EXPECT_EQ(Bytes(loaded.record), Bytes(data.record));
}

TEST_F(SystemDataTest, WholePathsFollowTheRecordWhichAReaderOfTheRecordAloneLoadsAsBefore) {
  const std::string temp = u8"C:\\Música\\Temp", winamp = u8"C:\\Програми\\winamp.exe";
  data.SetWholePath(SettingsPath::kTempFolder, temp);
  data.SetWholePath(SettingsPath::kWinamp, winamp);
  // A path that fits the field needs no whole text, so its entry stays empty and WholePath answers
  // from the record.
  data.SetWholePath(SettingsPath::kM3uSaveFolder, "C:\\fits");
  EXPECT_TRUE(data.wholePaths[static_cast<std::size_t>(SettingsPath::kM3uSaveFolder)].text.empty());
  ASSERT_EQ(data.Save(Path().c_str()), 0);
  const std::string saved = folder.ReadFile("Velmodex.ini");
  ASSERT_GT(saved.size(), 5716u);
  EXPECT_EQ(saved.substr(0, 5716), Bytes(data.record)) << "the record is as it was, the fallbacks in its fields";
  // The block with the whole texts follows the record directly and starts with its own mark. The
  // size word in the header does not count it.
  EXPECT_EQ(saved.substr(5716, 4), "VSTX");
  // The loader of the record: by the size word, and nothing read behind it.
  EXPECT_EQ(WordAt(saved, 8), 5716u);

  CSystemData loaded;
  ASSERT_EQ(loaded.Load(Path().c_str()), SettingsLoad::kOk);
  EXPECT_EQ(Bytes(loaded.record), Bytes(data.record));
  EXPECT_EQ(loaded.WholePath(SettingsPath::kTempFolder), temp);
  EXPECT_EQ(loaded.WholePath(SettingsPath::kWinamp), winamp);
  EXPECT_EQ(loaded.WholePath(SettingsPath::kM3uSaveFolder), "C:\\fits");

  // Rewritten by a program of the record alone, changed by one, or damaged:
  // the whole paths are gone or left out, nothing else changes.
  SystemDataRecord changed = data.record;
  std::strcpy(changed.winampPath, "C:\\other.exe");
  // The block cut off, the record changed under an unchanged block, and the block short of its
  // last byte. Load reports success for each, since the record itself is good.
  const std::string files[] = {saved.substr(0, 5716), Bytes(changed) + saved.substr(5716),
                               saved.substr(0, saved.size() - 1)};
  for (const std::string& file : files) {
    folder.WriteFile("Velmodex.ini", file);
    CSystemData back;
    ASSERT_EQ(back.Load(Path().c_str()), SettingsLoad::kOk);
    EXPECT_EQ(Bytes(back.record), file.substr(0, 5716));
    // With no valid whole text left, the path comes from the field, converted from code page 932.
    EXPECT_EQ(back.WholePath(SettingsPath::kWinamp), platform::Cp932ToUtf8(back.record.winampPath));
  }
  // In this file just the winamp field differs from what the block was made for. The check goes
  // field by field, so the TEMP folder's whole text must survive.
  folder.WriteFile("Velmodex.ini", files[1]);
  CSystemData one;
  ASSERT_EQ(one.Load(Path().c_str()), SettingsLoad::kOk);
  EXPECT_EQ(one.WholePath(SettingsPath::kTempFolder), temp) << "the field not changed keeps its whole path";
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SystemDataTest, SearchTextsAndPlayListFilesKeepTheirWholeTextsBesideTheirFallbacks) {
  // The Latin letters with accents and the Hangul text have no form in code page 932, while "Jazz"
  // fits and shows the plain case beside them.
  const std::string search = u8"Björk", older = u8"아이유", fits = "Jazz", file = u8"C:\\Listen\\Sigur Rós.rt";
  data.SetWholeSearchText(search);
  data.SetWholeSearchHistory(0, search);
  data.SetWholeSearchHistory(1, fits);
  data.SetWholeSearchHistory(9, older);
  data.SetWholePlayListFile(2, file);
  // The counts cover the highest slots used above, 9 in the search history and 2 in the playlist
  // files.
  data.record.searchHistoryCount = 10;
  data.record.playListFileHistoryCount = 3;
  EXPECT_STREQ(data.record.searchHistory[1], "Jazz") << "a text code page 932 holds is stored as before";
  // The numbers of SettingsText go on behind those of the paths, so the index into wholeTexts is
  // the number less kSettingsPathCount.
  EXPECT_TRUE(data.wholeTexts[SettingsText::kSearchHistory + 1 - kSettingsPathCount].text.empty());
  EXPECT_STRNE(data.record.searchHistory[9], "") << "the field holds a fallback";
  ASSERT_EQ(data.Save(Path().c_str()), 0);

  CSystemData loaded;
  ASSERT_EQ(loaded.Load(Path().c_str()), SettingsLoad::kOk);
  EXPECT_EQ(Bytes(loaded.record), Bytes(data.record));
  EXPECT_EQ(loaded.WholeSearchText(), search);
  EXPECT_EQ(loaded.WholeSearchHistory(0), search);
  EXPECT_EQ(loaded.WholeSearchHistory(1), fits);
  EXPECT_EQ(loaded.WholeSearchHistory(9), older);
  EXPECT_EQ(loaded.WholePlayListFile(2), file);
  EXPECT_EQ(loaded.WholePlayListFile(0), "");

  // A field changed by a program of the record alone loses its whole text;
  // the others keep theirs.
  std::string saved = folder.ReadFile("Velmodex.ini");
  // Three bytes, the text and its zero, go into slot 9 of the record, while the block behind the
  // record stays. The block's check for this slot then no longer matches the field.
  std::memcpy(&saved[offsetof(R, searchHistory) + 9 * R::kTextSize], "IU", 3);
  folder.WriteFile("Velmodex.ini", saved);
  CSystemData changed;
  ASSERT_EQ(changed.Load(Path().c_str()), SettingsLoad::kOk);
  EXPECT_EQ(changed.WholeSearchHistory(9), "IU");
  EXPECT_EQ(changed.WholeSearchHistory(0), search);
  EXPECT_EQ(changed.WholePlayListFile(2), file);
}

TEST_F(SystemDataTest, AWholeTextOfANumberThisProgramDoesNotKnowIsSkippedAndTheRestRead) {
  const std::string whole = u8"Motörhead";
  data.SetWholeSearchText(whole);
  std::string record = Bytes(data.record);
  // The block by hand: a count of entries, then for each entry its number, the check word of its
  // field and the text. The unknown entry stands first, so the reader has to step over its word
  // and text to reach the known one.
  BlockWriter body;
  body.Byte(2);
  body.Byte(200);  // a later program's text
  body.Word(0);
  body.Text("later");
  body.Byte(static_cast<std::uint8_t>(SettingsText::kSearchText));
  // The check is taken from the data that set the text, so it matches the fallback in the record
  // written before the block. With another value the entry would be dropped as out of date.
  body.Word(data.wholeTexts[SettingsText::kSearchText - kSettingsPathCount].check);
  body.Text(whole);
  folder.WriteFile("Velmodex.ini", record + MakeCheckedBlock({'V', 'S', 'T', 'X'}, 1, body.data));
  CSystemData loaded;
  ASSERT_EQ(loaded.Load(Path().c_str()), SettingsLoad::kOk);
  EXPECT_EQ(loaded.WholeSearchText(), whole);
}

TEST_F(SystemDataTest, OlderVersionsAreConvertedAndKeepDefaultsBeyondTheirEnd) {
  struct Case {
    std::uint32_t version, size;
    const char* message;
  };
  // Every older version has one size of its own, and the message names the version converted from
  // and today's.
  const Case cases[] = {
      {0x20000, 3620, "ｼｽﾃﾑﾃﾞｰﾀｺﾝﾊﾞｰﾄ成功\nVer2.000 → Ver2.008"},
      {0x20005, 5152, "ｼｽﾃﾑﾃﾞｰﾀｺﾝﾊﾞｰﾄ成功\nVer2.005 → Ver2.008"},
      {0x20006, 5696, "ｼｽﾃﾑﾃﾞｰﾀｺﾝﾊﾞｰﾄ成功\nVer2.006 → Ver2.008"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    messages.shown.clear();
    const std::string file = PatternFile(c.version, c.size, c.size);
    folder.WriteFile("old.ini", file);
    CSystemData loaded;
    ASSERT_EQ(loaded.Load(Path("old.ini").c_str()), SettingsLoad::kOk);

    std::string expected = Bytes(defaults.record);
    // The header of the expected record stays today's. From byte 12 the file's bytes count up to
    // its end, and the defaults count behind it.
    expected.replace(12, c.size - 12, file, 12, c.size - 12);
    // Entries 15 to 17 of the list colours lie within a 2.005 file, but the conversion sets them
    // to zero instead of taking them over.
    if (c.version == 0x20005) {
      for (std::size_t i = 15; i < 18; ++i) PutWord(&expected, offsetof(R, listColors) + 4 * i, 0);
    }
    PutBoundDefaults(&expected, defaults.record, c.size);
    EXPECT_EQ(Bytes(loaded.record), expected);

    // Exactly one message, although several fields of the pattern were out of range: putting
    // defaults back is not reported.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::kInformation);
    EXPECT_EQ(messages.shown[0].text, c.message);
    EXPECT_EQ(messages.shown[0].caption, platform::ApplicationName());

    // The converted record is saved as today's version.
    ASSERT_EQ(loaded.Save(Path("old.ini").c_str()), 0);
    const std::string saved = folder.ReadFile("old.ini");
    ASSERT_EQ(saved.size(), 5716u);
    EXPECT_EQ(WordAt(saved, 4), 0x20008u);
    EXPECT_EQ(WordAt(saved, 8), 5716u);
  }
}

TEST_F(SystemDataTest, Version2005FieldsPastItsEndHoldDefaults) {
  // A 2.005 file of 5152 bytes ends behind list colour 17. Colours 15 to 17 are zero in spite of
  // the pattern in the file, and from 18 on the defaults hold.
  folder.WriteFile("old.ini", PatternFile(0x20005, 5152, 5152));
  ASSERT_EQ(data.Load(Path("old.ini").c_str()), SettingsLoad::kOk);
  for (std::size_t i = 15; i < 18; ++i) EXPECT_EQ(data.record.listColors[i], 0u) << i;
  for (std::size_t i = 18; i < 24; ++i) EXPECT_EQ(data.record.listColors[i], defaults.record.listColors[i]) << i;
  EXPECT_STREQ(data.record.m3uSaveFolder, "");
  EXPECT_STREQ(data.record.playListSaveFolder, "");
  EXPECT_EQ(data.record.favouritesDays, 2);
}

TEST_F(SystemDataTest, RejectedFilesLeaveDefaultsAndShowNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    int result;
  };
  // The size must be the one that belongs to the version; a size valid for another version is
  // refused. The magic is judged before the length: three wrong bytes are a bad magic, while seven
  // bytes with the right magic are a file error. The explicit length 7 keeps the zero byte inside
  // that header.
  const Case cases[] = {
      {"today's version with the 2.006 size", PatternFile(0x20008, 5696, 5716), SettingsLoad::kBadSize},
      {"today's version, size of a short file", PatternFile(0x20008, 5696, 5696), SettingsLoad::kBadSize},
      {"2.006 with today's size", PatternFile(0x20006, 5716, 5716), SettingsLoad::kBadSize},
      {"2.000 with the 2.005 size", PatternFile(0x20000, 5152, 5716), SettingsLoad::kBadSize},
      {"other magic", "VDN1" + PatternFile(0x20008, 5716, 5716).substr(4), SettingsLoad::kBadMagic},
      {"magic in lower case", "vdn2" + PatternFile(0x20008, 5716, 5716).substr(4), SettingsLoad::kBadMagic},
      {"too short, other magic", "ABC", SettingsLoad::kBadMagic},
      {"unknown version 2.007", PatternFile(0x20007, 5716, 5716), SettingsLoad::kUnknownVersion},
      {"unknown version 1.5", PatternFile(0x10005, 5716, 5716), SettingsLoad::kUnknownVersion},
      {"empty file", "", SettingsLoad::kFileError},
      {"header cut short", std::string("VDN2\x08\x00\x02", 7), SettingsLoad::kFileError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteFile("bad.ini", c.bytes);
    CSystemData loaded;
    // Makes the record differ from the defaults beforehand, so a refusal that left it untouched
    // would be found.
    loaded.record.initialSort = 2;
    EXPECT_EQ(loaded.Load(Path("bad.ini").c_str()), c.result);
    EXPECT_EQ(Bytes(loaded.record), Bytes(defaults.record));
    if (c.result == SettingsLoad::kFileError) {
      EXPECT_EQ(loaded.errorCause, platform::kFileEndOfFile);
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(folder.ReadFile("bad.ini"), c.bytes);  // nothing written back
  }
}

TEST_F(SystemDataTest, TruncatedFileKeepsWhatWasReadOverTheDefaults) {
  struct Case {
    std::uint32_t version, size;
    std::size_t length;
  };
  // The header stays today's, so that a later save writes a loadable file.
  const Case cases[] = {{0x20008, 5716, 3000}, {0x20008, 5716, 5715}, {0x20006, 5696, 4000}, {0x20000, 3620, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string file = PatternFile(c.version, c.size, c.length);
    folder.WriteFile("cut.ini", file);
    CSystemData loaded;
    // The result is an error, yet the bytes read so far stay in the record. A short file is
    // treated differently from a refused one, after which the record holds the defaults alone.
    EXPECT_EQ(loaded.Load(Path("cut.ini").c_str()), SettingsLoad::kFileError);
    EXPECT_EQ(loaded.errorCause, platform::kFileEndOfFile);
    std::string expected = Bytes(defaults.record);
    expected.replace(12, c.length - 12, file, 12, c.length - 12);
    // The bounds apply to a partly read record too; a bad index from a short file must not stay
    // just because the load failed.
    PutBoundDefaults(&expected, defaults.record, c.length);
    EXPECT_EQ(Bytes(loaded.record), expected);
  }
  // An old version that is cut short shows no conversion message.
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SystemDataTest, ValuesThatIndexOrCountAreBoundedOnLoad) {
  // put sets a value in the record before it is saved, and holds tells whether the loaded record
  // shows what is wanted. Most cases come in pairs, the last value accepted and the first one
  // refused.
  struct Case {
    const char* name;
    std::function<void(R&)> put;
    std::function<bool(const R&)> holds;  // what the loaded record shows
  };
  // References to arrays of 16 keep the size in the type. As a pointer parameter, sizeof would
  // give the size of the pointer and the comparison would cover just the first bytes.
  auto columnsAre = [](const ColumnEntry(&columns)[16], const ColumnEntry(&expected)[16]) {
    return std::memcmp(columns, expected, sizeof columns) == 0;
  };
  const R& d = defaults.record;
  const Case cases[] = {
      {"search history count 10 kept", [](R& r) { r.searchHistoryCount = 10; },
       [](const R& r) { return r.searchHistoryCount == 10; }},
      {"search history count 11", [](R& r) { r.searchHistoryCount = 11; },
       [](const R& r) { return r.searchHistoryCount == 0; }},
      {"search history count -1", [](R& r) { r.searchHistoryCount = -1; },
       [](const R& r) { return r.searchHistoryCount == 0; }},
      {"playlist history count 10 kept", [](R& r) { r.playListFileHistoryCount = 10; },
       [](const R& r) { return r.playListFileHistoryCount == 10; }},
      {"playlist history count 1000", [](R& r) { r.playListFileHistoryCount = 1000; },
       [](const R& r) { return r.playListFileHistoryCount == 0; }},
      {"column type 12 kept, entries after the end ignored",
       [](R& r) {
         // Type 0 in the second entry ends the layout, so the 99 behind it is not judged and does
         // not cost the first entry its place.
         r.mediaListColumns[0] = {50, 12};
         r.mediaListColumns[1] = {50, 0};
         r.mediaListColumns[2] = {50, 99};
       },
       [](const R& r) { return r.mediaListColumns[0].type == 12 && r.mediaListColumns[2].type == 99; }},
      {"column type 13 (the format) kept",
       [](R& r) {
         r.mediaListColumns[11] = {60, 13};
       },
       [](const R& r) { return r.mediaListColumns[11].type == 13 && r.mediaListColumns[11].width == 60; }},
      {"media list column type 14", [](R& r) { r.mediaListColumns[3].type = 14; },
       [&](const R& r) { return columnsAre(r.mediaListColumns, d.mediaListColumns); }},
      {"playlist column type -2, the media list layout kept",
       [](R& r) {
         // The two layouts are bounded apart from each other: a bad type resets the whole playlist
         // layout, and the width of 77 shows that the media list kept its own.
         r.playListColumns[0].type = -2;
         r.mediaListColumns[0].width = 77;
       },
       [&](const R& r) {
         return columnsAre(r.playListColumns, d.playListColumns) && r.mediaListColumns[0].width == 77;
       }},
      {"CSV codes 0 to 17 kept",
       [](R& r) {
         // The end code 17 falls into the last slot, so the codes before it are all in use and all
         // have to be accepted.
         for (int i = 0; i < 18; ++i) r.csvFields[i] = i;
       },
       [](const R& r) { return r.csvFields[0] == 0 && r.csvFields[17] == 17; }},
      {"CSV code 18", [](R& r) { r.csvFields[5] = 18; },
       [&](const R& r) { return std::memcmp(r.csvFields, d.csvFields, sizeof r.csvFields) == 0; }},
      {"CSV code -1", [](R& r) { r.csvFields[0] = -1; },
       [&](const R& r) { return std::memcmp(r.csvFields, d.csvFields, sizeof r.csvFields) == 0; }},
      {"player kind 3 kept", [](R& r) { r.playerWord = 0x10003; }, [](const R& r) { return r.playerWord == 0x10003u; }},
      {"player kind 4, the other bits kept", [](R& r) { r.playerWord = 0x10104; },
       [](const R& r) { return r.playerWord == 0x10100u; }},
      {"initial sort 2 kept", [](R& r) { r.initialSort = 2; }, [](const R& r) { return r.initialSort == 2; }},
      {"initial sort 3", [](R& r) { r.initialSort = 3; }, [](const R& r) { return r.initialSort == 0; }},
      {"initial sort -1", [](R& r) { r.initialSort = -1; }, [](const R& r) { return r.initialSort == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSystemData written;
    c.put(written.record);
    // Save writes the value as it is, out of range or not. The bound belongs to Load, and this
    // test relies on the bad value reaching the file.
    ASSERT_EQ(written.Save(Path().c_str()), 0);
    CSystemData loaded;
    ASSERT_EQ(loaded.Load(Path().c_str()), SettingsLoad::kOk);
    EXPECT_TRUE(c.holds(loaded.record));
  }
}

// A file written today holds these codes (bare numbers on purpose: they are
// what users' files hold, whatever the code names them): every one of them
// loads as it is, byte for byte.
TEST_F(SystemDataTest, EveryCodeOfTodaysFilesLoadsUnchanged) {
  // Four player kinds with three sorts make twelve files. Both layouts use every type from 1 to
  // 12, in opposite orders, so a type refused in one position would change the bytes.
  for (std::uint32_t kind = 0; kind <= 3; ++kind) {
    for (std::int32_t sort = 0; sort <= 2; ++sort) {
      SCOPED_TRACE(testing::Message() << "player kind " << kind << ", initial sort " << sort);
      R r = defaults.record;
      for (std::int32_t i = 0; i < 12; ++i) {
        r.mediaListColumns[i] = {40 + i, i + 1};  // types 1 to 12
        r.playListColumns[i] = {60 + i, 12 - i};  // 12 down to 1
      }
      r.mediaListColumns[12] = {100, 0};
      r.playListColumns[12] = {100, 0};
      // Slot 0 holds 5, slot 12 the end code 17 and slot 13 starts again at 0. The codes behind
      // the end must come back unchanged as well.
      for (std::int32_t i = 0; i < 18; ++i) r.csvFields[i] = (i + 5) % 18;  // codes 0 to 17, the end among them
      r.playerWord = 0x10100 | kind;
      r.initialSort = sort;
      const std::string file = Bytes(r);
      folder.WriteFile("today.ini", file);
      CSystemData loaded;
      ASSERT_EQ(loaded.Load(Path("today.ini").c_str()), SettingsLoad::kOk);
      EXPECT_EQ(Bytes(loaded.record), file);
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SystemDataTest, DefaultFileNameIsLookedUpInTheCurrentFolder) {
  namespace fs = std::filesystem;
  // The current folder belongs to the whole process. The results are kept in variables and checked
  // after it is put back, so no check can leave the test early and strand later tests in a folder
  // that is gone.
  const fs::path before = fs::current_path();
  fs::current_path(fs::u8path(folder.hostPath()));
  data.record.initialSort = 1;
  const int saved = data.Save();
  // A fresh object, so the 1 in initialSort can come from the file alone.
  CSystemData loaded;
  const int result = loaded.Load();
  fs::current_path(before);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(result, SettingsLoad::kOk);
  EXPECT_EQ(loaded.record.initialSort, 1);
  EXPECT_EQ(folder.ReadFile("Velmodex.ini").size(), 5716u);
}

// Lists the names in the folder in whatever order the system gives them, so a caller that compares
// the result has to sort it first.
std::vector<std::string> Entries(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder.hostPath())))
    names.push_back(entry.path().filename().u8string());
  return names;
}

TEST_F(SystemDataTest, FailedSaveKeepsThePreviousFile) {
  // Into a folder in the file's place.
  ASSERT_EQ(platform::CreateFolder(Path("folder.ini").c_str()), 0);
  // The name is taken by a folder, so the file cannot be put in place; the folder itself must
  // survive the attempt.
  EXPECT_EQ(data.Save(Path("folder.ini").c_str()), SettingsLoad::kFileError);
  EXPECT_NE(data.errorCause, 0);
  EXPECT_TRUE(platform::FolderExists(Path("folder.ini").c_str()));

  // A name as long as a file name may be: its temporary file has a short
  // name of its own, so it is saved as a direct write would be.
  const std::string longName(240, 'n');
  const std::string old = Bytes(defaults.record);
  folder.WriteFile(longName, old);
  data.errorCause = 0;
  data.record.favouritesCount = 77;
  EXPECT_EQ(data.Save(Path(longName).c_str()), SettingsLoad::kOk);
  EXPECT_NE(folder.ReadFile(longName), old);
  // A replace that fails leaves the file as it was.
  {
    const std::string before = folder.ReadFile(longName);
    // Limited to this block, so the saves that follow can replace files again.
    FailingReplace failing;
    data.record.favouritesCount = 79;
    EXPECT_EQ(data.Save(Path(longName).c_str()), SettingsLoad::kFileError);
    EXPECT_NE(data.errorCause, 0);
    EXPECT_EQ(folder.ReadFile(longName), before);
  }
#ifdef _WIN32
  // Held by another program that shares nothing: the replace fails and the
  // file stays as that program sees it.
  {
    const std::string before = folder.ReadFile(longName);
    platform::File holder;
    ASSERT_EQ(holder.Open(Path(longName).c_str(), platform::File::kReadWrite), 0);
    data.record.favouritesCount = 78;
    EXPECT_EQ(data.Save(Path(longName).c_str()), SettingsLoad::kFileError);
    EXPECT_NE(data.errorCause, 0);
    // Closed before the file is read again, since the test itself could not open it while it is
    // held without sharing.
    holder.Close();
    EXPECT_EQ(folder.ReadFile(longName), before);
  }
#endif

  // Into a folder that does not exist.
  data.errorCause = 0;
  // The path fails before there is a file to replace, and errorCause tells this from other
  // failures.
  EXPECT_EQ(data.Save(Path("missing\\Velmodex.ini").c_str()), SettingsLoad::kFileError);
  EXPECT_EQ(data.errorCause, platform::kFileBadPath);

  // No temporary file is left behind.
  std::vector<std::string> names = Entries(folder);
  std::sort(names.begin(), names.end());
  // The folder and the long file name are what the attempts above may leave; a temporary file from
  // a failed save would be a third name.
  EXPECT_EQ(names, (std::vector<std::string>{"folder.ini", longName}));
}

TEST(SystemDataCompare, EachGroupSetsItsBit) {
  struct Case {
    const char* name;
    std::function<void(R&)> change;
    std::uint32_t mask;
  };
  // The mask is the sum of the groups that differ, such as 0x4 for the flags and 0x80 for the
  // sort, giving 0x84. Tree colours share 0x800 with the CSV fields, and both colour groups add
  // the top bit. The TEMP folder is compared up to its zero, while in the player paths even the
  // last byte counts. Some fields, such as the save folders and the favourites, give 0.
  const Case cases[] = {
      {"nothing", [](R&) {}, 0},
      {"magic", [](R& r) { r.magic[3] = '3'; }, 0x1},
      {"version", [](R& r) { r.version = 0x20006; }, 0x1},
      {"record size", [](R& r) { r.recordSize = 5696; }, 0x1},
      {"TEMP folder", [](R& r) { std::strcpy(r.tempFolder, "Temp2"); }, 0x2},
      {"TEMP folder past its end", [](R& r) { r.tempFolder[200] = 'x'; }, 0},
      {"reserved at 272", [](R& r) { r.reserved1 = 1; }, 0},
      {"last creation folder", [](R& r) { std::strcpy(r.lastCreationFolder, "C:\\"); }, 0},
      {"option flags", [](R& r) { r.optionFlags = OptionFlag::kPlayableFirst; }, 0x4},
      {"scan word at 540", [](R& r) { SetScansOtherFormats(&r, false); }, 0x8},
      {"window rectangle", [](R& r) { r.mainWindow.bottom = 300; }, 0x10},
      {"tree column width", [](R& r) { r.treeColumnWidth = 1; }, 0x10},
      {"list row height", [](R& r) { r.listRowHeight = 1; }, 0x10},
      {"media list columns", [](R& r) { r.mediaListColumns[15].type = 3; }, 0x20},
      {"playlist columns", [](R& r) { r.playListColumns[0].width = 1; }, 0x40},
      {"initial sort", [](R& r) { r.initialSort = 2; }, 0x80},
      {"CSV fields", [](R& r) { r.csvFields[17] = 1; }, 0x800},
      {"player word", [](R& r) { r.playerWord = 1; }, 0x200},
      {"reserved path", [](R& r) { r.reservedPath[0] = 'x'; }, 0x200},
      {"last player path", [](R& r) { r.otherPlayerFilePath[259] = 'x'; }, 0x200},
      {"search history", [](R& r) { r.searchHistory[9][127] = 'x'; }, 0x400},
      {"search text", [](R& r) { r.searchText[0] = 'x'; }, 0x400},
      {"search field", [](R& r) { r.searchField = 3; }, 0x400},
      {"search history count", [](R& r) { r.searchHistoryCount = 1; }, 0x400},
      {"playlist-file history", [](R& r) { r.playListFileHistory[0][0] = 'x'; }, 0x100},
      {"playlist-file selection", [](R& r) { r.playListFileSelection[0] = 2; }, 0x100},
      {"playlist-file count", [](R& r) { r.playListFileHistoryCount = 2; }, 0x100},
      {"tree colours", [](R& r) { r.treeColors[11] ^= 1; }, 0x80000800},
      {"list colours", [](R& r) { r.listColors[23] ^= 1; }, 0x80001000},
      {"M3U save folder", [](R& r) { r.m3uSaveFolder[0] = 'x'; }, 0},
      {"playlist save folder", [](R& r) { r.playListSaveFolder[0] = 'x'; }, 0},
      {"favourites", [](R& r) { r.favouritesTimeCondition = 1, r.favouritesCount = 5, r.favouritesMonths = 3; }, 0},
      {"CSV fields and tree colours", [](R& r) { r.csvFields[0] = 1, r.treeColors[0] ^= 1; }, 0x80000800},
      {"both colour blocks", [](R& r) { r.treeColors[0] ^= 1, r.listColors[0] ^= 1; }, 0x80001800},
      {"flags and sort", [](R& r) { r.optionFlags = 1, r.initialSort = 1; }, 0x84},
  };
  const CSystemData base;
  for (const Case& c : cases) {
    // Each case changes a copy of the same base, so no earlier change adds its bit.
    CSystemData changed = base;
    c.change(changed.record);
    EXPECT_EQ(CSystemData::CompareSettings(base, changed), c.mask) << c.name;
    // Goes through the form that takes records and swaps the two sides: the mask does not depend
    // on which side changed.
    EXPECT_EQ(CSystemData::CompareSettings(changed.record, base.record), c.mask) << c.name;
  }
}

// One field of the record each, set to a value of side 1 or 2; region is
// the bytes the field holds (with the count of a history).
struct FieldChange {
  const char* name;
  std::size_t begin, end;
  std::function<void(CSystemData*, int)> set;
  int path;  // a SettingsPath whose whole text goes with the field, else -1
};

// A table in the order of the record, where the end of a region is usually the offset of the next
// field. Putting a new field between two of these makes it part of the region before it, so the
// table has to change with the record.
std::vector<FieldChange> FieldChanges() {
  // Makes a text that ends in the number of its side, such as "D:\music1". The setters below
  // capture it by copy because they are returned and outlive this function; a captured reference
  // would dangle.
  auto text = [](const char* base, int side) { return std::string(base) + static_cast<char>('0' + side); };
  return {
      {"tempFolder", offsetof(R, tempFolder), offsetof(R, reserved1),
       [](CSystemData* d, int side) {
         // Goes through SetWholePath and not the field alone, so the field and the whole text
         // change together and the merge has to carry both.
         d->SetWholePath(SettingsPath::kTempFolder, side == 1 ? u8"C:\\Música1" : u8"C:\\Música2");
       },
       static_cast<int>(SettingsPath::kTempFolder)},
      {"reserved1", offsetof(R, reserved1), offsetof(R, lastCreationFolder),
       [](CSystemData* d, int side) { d->record.reserved1 = 0x100u + side; }, -1},
      {"lastCreationFolder", offsetof(R, lastCreationFolder), offsetof(R, optionFlags),
       [=](CSystemData* d, int side) { std::strcpy(d->record.lastCreationFolder, text("D:\\music", side).c_str()); },
       -1},
      {"scanWord", offsetof(R, scanWord), offsetof(R, mainWindow),
       [](CSystemData* d, int side) { d->record.scanWord = 0x200u + side; }, -1},
      {"mainWindow", offsetof(R, mainWindow), offsetof(R, treeColumnWidth),
       [](CSystemData* d, int side) {
         d->record.mainWindow = {10 * side, 20, 600 + side, 400};
       },
       -1},
      {"treeColumnWidth", offsetof(R, treeColumnWidth), offsetof(R, listRowHeight),
       [](CSystemData* d, int side) { d->record.treeColumnWidth = 150 + side; }, -1},
      {"mediaListColumns", offsetof(R, mediaListColumns), offsetof(R, playListColumns),
       [](CSystemData* d, int side) { d->record.mediaListColumns[2].width = 30 + side; }, -1},
      {"playListColumns", offsetof(R, playListColumns), offsetof(R, initialSort),
       [](CSystemData* d, int side) {
         d->record.playListColumns[0].type = side == 1 ? ColumnType::kYear : ColumnType::kGenre;
       },
       -1},
      {"initialSort", offsetof(R, initialSort), offsetof(R, csvFields),
       [](CSystemData* d, int side) { d->record.initialSort = side; }, -1},
      {"csvFields", offsetof(R, csvFields), offsetof(R, playerWord),
       [](CSystemData* d, int side) {
         d->record.csvFields[0] = side == 1 ? CsvField::kTitle : CsvField::kAlbum;
         d->record.csvFields[1] = CsvField::kEnd;
       },
       -1},
      {"playerWord", offsetof(R, playerWord), offsetof(R, winampPath),
       [](CSystemData* d, int side) {
         // Assigns the whole word, so the association bit of the defaults goes with the change of
         // kind.
         d->record.playerWord = side == 1 ? PlayerWord::kKindScmpx : PlayerWord::kKindOtherM3u;
       },
       -1},
      {"winampPath", offsetof(R, winampPath), offsetof(R, scmpxPath),
       [](CSystemData* d, int side) {
         d->SetWholePath(SettingsPath::kWinamp, side == 1 ? u8"C:\\Програми1\\w.exe" : u8"C:\\Програми2\\w.exe");
       },
       static_cast<int>(SettingsPath::kWinamp)},
      {"reservedPath", offsetof(R, reservedPath), offsetof(R, otherPlayerM3uPath),
       [=](CSystemData* d, int side) { std::strcpy(d->record.reservedPath, text("x", side).c_str()); }, -1},
      {"otherPlayerFilePath", offsetof(R, otherPlayerFilePath), offsetof(R, searchHistory),
       [=](CSystemData* d, int side) { std::strcpy(d->record.otherPlayerFilePath, text("C:\\p", side).c_str()); }, -1},
      {"search", offsetof(R, searchHistory), offsetof(R, playListFileHistory),
       [=](CSystemData* d, int side) {
         // The texts, the search field and the count form one region and are merged as one: a
         // count taken from one side and texts from the other would not belong together.
         std::strcpy(d->record.searchHistory[0], text("検索", side).c_str());
         d->record.searchHistoryCount = side;
       },
       -1},
      {"playListFiles", offsetof(R, playListFileHistory), offsetof(R, treeColors),
       [=](CSystemData* d, int side) {
         std::strcpy(d->record.playListFileHistory[0], text("a.rt", side).c_str());
         // Both sides set the same count of 1 but different names, so when both change the history
         // it is the text that shows whose region was taken.
         d->record.playListFileHistoryCount = 1;
       },
       -1},
      {"treeColors", offsetof(R, treeColors), offsetof(R, listColors),
       [](CSystemData* d, int side) { d->record.treeColors[3] = 0x010101u * side; }, -1},
      {"listColors", offsetof(R, listColors), offsetof(R, m3uSaveFolder),
       [](CSystemData* d, int side) { d->record.listColors[20] = 0x020202u * side; }, -1},
      {"playListSaveFolder", offsetof(R, playListSaveFolder), offsetof(R, favouritesTimeCondition),
       [=](CSystemData* d, int side) { std::strcpy(d->record.playListSaveFolder, text("E:\\lists", side).c_str()); },
       -1},
      {"favouritesTimeCondition", offsetof(R, favouritesTimeCondition), offsetof(R, favouritesDays),
       [](CSystemData* d, int side) { d->record.favouritesTimeCondition = side; }, -1},
      {"favouritesCount", offsetof(R, favouritesCount), sizeof(R),
       [](CSystemData* d, int side) { d->record.favouritesCount = 20 + side; }, -1},
  };
}

// The bytes of one table entry; a failure then names the field and not just a differing record.
std::string Region(const CSystemData& d, const FieldChange& f) {
  return Bytes(d.record).substr(f.begin, f.end - f.begin);
}

// Which sides change each field: 0 none, 1 this side, 2 the other, 3 both.
void ApplyChanges(const std::vector<FieldChange>& changes, int rotation, CSystemData* mine, CSystemData* theirs) {
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // Neighbouring fields get different cases, and the rotation moves them on: field 0 is changed
    // by none, this side, the other and both in the rotations 0 to 3. Over four rotations every
    // field goes through every case.
    const int who = static_cast<int>((i + rotation) % 4);
    // The number is read as two bits, 1 for this side and 2 for the other, so 3 sets both.
    if (who & 1) changes[i].set(mine, 1);
    if (who & 2) changes[i].set(theirs, 2);
  }
}

TEST(SystemDataMerge, EachFieldChangedByOneSideKeepsThatSideAndOneChangedByBothTakesThisSide) {
  const std::vector<FieldChange> changes = FieldChanges();
  for (int rotation = 0; rotation < 4; ++rotation) {
    CSystemData base;
    // Gives the common base a winamp path that differs from those of both sides, so each side's
    // path is a change from an existing value and not from an empty one.
    base.SetWholePath(SettingsPath::kWinamp, u8"C:\\Програми0\\w.exe");
    CSystemData mine = base, theirs = base;
    ApplyChanges(changes, rotation, &mine, &theirs);
    const CSystemData merged = CSystemData::MergeSettings(base, mine, theirs);
    // The bytes before the TEMP folder are the header, which is no setting and comes from this
    // side.
    EXPECT_EQ(Bytes(merged.record).substr(0, offsetof(R, tempFolder)),
              Bytes(mine.record).substr(0, offsetof(R, tempFolder)));
    for (std::size_t i = 0; i < changes.size(); ++i) {
      const FieldChange& f = changes[i];
      const int who = static_cast<int>((i + rotation) % 4);
      // Just a change by the other side alone is taken from there; where both changed the field,
      // this side wins.
      const CSystemData& expected = who == 2 ? theirs : mine;  // none: all three agree
      EXPECT_EQ(Region(merged, f), Region(expected, f)) << f.name << " changed by " << who;
      // The field holds a form in code page 932, so equal bytes do not prove that the whole path
      // came along; it is compared by itself.
      if (f.path >= 0) {
        const auto path = static_cast<SettingsPath>(f.path);
        EXPECT_EQ(merged.WholePath(path), expected.WholePath(path)) << f.name << " changed by " << who;
      }
    }
  }
}

TEST(SystemDataMerge, OptionFlagsGoBitByBitAndTextsByTheirTextAlone) {
  CSystemData base;
  base.record.optionFlags = OptionFlag::kSingleInstance | OptionFlag::kPlayerToolbar;
  std::strcpy(base.record.m3uSaveFolder, "C:\\m3u");
  CSystemData mine = base, theirs = base;
  // This side adds one flag and drops another, and the other side adds a third. Taken as one
  // field, this side's word would win and lose the third; bit by bit the merge holds all three
  // changes, the dropped flag included.
  mine.record.optionFlags = (base.record.optionFlags | OptionFlag::kPlayableFirst) & ~OptionFlag::kSingleInstance;
  theirs.record.optionFlags = base.record.optionFlags | OptionFlag::kTreeCommentTips;
  // The same text with other bytes behind its end is no change of this side's.
  std::memset(mine.record.m3uSaveFolder, 'z', sizeof mine.record.m3uSaveFolder);
  std::strcpy(mine.record.m3uSaveFolder, "C:\\m3u");
  std::strcpy(theirs.record.m3uSaveFolder, "C:\\theirs");
  const CSystemData merged = CSystemData::MergeSettings(base, mine, theirs);
  EXPECT_EQ(merged.record.optionFlags,
            OptionFlag::kPlayerToolbar | OptionFlag::kPlayableFirst | OptionFlag::kTreeCommentTips);
  // This side's text equals the base, so the other side's folder is taken. A comparison of the raw
  // bytes would see the z's behind the zero as a change and keep this side's.
  EXPECT_STREQ(merged.record.m3uSaveFolder, "C:\\theirs");
}

TEST_F(SystemDataTest, TwoProgramsSavingInEitherOrderKeepEachOthersFields) {
  const std::vector<FieldChange> changes = FieldChanges();
  {
    CSystemData first;
    // Written first so that both programs below load the same file and have the same base to tell
    // their changes from.
    first.SetWholePath(SettingsPath::kWinamp, u8"C:\\Програми0\\w.exe");
    ASSERT_EQ(first.Save(Path().c_str()), 0);
  }
  const std::string original = folder.ReadFile("Velmodex.ini");
  for (int rotation = 0; rotation < 4; ++rotation) {
    for (const bool mineLast : {true, false}) {
      // The two saves change the file, so every run has to begin from the original again, or the
      // changes of the run before would be in the base.
      folder.WriteFile("Velmodex.ini", original);
      CSystemData mine, theirs;
      ASSERT_EQ(mine.Load(Path().c_str()), SettingsLoad::kOk);
      ASSERT_EQ(theirs.Load(Path().c_str()), SettingsLoad::kOk);
      ApplyChanges(changes, rotation, &mine, &theirs);
      // Copies from before the saves. Save takes the other program's changes into the object that
      // saves, so afterwards the later object no longer shows what its own side had changed.
      const CSystemData mineAsChanged = mine, theirsAsChanged = theirs;
      CSystemData& earlier = mineLast ? theirs : mine;
      CSystemData& later = mineLast ? mine : theirs;
      ASSERT_EQ(earlier.Save(Path().c_str()), 0);
      // The second save finds the first one's changes in the file, which it did not have when it
      // loaded. It has to merge them in; writing its own record over the file would undo them.
      ASSERT_EQ(later.Save(Path().c_str()), 0);
      CSystemData back;
      ASSERT_EQ(back.Load(Path().c_str()), SettingsLoad::kOk);
      EXPECT_EQ(Bytes(back.record), Bytes(later.record)) << "the later program holds what it wrote";
      for (std::size_t i = 0; i < changes.size(); ++i) {
        const FieldChange& f = changes[i];
        const int who = static_cast<int>((i + rotation) % 4);
        // A field changed by one side has that side's value whichever saved last. A field changed
        // by both has the value of the later save, and for one changed by none the two copies
        // agree.
        const CSystemData& expected = who == 1   ? mineAsChanged
                                      : who == 2 ? theirsAsChanged
                                      : mineLast ? mineAsChanged
                                                 : theirsAsChanged;
        EXPECT_EQ(Region(back, f), Region(expected, f)) << f.name << " changed by " << who << " last " << mineLast;
        if (f.path >= 0) {
          const auto path = static_cast<SettingsPath>(f.path);
          EXPECT_EQ(back.WholePath(path), expected.WholePath(path)) << f.name << " changed by " << who;
        }
      }
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SystemDataTest, TwoFirstStartsKeepEachOthersFieldsAndAnUnreadableFileIsWrittenOver) {
  CSystemData a, b;
  // Both start without a file, so the defaults are the base for both. The failed load still has to
  // leave an object that can merge on saving.
  ASSERT_EQ(a.Load(Path().c_str()), SettingsLoad::kFileError);
  ASSERT_EQ(b.Load(Path().c_str()), SettingsLoad::kFileError);
  a.record.treeColumnWidth = 222;
  b.record.favouritesCount = 33;
  ASSERT_EQ(a.Save(Path().c_str()), 0);
  // The file from the first save exists by now: the width of 222 differs from the default, while
  // this side still has the default, so it is taken over.
  ASSERT_EQ(b.Save(Path().c_str()), 0);
  CSystemData back;
  ASSERT_EQ(back.Load(Path().c_str()), SettingsLoad::kOk);
  EXPECT_EQ(back.record.treeColumnWidth, 222);
  EXPECT_EQ(back.record.favouritesCount, 33);

  // A file that is no settings file any more takes this side's record whole.
  folder.WriteFile("Velmodex.ini", "not settings");
  b.record.listRowHeight = 77;
  // The file cannot be loaded, so there is nothing to merge with. The save neither fails nor keeps
  // the unreadable bytes.
  ASSERT_EQ(b.Save(Path().c_str()), 0);
  EXPECT_EQ(folder.ReadFile("Velmodex.ini"), Bytes(b.record));
  // The width came into this object with its earlier save. It is part of this side's record now
  // and survives the loss of the file.
  EXPECT_EQ(b.record.treeColumnWidth, 222);
}

TEST(SystemDataMessages, EachLoadResultHasItsText) {
  struct Case {
    int result;
    const char* text;
  };
  // The results are bare numbers, so a renumbering that would give a result another text is found.
  // A null pointer means there is no message for this result, as for 0 and 4.
  const Case cases[] = {
      {0, nullptr},
      {1, "不正なﾊﾞｰｼﾞｮﾝのｼｽﾃﾑﾃﾞｰﾀです。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。"},
      {2, "不正なｼｽﾃﾑﾃﾞｰﾀです。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。"},
      {3, "不正なｼｽﾃﾑﾃﾞｰﾀです。 1\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。"},
      {4, nullptr},
      {5, "ｼｽﾃﾑﾃﾞｰﾀ読み込み中にﾌｧｲﾙｴﾗｰが発生しました。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。"},
  };
  for (const Case& c : cases) {
    const char* text = SettingsLoadMessage(c.result);
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr) << c.result;
    } else {
      ASSERT_NE(text, nullptr) << c.result;
      EXPECT_STREQ(text, c.text) << c.result;
    }
  }
  EXPECT_STREQ(kSettingsSaveFailedMessage,
               "ｼｽﾃﾑﾃﾞｰﾀ書き込み中にﾌｧｲﾙｴﾗｰが発生しました。\nｼｽﾃﾑﾃﾞｰﾀは保存されませんでした。");
}

}  // namespace
