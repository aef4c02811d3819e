/*
 * Checks how WriteM3U turns a table of references into a playlist file: one path and a CR LF per
 * line, the result code, the messages shown and the play counts. The fixture fills a list with
 * three items, and AllItems makes references that hold positions in that list, so a change made to
 * an item through the list is seen through the table. WriteM3U's third argument leaves out
 * unplayable items and its fourth counts the written ones as played. The files go into a
 * TempFolder, and RecordingMessages catches what would be shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TextField.h"
#include "base/results/RefFileResults.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "platform/File.h"
#include "references/RefTableM3U.h"
#include "support/FailingReplace.h"
#include "support/ListFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace {

class RefTableM3UTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) list.items.AddTail(fixtures::MakeItem(i));
  }
  // A reference to every item of the list, in list order.
  CRefTable AllItems() {
    CRefTable table;
    // A reference is a position and a pointer to the fixture's list, not a copy of the item. A
    // test therefore makes its table after adding its last item, and makes a new one after
    // removing items the old table points to.
    for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at); ++at) {
      ItemRef ref;
      ref.position = at;
      ref.list = &list;
      table.AddTail(ref);
    }
    return table;
  }
  std::string Path(const std::string& name = "out.m3u") const { return folder.Join(name); }

  TempFolder folder;
  RecordingMessages messages;
  CMediaList list;
};

TEST_F(RefTableM3UTest, OneFullPathALineWithCrLf) {
  CMediaItem japanese = fixtures::MakeItem(7);
  // The path is code page 932 text whose last character has the trail byte 0x5C, the same value as
  // a backslash. A writer that looked at single bytes could take it for a separator and change it.
  CopyText(japanese.record.fullPath, sizeof japanese.record.fullPath,
           "D:\\\x89\xB9\x8A\x79\\\x95\x5C.mp3");  // 音楽, 表
  list.items.AddTail(japanese);
  CRefTable table = AllItems();
  ASSERT_EQ(WriteM3U(table, Path().c_str(), false, false), kResultOk);
  EXPECT_EQ(folder.ReadFile("out.m3u"),
            "D:\\music\\Album\\track0.mp3\r\nD:\\music\\Album\\track1.mp3\r\nD:\\music\\Album\\track2.mp3\r\n"
            "D:\\\x89\xB9\x8A\x79\\\x95\x5C.mp3\r\n");
  // The fourth argument is false, so no play is counted and the list must not be marked as
  // modified by a plain export.
  EXPECT_FALSE(list.items.IsModified());
}

TEST_F(RefTableM3UTest, APathWithALineBreakIsLeftOutWithAWarningAndIsNotCountedAsPlayed) {
  // A file name may hold a line break; as a line it would name two files,
  // neither of them this one.
  struct Case {
    const char* path;
    const char* shown;
  };
  const Case cases[] = {{"D:\\music\\a\nb.mp3", "D:\\music\\a\\nb.mp3"},
                        {"D:\\music\\c\rd.mp3", "D:\\music\\c\\rd.mp3"},
                        {"D:\\music\r\n\\e.mp3", "D:\\music\\r\\n\\e.mp3"}};
  for (const Case& c : cases) {
    // Each case starts from two items, a good one at the head and the broken one behind it, so the
    // file must hold exactly the first path.
    list.items.RemoveAll();
    list.items.AddTail(fixtures::MakeItem(0));
    CMediaItem broken = fixtures::MakeItem(1);
    CopyText(broken.record.fullPath, sizeof broken.record.fullPath, c.path);
    list.items.AddTail(broken);
    // The messages add up over the cases; without this the check for exactly one message would
    // fail from the second case on.
    messages.shown.clear();
    CRefTable table = AllItems();
    ASSERT_EQ(WriteM3U(table, Path().c_str(), false, true), kResultOk) << c.shown;
    EXPECT_EQ(folder.ReadFile("out.m3u"), "D:\\music\\Album\\track0.mp3\r\n") << c.shown;
    ASSERT_EQ(messages.shown.size(), 1u) << c.shown;
    // The line break is shown as a backslash and a letter, two visible characters, in place of the
    // raw byte.
    EXPECT_NE(messages.shown[0].text.find(c.shown), std::string::npos) << messages.shown[0].text;
    EXPECT_EQ(messages.shown[0].text.find(c.path), std::string::npos) << "the path is shown on one line";
    // MakeItem(1) gives a play count of 2, so 2 means unchanged although this call asks for plays
    // to be counted.
    EXPECT_EQ(std::next(list.items.GetHeadPosition())->record.playCount, 2u) << "a path left out is not played";
  }
  // Only such paths: the file is there, empty, as when none passed the options.
  list.items.RemoveAt(list.items.GetHeadPosition());
  CRefTable table = AllItems();
  // The list now holds just the broken item of the last case. The table is not empty, so the file
  // is made, but the result tells that no line went into it.
  EXPECT_EQ(WriteM3U(table, Path().c_str(), false, false), kRefNothingWritten);
  EXPECT_EQ(folder.ReadFile("out.m3u"), "");
}

TEST(RefTableM3UMessage, NamesTenPathsAndCountsTheRest) {
  std::vector<std::string> paths;
  // Thirteen paths numbered 0 to 12: those up to 9 are named, and 13 - 10 = 3 are left to be
  // counted. The blanks around the 3 below keep the name 3.mp3 from matching.
  for (int i = 0; i < 13; ++i) paths.push_back("D:\\x\n" + std::to_string(i) + ".mp3");
  const std::string text = LineBreakPathsMessage(paths);
  EXPECT_NE(text.find("D:\\x\\n9.mp3"), std::string::npos);
  EXPECT_EQ(text.find("D:\\x\\n10.mp3"), std::string::npos);
  EXPECT_NE(text.find(" 3 "), std::string::npos) << "the three not named are counted";
}

// A whole path: whole in the UTF-8 form; in code page 932 by its short
// form where the volume gives one, else the item's fallback, and then
// named as one code page 932 cannot name. A path that fits is never whole.
TEST_F(RefTableM3UTest, WholePathsInUtf8AndWhatCodePage932CannotName) {
  CMediaItem whole = fixtures::MakeItem(8);
  // Code page 932 has neither the o with diaeresis nor the Hangul syllable, so the item keeps the
  // whole text beside a fallback in record.fullPath.
  whole.SetWholeText(WholeField::kFullPath, u8"D:\\Bj\u00f6rk\\\ud55c.mp3");
  list.items.AddTail(whole);
  CRefTable fitting = AllItems();
  // Index 3 is the item just added behind the fixture's three; without it the table holds paths
  // that fit.
  fitting.RemoveAt(3);
  EXPECT_FALSE(M3uHasWholePaths(fitting, false));
  EXPECT_TRUE(M3uPathsWithoutCp932Form(fitting, false).empty());
  CRefTable table = AllItems();
  EXPECT_TRUE(M3uHasWholePaths(table, false));
  EXPECT_EQ(M3uPathsWithoutCp932Form(table, false), std::vector<std::string>{u8"D:\\Bj\u00f6rk\\\ud55c.mp3"})
      << "no such file, no short form";
  ASSERT_EQ(WriteM3U(table, Path("out.m3u8").c_str(), false, false, M3uText::kWholeUtf8), kResultOk);
  EXPECT_EQ(folder.ReadFile("out.m3u8"),
            "D:\\music\\Album\\track0.mp3\r\nD:\\music\\Album\\track1.mp3\r\nD:\\music\\Album\\track2.mp3\r\n" +
                std::string(u8"D:\\Bj\u00f6rk\\\ud55c.mp3\r\n"));
  ASSERT_EQ(WriteM3U(table, Path().c_str(), false, false), kResultOk);
  const std::string text = folder.ReadFile("out.m3u");
  // The last "D:" begins the last line, which must be the fallback bytes from the item's field, as
  // no file exists that could have a short form.
  EXPECT_EQ(text.substr(text.rfind("D:")), std::string(FieldText(whole.record.fullPath, 260)) + "\r\n");
  // An unplayable item is not asked for where only playable ones go.
  list.items.GetTailPosition()->record.flags |= ItemFlag::kMissing;
  // The table refers to the item in the list, so the flag set a line above counts without making
  // the table again.
  EXPECT_FALSE(M3uHasWholePaths(table, true));
}

TEST_F(RefTableM3UTest, AnEmptyTableMakesNoFile) {
  CRefTable empty;
  // An empty table is told apart from one whose items are all left out: here kRefFileEmpty and no
  // file, there kRefNothingWritten and a file of no bytes.
  EXPECT_EQ(WriteM3U(empty, Path().c_str(), false, false), kRefFileEmpty);
  EXPECT_FALSE(platform::FileExists(Path().c_str()));
}

TEST_F(RefTableM3UTest, ACdRomListNowInDriveEWritesEPaths) {
  list.items.header.listFlags = ListFlag::kRemovable | ListFlag::kScanned;
  // The items still store D: paths. For a removable list the drive letter of the list replaces the
  // stored one on writing, so D:\music becomes E:\music.
  list.items.driveLetter = 'E';
  CRefTable table = AllItems();
  table.RemoveTail();
  ASSERT_EQ(WriteM3U(table, Path().c_str(), false, false), kResultOk);
  EXPECT_EQ(folder.ReadFile("out.m3u"), "E:\\music\\Album\\track0.mp3\r\nE:\\music\\Album\\track1.mp3\r\n");
}

TEST_F(RefTableM3UTest, UnplayableItemsAreWrittenUnlessFilteredAndOnlyWrittenOnesCount) {
  ItemPosition second = std::next(list.items.GetHeadPosition());
  second->record.flags |= ItemFlag::kMissing;
  CRefTable table = AllItems();

  ASSERT_EQ(WriteM3U(table, Path().c_str(), false, false), kResultOk);
  EXPECT_NE(folder.ReadFile("out.m3u").find("track1.mp3"), std::string::npos);
  EXPECT_EQ(second->record.playCount, 2u);  // unchanged

  // Read before the counting call, so that the check below shows a step of exactly one.
  const std::uint32_t firstCount = list.items.GetHeadPosition()->record.playCount;
  ASSERT_EQ(WriteM3U(table, Path().c_str(), true, true), kResultOk);
  EXPECT_EQ(folder.ReadFile("out.m3u"), "D:\\music\\Album\\track0.mp3\r\nD:\\music\\Album\\track2.mp3\r\n");
  EXPECT_EQ(list.items.GetHeadPosition()->record.playCount, firstCount + 1);
  EXPECT_GT(list.items.GetHeadPosition()->record.lastPlayed, 1700000000);
  // The item filtered out keeps its count: plays are counted for lines written, not for references
  // in the table.
  EXPECT_EQ(second->record.playCount, 2u);
  EXPECT_TRUE(list.items.IsModified());
}

TEST_F(RefTableM3UTest, OnlyUnplayableItemsGiveAnEmptyFile) {
  list.items.SetItemFlags(ItemFlag::kMissing, 0);
  CRefTable table = AllItems();
  // Counting is asked for as well, but with no line written there is no play, so the list stays
  // unmodified.
  EXPECT_EQ(WriteM3U(table, Path().c_str(), true, true), kRefNothingWritten);
  EXPECT_EQ(folder.ReadFile("out.m3u"), "");
  EXPECT_FALSE(list.items.IsModified());
}

TEST_F(RefTableM3UTest, AFailedWriteKeepsTheFileThereAndCountsNoPlays) {
  const std::string name(240, 'm');
  folder.WriteFile(name, "old playlist\r\n");
  CRefTable table = AllItems();
  // Makes the replacing of the old file fail until the end of the test. The new text must not
  // touch the old file before that step, or the old playlist would be lost.
  FailingReplace failing;
  EXPECT_EQ(WriteM3U(table, Path(name).c_str(), false, true), kRefFileError);
  EXPECT_NE(table.errorCause, 0);
  EXPECT_EQ(folder.ReadFile(name), "old playlist\r\n");
  // Plays may be counted after the file is in place, not before; otherwise a failed write would
  // leave counts for a playlist that was not made.
  EXPECT_EQ(list.items.GetHeadPosition()->record.playCount, 0u);
  EXPECT_FALSE(list.items.IsModified());
  EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
