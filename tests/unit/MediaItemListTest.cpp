/*
 * Checks how a media list behaves in memory and on disk: the round trip through Save and Load,
 * conversion of older versions, refusal of damaged or cut files, and the rules for overwriting.
 * The fixture fills a list with three items; tests save it to a temporary folder, or put file
 * bytes together by hand, and load the result into another list. Records and headers are compared
 * byte by byte, so expected values are first adjusted for what saving and loading change. Failures
 * show in the returned result, in lastFileError and in the recorded messages.
 */
#include "catalogue/MediaItemList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/ListFileMessages.h"
#include "platform/Drives.h"
#include "platform/File.h"
#include "platform/FileCause.h"
#include "readers/GenreTable.h"
#include "support/FailingReplace.h"
#include "support/ListFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace {

using fixtures::HeaderBytes;
using fixtures::MakeItem;
using fixtures::RecordBytes;
using fixtures::Text;
using fixtures::Word;

// Compares raw bytes, so whatever stands behind a text's terminator counts too: two records that
// read the same can still differ here.
bool SameRecord(const MediaItemRecord& a, const MediaItemRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Returns copies, so changing them leaves the list alone. GetNext hands out the item and moves the
// position on, which is why the loop has no step of its own. On a removable list the copies carry
// the drive letter in force at the time of the walk.
std::vector<CMediaItem> Items(CMediaItemList& list) {
  std::vector<CMediaItem> out;
  for (ItemPosition at = list.GetHeadPosition(); !list.IsEnd(at);) out.push_back(list.GetNext(at));
  return out;
}

// GoogleTest builds the fixture anew for each test, so no test sees files, messages or list
// changes left by another.
class MediaItemListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The header fields get distinct values, so one that a save dropped or swapped shows up when
    // the round trip compares whole headers.
    CopyText(list.header.title, sizeof list.header.title, "My list");
    CopyText(list.header.comment, sizeof list.header.comment, "\x93\xFA\x96\x7B comment");  // 日本
    CopyText(list.header.searchFolder, sizeof list.header.searchFolder, "D:\\music");
    CopyText(list.header.volume.label, sizeof list.header.volume.label, "DISC");
    list.header.volume.serial = 0x1234ABCD;
    list.header.volume.driveType = 3;
    list.header.listId.data1 = 0xABCD;
    // kModified is on from the start, so the tests can see a successful Save clear it.
    list.header.listFlags = ListFlag::kFixed | ListFlag::kScanned | ListFlag::kModified;
    for (int i = 0; i < 3; ++i) list.AddTail(MakeItem(i));
  }
  std::string Path(const std::string& name = "list.MLF") const { return folder.Join(name); }

  TempFolder folder;
  RecordingMessages messages;
  CMediaItemList list;
};

TEST_F(MediaItemListTest, ANewListIsInTheResetState) {
  CMediaItemList fresh;
  // Magic, header size and version are in place from construction: other tests fill a default list
  // and save it without setting them.
  EXPECT_EQ(std::string(fresh.header.magic, 4), "TDLE");
  EXPECT_EQ(fresh.header.headerSize, 1160u);
  EXPECT_EQ(fresh.header.version, 0x00020002u);
  EXPECT_EQ(fresh.header.listFlags, 0x00080000u);
  EXPECT_EQ(fresh.header.itemCount, 0u);
  EXPECT_EQ(fresh.GetCount(), 0u);
  EXPECT_EQ(fresh.driveLetter, 0);
  EXPECT_EQ(fresh.lastFileError, 0);
}

