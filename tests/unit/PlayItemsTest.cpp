// Play dispatch over reference tables into the collection's lists: paths
// through the lists, counts and modified marks in them, the temporary M3U
// file from the real writer.
#include "player/PlayItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TextField.h"
#include "base/results/PlayResults.h"
#include "catalogue/MediaListCollection.h"
#include "support/FakeWindowMessaging.h"
#include "support/ListFixtures.h"
#include "support/TempFolder.h"

namespace {

using Message = FakeWindowMessaging::Message;

// The copy-data message expected for one narrow path. The closing zero is part of the compared
// bytes, so a path sent without its terminator does not match.
Message Add(const std::string& path) { return {Message::kCopyData, 0x4A, 0, 100, path + '\0'}; }

// Tests build lists in collection_, refer to their items through table_ and run PlayTable(). What
// happened is then read from the lists themselves, the fake windows, shell_ and the temporary
// folder.
class PlayItemsTest : public ::testing::Test {
 protected:
  PlayItemsTest() {
    settings_.record.playerWord = PlayerWord::kKindWinamp;
    CopyText(settings_.record.tempFolder, 260, temp_.path());
    CopyText(settings_.record.otherPlayerFilePath, 260, "C:\\other\\mp3.exe");
    CopyText(settings_.record.otherPlayerM3uPath, 260, "C:\\other\\m3u.exe");
  }

  // A list of the collection whose items are D:\music\Album\trackN.mp3,
  // never played; unplayable ones are missing.
  CMediaList* AddList(const std::vector<bool>& playable, bool removable = false) {
    CMediaList list;
    // Ids run 1, 2, 3 as lists are added, so two lists of one test do not share an id.
    list.items.header.listId.data1 = static_cast<std::uint32_t>(collection_.lists().size() + 1);
    if (removable) list.items.header.listFlags |= ListFlag::kRemovable;
    for (bool p : playable) {
      // seed_ runs on across the lists of a test and gives the track number: after a first list of
      // two items, the next list starts at track2.mp3.
      CMediaItem item = fixtures::MakeItem(seed_++);
      // Zeroed whatever MakeItem() sets, so that the tests can compare absolute counts and take a
      // lastPlayed other than 0 as the mark of playing.
      item.record.playCount = 0;
      item.record.lastPlayed = 0;
      if (!p) item.record.flags |= ItemFlag::kMissing;
      list.items.AddTail(item);
    }
    CMediaList* added = collection_.AddCopy(list);
    // Cleared on the collection's own copy, after it is filled, so that IsModified() later reports
    // what playing did and not the set-up.
    added->items.header.listFlags &= ~ListFlag::kModified;
    return added;
  }

  // References to every item of list, in its order, appended to table_.
  void Refer(CMediaList* list) { list->ReferToAll(&table_); }

  PlayResult PlayTable(bool replace) {
    return Play(settings_, table_, replace, fake_, [this](const char* file, const char* parameters) {
      shell_.push_back(std::string(file) + "|" + (parameters ? parameters : "<none>"));
      return 42;
    });
  }

  // Reads the counts from the list and not through table_, in list order, so the place of a number
  // is the place of its item.
  static std::vector<std::uint32_t> Counts(CMediaList* list) {
    std::vector<std::uint32_t> counts;
    for (ItemPosition at = list->items.GetHeadPosition(); !list->items.IsEnd(at); ++at)
      counts.push_back(at->record.playCount);
    return counts;
  }

  using Counted = std::vector<std::uint32_t>;

