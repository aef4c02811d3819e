/*
 * Exercises the history of playlist files: ten entries at most with the newest first, equal paths
 * moved up instead of doubled, and a selection that follows its entry. The tests change a history
 * through its methods, write it to the settings with Store() and read it with Load() into a fresh
 * object, so that nothing kept in the first one can hide a loss. Load() is also given records
 * filled by hand, with counts and selections outside the valid range.
 */
#include "player/PlayListHistory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "platform/CodePage.h"
#include "settings/SystemData.h"
#include "support/TempFolder.h"

namespace {

std::string File(int n) { return "C:\\lists\\list" + std::to_string(n) + ".rt"; }

TEST(PlayListHistory, KeepsTheNewestTenNewestFirst) {
  CPlayListHistory history;
  // The second argument selects the added entry, so index 0 is selected at the end. The eleventh
  // Add() pushes out File(1).
  for (int n = 1; n <= 11; ++n) ASSERT_TRUE(history.Add(File(n), true));
  ASSERT_EQ(history.Count(), 10);
  EXPECT_EQ(history.Entry(0), File(11));
  EXPECT_EQ(history.Entry(9), File(2));
  EXPECT_EQ(history.IndexOf(File(1)), -1);
  EXPECT_EQ(history.Selected(), 0);
}

TEST(PlayListHistory, AnEqualPathMovesUpInsteadOfTwice) {
  CPlayListHistory history;
  for (int n = 1; n <= 10; ++n) history.Add(File(n), true);
  // Full, and the path is there already: nothing else leaves.
  history.Add(File(4), true);
  // The order is now 4 10 9 8 7 6 5 3 2 1, with File(1) still in the last place.
  ASSERT_EQ(history.Count(), 10);
  EXPECT_EQ(history.Entry(0), File(4));
  EXPECT_EQ(history.IndexOf(File(1)), 9);
  // Bytes compare exactly: another case is another entry.
  history.Add("C:\\LISTS\\LIST4.RT", true);
  EXPECT_EQ(history.Count(), 10);
  EXPECT_EQ(history.IndexOf(File(1)), -1);
  EXPECT_EQ(history.IndexOf(File(4)), 1);
}

TEST(PlayListHistory, TheSelectionStaysWithItsEntry) {
  CPlayListHistory history;
  for (int n = 1; n <= 3; ++n) history.Add(File(n), true);  // 3 2 1, 3 selected
  history.Add(File(4), false);                              // 4 3 2 1
  // Added without being selected, File(4) pushes the selected File(3) from index 0 to 1.
  EXPECT_EQ(history.Selected(), 1);
  history.Remove(2);  // 4 3 1
  EXPECT_EQ(history.Selected(), 1);
  history.Remove(0);  // 3 1
  EXPECT_EQ(history.Selected(), 0);
  history.Remove(0);  // the selected one
  EXPECT_EQ(history.Selected(), -1);
  history.MoveToTop(0);
  // One entry is left and it is at the top already; MoveToTop() still selects it.
  EXPECT_EQ(history.Selected(), 0);
}

TEST(PlayListHistory, APathLongerThanASlotIsNeverKept) {
  CPlayListHistory history;
  history.Add(File(1), true);
  // 3 + 124 bytes is the longest path kept. One byte more is refused, not cut, and a refused path
  // changes neither the entries nor the selection.
  const std::string fits = "C:\\" + std::string(124, 'a');  // 127 bytes
  const std::string tooLong = fits + "b";
  EXPECT_TRUE(history.Add(fits, true));
  EXPECT_FALSE(history.Add(tooLong, true));
  EXPECT_FALSE(history.Add("", true));
  EXPECT_EQ(history.Count(), 2);
  EXPECT_EQ(history.Selected(), 0);

  CSystemData settings;
  history.Store(&settings);
  CPlayListHistory again;
  again.Load(settings);
  EXPECT_EQ(again.Entry(0), fits);  // whole, not cut
}

TEST(PlayListHistory, StoreThenLoadGivesTheSameEntriesAndSelection) {
  CPlayListHistory history;
  for (int n = 1; n <= 12; ++n) history.Add(File(n), true);
  // Entries 12 to 3 are left, so index 3 is File(9).
  history.Select(3);
  CSystemData settings;
  history.Store(&settings);
  EXPECT_EQ(settings.record.playListFileHistoryCount, 10);
  EXPECT_EQ(settings.record.playListFileSelection[0], 3);

  CPlayListHistory loaded;
  loaded.Load(settings);
  EXPECT_EQ(loaded.Entries(), history.Entries());
  EXPECT_EQ(loaded.Selected(), 3);

  // No selection is stored as -1 and read back as none.
  loaded.Remove(3);
  // Stored into the same record, so the earlier count of 10 and selection of 3 have to be
  // overwritten.
  loaded.Store(&settings);
  CPlayListHistory none;
  none.Load(settings);
  EXPECT_EQ(none.Count(), 9);
  EXPECT_EQ(none.Selected(), -1);
}

TEST(PlayListHistory, WholePathsComeBackWholeBesideTheirCodePage932Slots) {
  const std::string whole = u8"C:\\Listen\\Sigur Rós.rt", japanese = "C:\\リスト\\一覧.rt";
  CPlayListHistory history;
  ASSERT_TRUE(history.Add(whole, true));
  ASSERT_TRUE(history.Add(platform::Cp932ToUtf8(japanese), false));
  CSystemData settings;
  history.Store(&settings);
  EXPECT_EQ(FieldText(settings.record.playListFileHistory[0]), japanese) << "a path that fits is stored as before";
  // The first path does not fit code page 932, so its slot holds the OpeningPath() form and the
  // whole text has to travel beside it.
  EXPECT_EQ(std::string(FieldText(settings.record.playListFileHistory[1])), CPlayListHistory::OpeningPath(whole));
  TempFolder folder;
  // Goes through a real file, so the whole path must survive Save() and Load() and not just stay
  // in memory.
  ASSERT_EQ(settings.Save(folder.Join("Velmodex.ini").c_str()), 0);
  CSystemData loaded;
  ASSERT_EQ(loaded.Load(folder.Join("Velmodex.ini").c_str()), SettingsLoad::kOk);
  CPlayListHistory again;
  again.Load(loaded);
  EXPECT_EQ(again.Entries(), history.Entries());
  // The first path was selected, and the second, added unselected above it, moved it to 1.
  EXPECT_EQ(again.Selected(), 1);
}

TEST(PlayListHistory, CountsOutsideTheSlotsReadAsAnEmptyHistory) {
  struct Case {
    std::int32_t count;
    int expected;
  };
  // All ten slots are filled each time, so the count alone decides. A count of 11 gives no entries
  // at all; it is not lowered to 10.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{10, 10}, Case{11, 0}, Case{1000, 0}, Case{-1, 0}}) {
    CSystemData settings;
    for (int i = 0; i < 10; ++i) std::strcpy(settings.record.playListFileHistory[i], File(i).c_str());
    settings.record.playListFileHistoryCount = c.count;
    settings.record.playListFileSelection[0] = 0;
    CPlayListHistory history;
    history.Load(settings);
    EXPECT_EQ(history.Count(), c.expected) << "count " << c.count;
    EXPECT_EQ(history.Selected(), c.expected > 0 ? 0 : -1) << "count " << c.count;
  }
}

TEST(PlayListHistory, ASavedSelectionBeyondTheEntriesIsNone) {
  CSystemData settings;
  std::strcpy(settings.record.playListFileHistory[0], File(1).c_str());
  std::strcpy(settings.record.playListFileHistory[1], File(2).c_str());
  settings.record.playListFileHistoryCount = 2;
  // With two entries 0 and 1 are valid, and 2 is the first index past them.
  for (const char index : {char(2), char(9), char(-5)}) {
    settings.record.playListFileSelection[0] = index;
    CPlayListHistory history;
    history.Load(settings);
    EXPECT_EQ(history.Selected(), -1) << int(index);
  }
}

}  // namespace