TEST_F(MediaItemListTest, SaveThenLoadGivesTheSameHeaderItemsAndFlags) {
  // The edges of the text encoding: a 127-byte text fills its field, an
  // empty one is stored as N = 1.
  CMediaItem edge = MakeItem(7);
  // 127 characters and the terminator fill the 128 bytes of the field exactly; this is the longest
  // text a record can hold there.
  std::memset(edge.record.title, 'x', 127);
  edge.record.title[127] = '\0';
  std::memset(edge.record.album, 0, sizeof edge.record.album);
  list.AddTail(edge);
  // The header is copied before Save, because Save changes it. The header expected after loading
  // is derived from this copy further down.
  const MediaListHeader before = list.header;
  ASSERT_EQ(list.Save(Path().c_str()), kResultOk);
  EXPECT_FALSE(list.IsModified());
  EXPECT_TRUE(messages.shown.empty());

  const std::string bytes = folder.ReadFile("list.MLF");
  // A text is stored as a length word that counts the terminator, then the characters, then the
  // zero byte: 127 characters give the length 128, and an empty text gives the length 1 and a
  // single zero byte.
  EXPECT_NE(bytes.find(Word(128) + std::string(127, 'x') + std::string(1, '\0')), std::string::npos);
  EXPECT_NE(bytes.find(Word(1) + std::string(1, '\0')), std::string::npos);
  // Records vary in size with their texts, so the expected file size is the 1160-byte header plus
  // the encoded size of each record, with nothing after the last one.
  std::size_t expected = 1160;
  for (const CMediaItem& item : Items(list)) expected += RecordBytes(item.record, CMediaItem::kVersion).size();
  EXPECT_EQ(bytes.size(), expected);

  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(Path().c_str()), kResultOk);
  // Three things differ from the copy taken before the save: the modified flag is off, savePath
  // names the file just loaded, and the count is 4 (three fixture items and the edge item).
  // Everything else must match to the byte.
  MediaListHeader want = before;
  want.listFlags &= ~ListFlag::kModified;
  CopyText(want.savePath, sizeof want.savePath, Path());
  want.itemCount = 4;
  EXPECT_EQ(std::memcmp(&loaded.header, &want, sizeof want), 0);

  const std::vector<CMediaItem> saved = Items(list), back = Items(loaded);
  ASSERT_EQ(back.size(), saved.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    // Loading marks every item not yet checked; nothing else changes.
    EXPECT_EQ(back[i].record.flags, saved[i].record.flags | ItemFlag::kNotChecked) << i;
    // The flag is added to a copy of the saved record, so the byte comparison covers all other
    // fields at once, including ones no test names.
    MediaItemRecord expectedRecord = saved[i].record;
    expectedRecord.flags |= ItemFlag::kNotChecked;
    EXPECT_TRUE(SameRecord(back[i].record, expectedRecord)) << i;
  }
  EXPECT_STREQ(back[3].record.title, std::string(127, 'x').c_str());
  // Reserved fields are carried through a save and a load as they are, not reset to zero.
  EXPECT_EQ(back[1].record.reserved3, 0x33u);
  EXPECT_EQ(back[1].record.reserved4, 0x44u);
}

TEST_F(MediaItemListTest, OldVersionsConvertAndTheNextSaveWritesTodaysRecords) {
  // Version 0x00020000: item records without a play block.
  const CMediaItem a = MakeItem(1), b = MakeItem(2);
  // The header's count must agree with the number of records that follow, here 2, or the load
  // would run into the end of the file.
  std::string old =
      HeaderBytes(list, 0x00020000, 2) + RecordBytes(a.record, 0x00020000) + RecordBytes(b.record, 0x00020000);
  folder.WriteFile("old.MLF", old);
  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(Path("old.MLF").c_str()), kResultOk);
  EXPECT_EQ(loaded.header.version, 0x00020002u);
  // A converted list counts as modified although nobody edited it, which tells the caller that the
  // file still has the old form.
  EXPECT_TRUE(loaded.IsModified());
  for (const CMediaItem& item : Items(loaded)) {
    EXPECT_EQ(item.record.version, 0x00020002u);
    EXPECT_EQ(item.record.playCount, 0u);
    EXPECT_EQ(item.record.lastPlayed, 0);
    EXPECT_EQ(item.record.playReserve, 0u);
  }
  ASSERT_EQ(loaded.Save(Path("old.MLF").c_str()), kResultOk);
  const std::string saved = folder.ReadFile("old.MLF");
  // This is the record the converted list should write: 24 bytes from playCount on are zero,
  // because the old record had no play block, and the flag set by loading goes into the file with
  // the next save.
  MediaItemRecord converted = a.record;
  std::memset(&converted.playCount, 0, 24);
  converted.flags |= ItemFlag::kNotChecked;
  EXPECT_NE(saved.find(RecordBytes(converted, 0x00020002)), std::string::npos);
  // Each of the two records grows by its 24-byte play block, so the file grows by 48 bytes; the
  // header keeps its size.
  EXPECT_EQ(saved.size(), old.size() + 2 * 24);

  // Version 0x00020001: today's records under an older header.
  folder.WriteFile("mid.MLF", HeaderBytes(list, 0x00020001, 1) + RecordBytes(a.record, 0x00020002));
  CMediaItemList mid;
  ASSERT_EQ(mid.Load(Path("mid.MLF").c_str()), kResultOk);
  EXPECT_EQ(mid.header.version, 0x00020002u);
  EXPECT_TRUE(mid.IsModified());
  // The records of this version already hold a play block, so the play count survives; the
  // conversion must not clear it as it does for 0x00020000.
  EXPECT_EQ(Items(mid)[0].record.playCount, a.record.playCount);
}