  TempFolder temp_;
  CSystemData settings_;
  CMediaListCollection collection_;
  CRefTable table_;
  FakeWindowMessaging fake_;
  std::vector<std::string> shell_;
  int seed_ = 0;
};

TEST_F(PlayItemsTest, WinampGetsThePathsAsTheListsGiveThemAndWhatItGotIsCounted) {
  CMediaList* fixed = AddList({true, false});
  CMediaList* disc = AddList({true}, true);
  disc->items.driveLetter = 'E';  // the disc was found in E: on load
  // In the collection but not referred to by table_: neither its count nor its mark may change.
  CMediaList* untouched = AddList({true});
  Refer(fixed);
  Refer(disc);
  const platform::WindowHandle winamp = fake_.AddWindow("Winamp v1.x");
  // Without replace, the two copy-data messages are all Winamp receives; no stop, clear or play
  // message surrounds them.
  EXPECT_EQ(PlayTable(false), kResultOk);
  EXPECT_EQ(fake_.window(winamp).received,
            (std::vector<Message>{Add("D:\\music\\Album\\track0.mp3"), Add("E:\\music\\Album\\track2.mp3")}));
  EXPECT_EQ(Counts(fixed), (Counted{1, 0})) << "the unplayable one never reached it";
  EXPECT_EQ(Counts(disc), Counted{1});
  EXPECT_NE(disc->items.GetHeadPosition()->record.lastPlayed, 0);
  EXPECT_TRUE(fixed->items.IsModified());
  EXPECT_TRUE(disc->items.IsModified());
  EXPECT_EQ(Counts(untouched), Counted{0});
  EXPECT_FALSE(untouched->items.IsModified());
}

// A whole path on a disc found in another drive: the whole path takes the
// drive letter too, and goes whole to a Winamp that takes it, or into a
// UTF-8 playlist.
TEST_F(PlayItemsTest, AWholePathOfADiscGoesWholeWithTheDriveItIsIn) {
  CMediaList* disc = AddList({true}, true);
  // The item still has its track0.mp3 path as well; the expected text shows that the whole path
  // goes first.
  disc->items.GetHeadPosition()->SetWholeText(WholeField::kFullPath, u8"D:\\music\\Bj\u00f6rk.mp3");
  disc->items.driveLetter = 'E';
  Refer(disc);
  // A message with lParam 0 asks for the version. The answer 0x5066 leads to the wide form, marked
  // 1100 instead of 100.
  const platform::WindowHandle winamp =
      fake_.AddWindow("Winamp v1.x", 1234, [](const Message& m) { return m.lParam == 0 ? 0x5066 : 0; });
  EXPECT_EQ(PlayTable(false), kResultOk);
  const std::u16string wide = u"E:\\music\\Bj\u00f6rk.mp3";
  // The version request comes before the path. The path is 18 UTF-16 units, and with its zero the
  // data is 19 * 2 = 38 bytes.
  const std::vector<Message> expected = {
      {Message::kSend, 0x400, 0, 0, {}},
      {Message::kCopyData, 0x4A, 0, 1100,
       std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2)}};
  EXPECT_EQ(fake_.window(winamp).received, expected);
  EXPECT_EQ(Counts(disc), Counted{1});

  // The same table again, now through a playlist file: this path goes as UTF-8 into a .m3u8 file,
  // where the plain paths of the other tests go into Temp_m3u.m3u.
  settings_.record.playerWord = PlayerWord::kKindOtherM3u;
  EXPECT_EQ(PlayTable(true), kResultOk);
  EXPECT_EQ(temp_.ReadFile("Temp_m3u.m3u8"), u8"E:\\music\\Bj\u00f6rk.mp3\r\n");
  EXPECT_EQ(shell_, std::vector<std::string>{"C:\\other\\m3u.exe|\"" + temp_.Join("Temp_m3u.m3u8") + "\""});
}

TEST_F(PlayItemsTest, TheAssociationWayWritesAndCountsOnlyThePlayableItems) {
  // The association flag wins over the kind beside it: the file is launched although the kind
  // names SCMPX.
  settings_.record.playerWord = PlayerWord::kUseM3uAssociation | PlayerWord::kKindScmpx;
  CMediaList* mixed = AddList({false, true, true}, true);
  mixed->items.driveLetter = 'F';
  CMediaList* gone = AddList({false});
  Refer(mixed);
  Refer(gone);
  EXPECT_EQ(PlayTable(true), kResultOk);
  const std::string m3u = temp_.Join("Temp_m3u.m3u");
  // The playlist itself is launched, unquoted and with null parameters. A player started by its
  // own path gets it quoted as a parameter instead.
  EXPECT_EQ(shell_, std::vector<std::string>{m3u + "|<none>"});
  EXPECT_EQ(temp_.ReadFile("Temp_m3u.m3u"), "F:\\music\\Album\\track1.mp3\r\nF:\\music\\Album\\track2.mp3\r\n");
  EXPECT_EQ(Counts(mixed), (Counted{0, 1, 1}));
  EXPECT_EQ(Counts(gone), Counted{0});
  EXPECT_TRUE(mixed->items.IsModified());
  EXPECT_FALSE(gone->items.IsModified()) << "nothing of it was written";
  EXPECT_TRUE(fake_.calls.empty()) << "SCMPX is not contacted";
}