TEST_F(MediaItemListTest, EveryRefusalHasItsResultAndKeepsTheItemsBeforeIt) {
  const CMediaItem good = MakeItem(1);
  const std::string goodRecord = RecordBytes(good.record, CMediaItem::kVersion);
  MediaItemRecord r = good.record;
  // Encodes a copy of the good record after one change, so a case differs from a loadable file in
  // a single place.
  auto with = [&](auto change) {
    MediaItemRecord copy = good.record;
    change(copy);
    return RecordBytes(copy, CMediaItem::kVersion);
  };
  // A record whose artist (its first text) is stored with length n.
  auto textLength = [&](std::uint32_t n) {
    // Cuts the encoded artist out of the good record and puts in the length word n with n letters,
    // without a terminator. For n = 0 that is a bare zero word, below the smallest valid length of
    // 1; for n = 129 it is one more than the field takes.
    std::string bytes = goodRecord;
    const std::string artist = Text(std::string(FieldText(r.artist, sizeof r.artist)));
    const std::size_t at = bytes.find(artist);
    return bytes.substr(0, at) + Word(n) + std::string(n > 200 ? 200 : n, 'a') + bytes.substr(at + artist.size());
  };
  std::string header = HeaderBytes(list, CMediaItemList::kVersion, 2);
  // The header size stands at offset 4 and the version at offset 8, each a 4-byte word, so
  // replacing four bytes leaves the rest of the header in place.
  std::string badSize = header;
  badSize.replace(4, 4, Word(1000));
  std::string badVersion = header;
  badVersion.replace(8, 4, Word(0x00030000));

  // The items column is what must remain in the list after the refusal. The header promises two
  // records; where a good one comes before the bad one, the load fails and yet keeps 1 item. The
  // case with the count 0xFFFFFFFF ends at the end of the file, so the count alone must not decide
  // how much is set up in advance.
  const struct Case {
    const char* name;
    std::string bytes;
    Result result;
    std::size_t items;
  } cases[] = {
      {"empty file", "", kListBadMagic, 0},
      {"other magic", "TDLX" + header.substr(4), kListBadMagic, 0},
      {"header size", badSize, kListBadHeaderSize, 0},
      {"header version", badVersion, kListBadVersion, 0},
      {"item magic", header + goodRecord + with([](MediaItemRecord& x) { std::memcpy(x.magic, "MPTX", 4); }),
       kListItemBadMagic, 1},
      {"item version", header + goodRecord + RecordBytes(r, 0x00020001), kListItemBadVersion, 1},
      {"refused flag", header + goodRecord + with([](MediaItemRecord& x) { x.flags |= ItemFlag::kRefusedOnLoad; }),
       kListItemRefusedFlag, 1},
      {"text length 0", header + goodRecord + textLength(0), kListItemOther, 1},
      {"text length above the field", header + goodRecord + textLength(129), kListItemOther, 1},
      {"fewer records than the count", header + goodRecord, kListFileError, 1},
      {"count beyond any file", HeaderBytes(list, CMediaItemList::kVersion, 0xFFFFFFFF) + goodRecord, kListFileError,
       1},
  };
  for (const Case& c : cases) {
    folder.WriteFile("bad.MLF", c.bytes);
    CMediaItemList loaded;
    EXPECT_EQ(loaded.Load(Path("bad.MLF").c_str()), c.result) << c.name;
    EXPECT_EQ(loaded.GetCount(), c.items) << c.name;
    // A cause is checked just for file errors. An empty file does not belong here: it is refused
    // for its magic, not for its end.
    if (c.result == kListFileError) {
      EXPECT_EQ(loaded.lastFileError, platform::kFileEndOfFile) << c.name;
    }
    // The program has a message for every refusal.
    EXPECT_NE(ListLoadMessage(c.result, "x", loaded.lastFileError), "") << c.name;
  }

  CMediaItemList missing;
  EXPECT_EQ(missing.Load(Path("none.MLF").c_str()), kListFileError);
  // A missing file gives the same result as a cut one; lastFileError is what tells them apart, so
  // callers must pass it on to the message.
  EXPECT_EQ(missing.lastFileError, platform::kFileNotFound);
  EXPECT_EQ(ListLoadMessage(kListFileError, "x.MLF", 2), "ﾌｧｲﾙｴﾗｰです。\nx.MLF\nOS Error code > 2");
  // Load reports nothing itself; the collection shows the messages.
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MediaItemListTest, AFileCutAtAnyLengthLoadsCleanlyWithTheRecordsBeforeTheCut) {
  ASSERT_EQ(list.Save(Path().c_str()), kResultOk);
  const std::string whole = folder.ReadFile("list.MLF");
  // Holds the offset just behind each record, added up from the encoded sizes. The sum is checked
  // against the real file size before the cuts rely on it.
  std::vector<std::size_t> recordEnds;
  std::size_t end = 1160;
  for (const CMediaItem& item : Items(list)) {
    end += RecordBytes(item.record, CMediaItem::kVersion).size();
    recordEnds.push_back(end);
  }
  ASSERT_EQ(end, whole.size());
  // The bound is inclusive, so the last round loads the uncut file and must succeed.
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    folder.WriteFile("cut.MLF", whole.substr(0, length));
    CMediaItemList loaded;
    const Result result = loaded.Load(Path("cut.MLF").c_str());
    // Counts the records that lie wholly before the cut. A cut exactly at the end of the first
    // record gives 1, a cut one byte earlier gives 0.
    const std::size_t complete = static_cast<std::size_t>(
        std::count_if(recordEnds.begin(), recordEnds.end(), [&](std::size_t e) { return e <= length; }));
    if (length == whole.size()) {
      ASSERT_EQ(result, kResultOk);
    } else if (length < 4) {
      // With fewer than four bytes the magic itself is incomplete, which counts as a wrong magic.
      // From four bytes on, the cut is reported as the end of the file, even inside the header.
      ASSERT_EQ(result, kListBadMagic) << length;
    } else {
      ASSERT_EQ(result, kListFileError) << length;
      ASSERT_EQ(loaded.lastFileError, platform::kFileEndOfFile) << length;
    }
    ASSERT_EQ(loaded.GetCount(), complete) << length;
  }
}

// Large enough for the items to be made ahead of the reader on another
// processor: the list keeps the file's order, and a file damaged or cut
// anywhere keeps exactly the records before the damage.
TEST_F(MediaItemListTest, ALargeListLoadsInOrderAndKeepsTheRecordsBeforeAnyDamage) {
  const int count = 10000;
  CMediaItemList large;
  large.header = list.header;
  for (int i = 0; i < count; ++i) large.AddTail(MakeItem(i));
  ASSERT_EQ(large.Save(Path().c_str()), kResultOk);
  const std::string whole = folder.ReadFile("list.MLF");
  // Entry i is the offset where record i starts, which makes i also the number of whole records
  // before it. The expected counts of the damage cases below come from this.
  std::vector<std::size_t> recordStarts;
  std::size_t end = 1160;
  for (int i = 0; i < count; ++i) {
    recordStarts.push_back(end);
    end += RecordBytes(MakeItem(i).record, CMediaItem::kVersion).size();
  }
  ASSERT_EQ(end, whole.size());

  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(Path().c_str()), kResultOk);
  ASSERT_EQ(loaded.GetCount(), static_cast<std::size_t>(count));
  int i = 0;
  for (const CMediaItem& item : Items(loaded)) {
    MediaItemRecord expected = MakeItem(i).record;
    expected.flags |= ItemFlag::kNotChecked;
    ASSERT_TRUE(SameRecord(item.record, expected)) << i;
    ++i;
  }

  std::string badMagic = whole;
  // Overwrites the first byte of record 5000, which belongs to its magic. Records 0 to 4999 stand
  // before it, so 5000 items must be kept.
  badMagic[recordStarts[5000]] = 'X';
  // Cutting 10 bytes into record 1 leaves one whole record. Cutting where record 4097 starts
  // leaves 4097 whole ones, and is still an error because the header promises 10000. Losing the
  // last byte costs the whole last record, so 9999 remain.
  const struct Case {
    const char* name;
    std::string bytes;
    Result result;
    std::size_t items;
  } cases[] = {
      {"cut in the second record", whole.substr(0, recordStarts[1] + 10), kListFileError, 1},
      {"cut after a whole record", whole.substr(0, recordStarts[4097]), kListFileError, 4097},
      {"cut in the last record", whole.substr(0, whole.size() - 1), kListFileError, count - 1u},
      {"damaged record", badMagic, kListItemBadMagic, 5000},
  };
  for (const Case& c : cases) {
    folder.WriteFile("bad.MLF", c.bytes);
    CMediaItemList damaged;
    EXPECT_EQ(damaged.Load(Path("bad.MLF").c_str()), c.result) << c.name;
    ASSERT_EQ(damaged.GetCount(), c.items) << c.name;
    // The file's header says 10000, but after a failed load the count in memory is that of the
    // items kept, so header and list agree.
    EXPECT_EQ(damaged.header.itemCount, c.items) << c.name;
    int n = 0;
    // Comparing ids by position shows that the records kept are the first ones in file order,
    // without a gap.
    for (const CMediaItem& item : Items(damaged)) ASSERT_EQ(item.record.itemId, MakeItem(n++).record.itemId) << c.name;
  }
}