TEST_F(PlayItemsTest, TheAssociationWayWithNothingPlayable) {
  settings_.record.playerWord = PlayerWord::kUseM3uAssociation;
  CMediaList* gone = AddList({false, false});
  Refer(gone);
  // Two missing items leave no line to write, so Play() fails before the launch and leaves counts
  // and mark alone.
  EXPECT_EQ(PlayTable(true), kPlayM3uFailed);
  EXPECT_EQ(temp_.ReadFile("Temp_m3u.m3u"), "") << "the writer leaves an empty file";
  EXPECT_TRUE(shell_.empty());
  EXPECT_EQ(Counts(gone), (Counted{0, 0}));
  EXPECT_FALSE(gone->items.IsModified());
}

TEST_F(PlayItemsTest, AnOtherPlayerGetsTheM3uFileOrTheFirstItem) {
  CMediaList* list = AddList({true, false, true});
  Refer(list);
  settings_.record.playerWord = PlayerWord::kKindOtherM3u;
  EXPECT_EQ(PlayTable(true), kResultOk);
  const std::string m3u = temp_.Join("Temp_m3u.m3u");
  EXPECT_EQ(temp_.ReadFile("Temp_m3u.m3u"), "D:\\music\\Album\\track0.mp3\r\nD:\\music\\Album\\track2.mp3\r\n");
  EXPECT_EQ(Counts(list), (Counted{1, 0, 1}));

  // The second run adds to the first: {1, 0, 1} becomes {2, 0, 1}, and shell_ then holds both
  // launches in order.
  settings_.record.playerWord = PlayerWord::kKindOtherFile;
  EXPECT_EQ(PlayTable(true), kResultOk);
  EXPECT_EQ(shell_, (std::vector<std::string>{"C:\\other\\m3u.exe|\"" + m3u + "\"",
                                              "C:\\other\\mp3.exe|\"D:\\music\\Album\\track0.mp3\""}));
  EXPECT_EQ(Counts(list), (Counted{2, 0, 1})) << "only the first item";
}

TEST_F(PlayItemsTest, ReferencesWithoutAListAreLeftOut) {
  CMediaList* list = AddList({true});
  // Placed before the good reference, so the test also shows that an unresolved one is skipped and
  // does not end the run.
  table_.AddTail(ItemRef{});  // loaded from a file, never resolved
  Refer(list);
  const platform::WindowHandle winamp = fake_.AddWindow("Winamp v1.x");
  EXPECT_EQ(PlayTable(false), kResultOk);
  EXPECT_EQ(fake_.window(winamp).received, std::vector<Message>{Add("D:\\music\\Album\\track0.mp3")});

  table_.RemoveAll();
  // A table with nothing but unresolved references gives the same result as an empty one.
  table_.AddTail(ItemRef{});
  EXPECT_EQ(PlayTable(true), kPlayEmptyList);
  table_.RemoveAll();
  EXPECT_EQ(PlayTable(true), kPlayEmptyList);
}

TEST_F(PlayItemsTest, AnUnknownPlayerKindPlaysNothing) {
  CMediaList* list = AddList({true});
  Refer(list);
  // The first value past the known kinds. A Winamp window is open, so the empty call log below
  // cannot come from a missing player.
  settings_.record.playerWord = PlayerWord::kKindLast + 1;
  fake_.AddWindow("Winamp v1.x");
  EXPECT_EQ(PlayTable(true), kPlayBadPlayerKind);
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_EQ(Counts(list), Counted{0});
}

TEST_F(PlayItemsTest, SavedCountsSurviveALoad) {
  CMediaList* list = AddList({true, true});
  const std::string file = temp_.Join("list.MLF");
  // Saved with both counts at 0, so the 1 read back at the end must have been written by
  // SaveModified().
  ASSERT_EQ(list->items.Save(file.c_str()), kResultOk);
  Refer(list);
  // Leaves the second item out of the play, as the one whose count has to stay 0 in the file.
  table_.RemoveTail();
  fake_.AddWindow("Winamp v1.x");
  ASSERT_EQ(PlayTable(true), kResultOk);
  ASSERT_TRUE(collection_.SaveModified());
  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(file.c_str()), kResultOk);
  ItemPosition at = loaded.GetHeadPosition();
  // GetNext() moves the position on, so the order of these two lines decides which item is
  // checked.
  EXPECT_EQ(loaded.GetNext(at).record.playCount, 1u);
  EXPECT_EQ(loaded.GetNext(at).record.playCount, 0u);
}

}  // namespace