// Lists the file names of the folder. A directory iterator gives no fixed order, so the names are
// sorted before tests compare them.
std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder.hostPath())))
    names.push_back(entry.path().filename().u8string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(MediaItemListTest, AFailedSaveLeavesThePreviousFileWholeAndTheListModified) {
  // At 240 characters the name leaves little room: a temporary name made by appending something
  // like .0123456789ab.tmp would come to 257, above the 255 that common file systems allow.
  const std::string name(240, 'n');
  ASSERT_EQ(list.Save(Path(name).c_str()), kResultOk);
  const std::string old = folder.ReadFile(name);

  list.AddTail(MakeItem(9));
  list.SetModified();
  // A path that differs from the target makes it visible if a failed save wrote its target into
  // the header.
  CopyText(list.header.savePath, sizeof list.header.savePath, "D:\\elsewhere.MLF");
  // Stays in force to the end of the test, so the save into the missing folder further down runs
  // under it as well.
  FailingReplace failing;
  EXPECT_EQ(list.Save(Path(name).c_str()), kListFileError);
  EXPECT_NE(list.lastFileError, 0);
  EXPECT_EQ(folder.ReadFile(name), old);
  EXPECT_TRUE(list.IsModified());
  EXPECT_STREQ(list.header.savePath, "D:\\elsewhere.MLF");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kError);
  // The old file is the sole entry, so the failed save has also removed its temporary file.
  EXPECT_EQ(Names(folder), std::vector<std::string>{name});

  // Into a folder that does not exist: the cause is the bad path.
  EXPECT_EQ(list.Save(Path("missing\\list.MLF").c_str()), kListFileError);
  // The new cause shows that the folder is found missing before the replacing step is reached, and
  // that each failed save sets lastFileError afresh.
  EXPECT_EQ(list.lastFileError, platform::kFileBadPath);
}

// Saves never put a list over a file its list did not read as it is now.
TEST_F(MediaItemListTest, ASaveOverwritesOnlyTheFileItReadAsItWas) {
  ASSERT_EQ(list.Save(Path().c_str()), kResultOk);
  ASSERT_EQ(list.Save(Path().c_str()), kResultOk) << "its own file, as it left it";

  // A new list does not take a name another list has.
  CMediaItemList fresh;
  fresh.AddTail(MakeItem(7));
  // This list has read nothing from the path, so the existing file is refused outright, without an
  // error message: choosing another name is left to the caller.
  EXPECT_EQ(fresh.Save(Path().c_str()), kListFileError);
  EXPECT_EQ(fresh.lastFileError, platform::kFileAlreadyExists);
  EXPECT_TRUE(messages.shown.empty()) << "the caller picks another name";

  // Two readers of one file: the first to save wins, the second is refused
  // and keeps its changes in memory, for its caller to merge (ListMerge.h).
  CMediaItemList first, second;
  // Both lists must load before either saves; otherwise the second would have read the first one's
  // changes and there would be no conflict.
  ASSERT_EQ(first.Load(Path().c_str()), kResultOk);
  ASSERT_EQ(second.Load(Path().c_str()), kResultOk);
  first.GetAt(first.GetHeadPosition()).record.playCount = 1;
  second.GetAt(second.GetHeadPosition()).record.playCount = 2;
  first.SetModified();
  second.SetModified();
  ASSERT_EQ(first.Save(Path().c_str()), kResultOk);
  // Cleared so that the check below sees just what the refused save reports.
  messages.shown.clear();
  // The file on disk is now the one the first list wrote, not the one this list read. The result
  // differs from a plain file error, so the caller can tell that merging is needed.
  EXPECT_EQ(second.Save(Path().c_str()), kListFileChanged);
  EXPECT_EQ(second.lastFileError, platform::kFileChangedSinceRead);
  EXPECT_TRUE(second.IsModified());
  EXPECT_EQ(second.GetAt(second.GetHeadPosition()).record.playCount, 2u);
  EXPECT_TRUE(messages.shown.empty()) << "the caller merges: no news for the user";
  CMediaItemList now;
  // Reading the file again shows the first list's count of 1: the refused save has not touched it.
  ASSERT_EQ(now.Load(Path().c_str()), kResultOk);
  EXPECT_EQ(now.GetAt(now.GetHeadPosition()).record.playCount, 1u);
  // Under another name the refused list is kept.
  EXPECT_EQ(second.Save(Path("kept.MLF").c_str()), kResultOk);
  // The first goes on saving what it has: the file is still the one it wrote.
  EXPECT_EQ(first.Save(Path().c_str()), kResultOk);
}

TEST_F(MediaItemListTest, ARemovableListReadsAndWritesItsPathsOnTheDriveItIsIn) {
  list.header.listFlags |= ListFlag::kRemovable;
  for (const CMediaItem& item : Items(list)) EXPECT_EQ(item.record.fullPath[0], 'D');
  list.driveLetter = 'E';
  for (const CMediaItem& item : Items(list)) EXPECT_EQ(item.record.fullPath[0], 'E');
  ASSERT_EQ(list.Save(Path().c_str()), kResultOk);
  const std::string bytes = folder.ReadFile("list.MLF");
  // The search text goes on past D:\music, because SetUp puts that folder into the header too and
  // just the item paths are meant here.
  EXPECT_EQ(bytes.find("D:\\music\\Album\\track"), std::string::npos);
  EXPECT_NE(bytes.find("E:\\music\\Album\\track1.mp3"), std::string::npos);

  // A list large enough to have its records made on several threads gives
  // each of them the letter too.
  CMediaItemList large;
  large.header.listFlags |= ListFlag::kRemovable;
  const int count = 5000;
  for (int i = 0; i < count; ++i) large.AddTail(MakeItem(i));
  large.driveLetter = 'E';
  ASSERT_EQ(large.Save(Path("large.MLF").c_str()), kResultOk);
  const std::string all = folder.ReadFile("large.MLF");
  std::size_t onE = 0;
  // Counts the paths by searching on from one byte behind the last hit. One hit per record gives
  // 5000; a thread that left out the letter would lower this and leave D: paths behind.
  for (std::size_t at = all.find("E:\\music\\"); at != std::string::npos; at = all.find("E:\\music\\", at + 1)) ++onE;
  EXPECT_EQ(onE, static_cast<std::size_t>(count));
  EXPECT_EQ(all.find("D:\\music\\"), std::string::npos);

  // A fixed-disk list keeps its paths whatever letter is set.
  CMediaItemList fixed;
  fixed.header.listFlags = ListFlag::kFixed;
  fixed.AddTail(MakeItem(1));
  fixed.driveLetter = 'F';
  ItemPosition at = fixed.GetHeadPosition();
  EXPECT_EQ(fixed.GetNext(at).record.fullPath[0], 'D');
  EXPECT_TRUE(fixed.IsEnd(at));
}

TEST_F(MediaItemListTest, ItemWideOperations) {
  for (ItemPosition at = list.GetHeadPosition(); !list.IsEnd(at);) {
    CMediaItem& item = list.GetNext(at);
    item.searchMark = item.searchMark2 = 1;
  }
  // The first argument is set and the second cleared. kNotChecked stands in both and ends up off,
  // so clearing wins over setting.
  list.SetItemFlags(ItemFlag::kMissing | ItemFlag::kNotChecked, ItemFlag::kReadComplete | ItemFlag::kNotChecked);
  list.ClearSearchMarks();
  list.ResetPlayData();
  for (const CMediaItem& item : Items(list)) {
    EXPECT_EQ(item.record.flags, ItemFlag::kId3v11 | ItemFlag::kMissing);
    EXPECT_EQ(item.searchMark + item.searchMark2, 0);
    EXPECT_EQ(item.record.playCount, 0u);
    EXPECT_EQ(item.record.lastPlayed, 0);
    EXPECT_EQ(item.record.playReserve, 0u);
  }

  // Positions of other items survive adding and removing.
  ItemPosition second = std::next(list.GetHeadPosition());
  // The address is remembered besides the position: the item must stay where it is in memory while
  // others come and go, since references hold on to it.
  CMediaItem* secondItem = &*second;
  list.AddTail(MakeItem(5));
  // Three items, one added and one removed leave 3, and the count in the header follows along.
  list.RemoveAt(list.GetHeadPosition());
  EXPECT_EQ(&list.GetAt(second), secondItem);
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.header.itemCount, 3u);
}

TEST_F(MediaItemListTest, CopyFromCopiesItemsHeaderAndDrive) {
  list.lastFileError = 5;
  list.driveLetter = 'E';
  CMediaItemList copy;
  // The target starts with an item of its own, which must be gone afterwards: copying replaces the
  // contents and does not append.
  copy.AddTail(MakeItem(42));
  copy.lastFileError = 3;
  copy.CopyFrom(list);
  EXPECT_EQ(copy.GetCount(), 3u);
  EXPECT_EQ(std::memcmp(&copy.header, &list.header, sizeof list.header), 0);
  // The file error is the one thing not taken over. Neither the source's 5 nor the target's 3
  // survives; a copy starts without an error.
  EXPECT_EQ(copy.lastFileError, 0);
  EXPECT_EQ(copy.driveLetter, 'E');
  const std::vector<CMediaItem> a = Items(list), b = Items(copy);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(SameRecord(a[i].record, b[i].record));
}

TEST_F(MediaItemListTest, FileBaseNameFollowsTheDriveKind) {
  // A removable list is named after its volume label, and so is a fixed one scanned from the root;
  // deeper folders give their last part. 表 ends in the byte 5C and ポ in 7C, so the path must be
  // read character by character: a plain byte search would split the one at a backslash and
  // replace the other's trail byte by an underscore.
  const struct {
    std::uint32_t flags;
    const char* folder;
    bool answer;
    const char* name;
  } cases[] = {
      {ListFlag::kNew, "D:\\music", false, ""},
      {ListFlag::kRemovable | ListFlag::kScanned, "E:\\songs", true, "DISC"},
      {ListFlag::kFixed | ListFlag::kScanned, "D:\\", true, "DISC"},
      {ListFlag::kFixed | ListFlag::kScanned, "D:\\music\\jazz", true, "jazz"},
      {ListFlag::kNetwork | ListFlag::kScanned, "\\\\server\\share\\\x95\x5C", true, "\x95\x5C"},  // 表
      // The '?' form of a name code page 932 lacks, and a trail byte that is '|'.
      {ListFlag::kFixed | ListFlag::kScanned, "D:\\Bj?rk", true, "Bj_rk"},
      {ListFlag::kFixed | ListFlag::kScanned, "D:\\a*b\"c<d>", true, "a_b_c_d_"},
      {ListFlag::kFixed | ListFlag::kScanned, "D:\\\x83\x7C", true, "\x83\x7C"},  // ポ
  };
  for (const auto& c : cases) {
    list.header.listFlags = c.flags;
    CopyText(list.header.searchFolder, sizeof list.header.searchFolder, c.folder);
    // Starts non-empty, so the case that answers false also shows that the name is cleared and not
    // left as it was.
    std::string name = "old";
    EXPECT_EQ(list.FileBaseName(&name), c.answer) << c.folder;
    EXPECT_EQ(name, c.name) << c.folder;
  }
}

}  // namespace

TEST_F(MediaItemListTest, OnlyTheFirstVersionFillsGenreNamesFromTheGenreFileOnLoad) {
  CMediaItem tagged = MakeItem(1);
  // The item has a genre code but no genre name, the state in which a name can be filled in from a
  // table.
  tagged.record.flags = ItemFlag::kId3v10;
  tagged.record.genreName[0] = 0;
  tagged.record.genreCode = 3;
  folder.WriteFile("genres.txt", "// names\r\n3.Dance\r\n");
  folder.WriteFile("v0.MLF", HeaderBytes(list, 0x00020000, 1) + RecordBytes(tagged.record, 0x00020000));
  folder.WriteFile("v1.MLF", HeaderBytes(list, 0x00020001, 1) + RecordBytes(tagged.record, 0x00020002));

  // The loader hands in the genre table; only a list of the first version
  // takes names from it.
  CGenreTable genres;
  ASSERT_TRUE(genres.Load(Path("genres.txt").c_str()));
  // Three lists separate the conditions: first version with a table, second version with a table,
  // and first version without one. Just the first combination may gain a name.
  CMediaItemList first, second, without;
  const Result firstResult = first.Load(Path("v0.MLF").c_str(), &genres);
  const Result secondResult = second.Load(Path("v1.MLF").c_str(), &genres);
  ASSERT_EQ(without.Load(Path("v0.MLF").c_str()), kResultOk);
  EXPECT_STREQ(Items(without)[0].record.genreName, "");

  ASSERT_EQ(firstResult, kResultOk);
  ASSERT_EQ(secondResult, kResultOk);
  EXPECT_STREQ(Items(first)[0].record.genreName, "Dance");
  EXPECT_STREQ(Items(second)[0].record.genreName, "");

  // Called directly, ApplyGenreNames fills names whatever version the list came from. A genre file
  // that cannot be read gives false and leaves the items untouched.
  EXPECT_FALSE(ApplyGenreNames(&second, Path("no-such-genres.txt").c_str()));
  EXPECT_STREQ(Items(second)[0].record.genreName, "");
  EXPECT_TRUE(ApplyGenreNames(&second, Path("genres.txt").c_str()));
  EXPECT_STREQ(Items(second)[0].record.genreName, "Dance");
}
