/*
 * Mirrors a player's state in the toolbar and checks the result: ReadPlayer() collects a snapshot
 * through window messages, and ShowSnapshot() carries it into the box, the slider and the time
 * text. PretendPlayer answers the messages and puts its playlist texts into mapped process memory,
 * while ControlsDouble keeps the controls as plain values and counts the changes. Refresh() runs
 * both halves once. Many tests call it again after altering the player or the controls, to see
 * what a second pass touches and what it leaves.
 */
#include "player/PlayerToolBarState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/PlayerChannel.h"
#include "player/PlayerMessages.h"
#include "support/FakeWindowMessaging.h"

namespace {

using Message = FakeWindowMessaging::Message;
using Player = PlayerSnapshot::Player;

// A player window of the fake: its playlist's texts lie in its process's
// memory, one block per entry.
class PretendPlayer {
 public:
  static constexpr std::uintptr_t kBase = 0x50000000;
  // Distance between two entries' blocks: entry 2 lies at kBase + 2 * 0x200 = 0x50000400.
  static constexpr std::uintptr_t kStride = 0x200;
  static constexpr std::uint32_t kProcess = 55;

  PretendPlayer(FakeWindowMessaging& fake, const char* className) : fake_(fake) {
    // The window's answer function holds this pointer, so the object must stay where it is and
    // outlive the messages sent to its window.
    window = fake.AddWindow(className, kProcess, [this](const Message& m) { return Answer(m); });
  }
  // May be called again with other texts. Blocks of a longer earlier list stay mapped, but
  // Answer() gives a null address for indexes past the new end.
  void SetPlaylist(const std::vector<std::string>& texts) {
    texts_ = texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::string block = texts[i];
      // Each block is 0x180 bytes, text and zeros, with a gap of 0x80 before the next. A longer
      // text would be cut without its zero.
      block.resize(kStride - 0x80, '\0');  // apart from the next block
      fake_.MapMemory(kProcess, kBase + i * kStride, block);
    }
  }
  // Answer() reads these fields at each message, so a test can change them between two refreshes.
  int current = 0;
  int trackSeconds = 200;
  int positionMs = 65000;
  int unreadableFrom = -1;  // entries from here on answer a null address
  platform::WindowHandle window = 0;

 private:
  std::intptr_t Answer(const Message& m) {
    if (m.kind != Message::kSend || m.message != player::kWmUser) return 0;
    switch (m.lParam) {
      case player::kRequestPlaylistLength: return static_cast<std::intptr_t>(texts_.size());
      case player::kRequestPlaylistPosition: return current;
      // One request serves both values: wParam 1 asks for the track length in seconds, other
      // values for the position in milliseconds.
      case player::kRequestPosition: return m.wParam == 1 ? trackSeconds : positionMs;
      case player::kRequestEntryFile:
      case player::kRequestEntryTitle: {
        const int index = static_cast<int>(m.wParam);
        if (index >= static_cast<int>(texts_.size()) || (unreadableFrom >= 0 && index >= unreadableFrom)) return 0;
        return static_cast<std::intptr_t>(kBase + static_cast<std::uintptr_t>(index) * kStride);
      }
    }
    // A version request ends here too and gets 0, so Winamp's titles are read as plain bytes, not
    // UTF-16.
    return 0;
  }
  FakeWindowMessaging& fake_;
  std::vector<std::string> texts_;
};

// The toolbar's controls as plain values, counting the changes.
struct ControlsDouble : IPlayerToolBarView {
  std::vector<std::string> box;
  int selection = -1;
  int sliderMax = 100;
  int sliderPosition = 42;  // untouched until told
  std::string time = "0:00";
  int clears = 0, deletes = 0, inserts = 0, timeWrites = 0;

  int BoxCount() override { return static_cast<int>(box.size()); }
  std::string BoxEntry(int index) override { return box.at(static_cast<std::size_t>(index)); }
  void ClearBox() override {
    ++clears;
    box.clear();
    // Emptying the box loses the selection, so a refill has to set it again even when the player's
    // current entry is the same as before.
    selection = -1;
  }
  void DeleteBoxEntry(int index) override {
    ++deletes;
    box.erase(box.begin() + index);
    // Replacing a line means deleting and inserting it, so a patch of the selected line leaves no
    // selection until it is set anew. Deleting another line does not shift the index.
    if (selection == index) selection = -1;
  }
  void InsertBoxEntry(int index, const std::string& line) override {
    ++inserts;
    box.insert(box.begin() + index, line);
  }
  int BoxSelection() override { return selection; }
  // An index past the end clears the selection, so the lines must be in the box before one is
  // selected.
  void SelectBoxEntry(int index) override { selection = index < BoxCount() ? index : -1; }
  void SetSliderRange(int max) override { sliderMax = max; }
  void SetSliderPosition(int position) override { sliderPosition = position; }
  std::string TimeText() override { return time; }
  void SetTimeText(const std::string& text) override {
    ++timeWrites;
    time = text;
  }
};

std::vector<std::string> Titles(int count, const std::string& prefix = "Title ") {
  std::vector<std::string> titles;
  for (int i = 1; i <= count; ++i) titles.push_back(prefix + std::to_string(i));
  return titles;
}

class PlayerToolBarState : public ::testing::Test {
 protected:
  void Refresh(std::uint32_t playerWord, bool droppedDown = false) {
    // 300 is the longest wait for an answer in milliseconds; the test of the hung player finds it
    // again in lastTimeoutMs.
    player::ShowSnapshot(player::ReadPlayer(playerWord, fake, 300), controls, droppedDown);
  }
  FakeWindowMessaging fake;
  ControlsDouble controls;
};

TEST(PlayerToolBarText, TimeDisplay) {
  struct Case {
    int ms;
    const char* text;
  };
  // 0 and below show no time, but 1 ms already shows 0 : 00. Parts of a second are cut, not
  // rounded, and minutes do not turn into hours: 7265000 ms is 7265 s, or 121 minutes and 5
  // seconds.
  for (const Case c :
       {Case{-1, "-- : --"}, Case{0, "-- : --"}, Case{1, "0 : 00"}, Case{999, "0 : 00"}, Case{61000, "1 : 01"},
        Case{600000, "10 : 00"}, Case{3599999, "59 : 59"}, Case{7265000, "121 : 05"}}) {
    EXPECT_EQ(player::TimeText(c.ms), c.text) << c.ms;
  }
  // The index counts from 0 and the shown number from 1.
  EXPECT_EQ(player::PlaylistLine(0, "a"), "1. a");
  EXPECT_EQ(player::PlaylistLine(11, ""), "12. ");
}

TEST_F(PlayerToolBarState, WinampEntriesAreNumberedTitles) {
  PretendPlayer winamp(fake, "Winamp v1.x");
  // The second title looks like a path, yet it must stay whole: folder and extension are cut for
  // SCMPX alone.
  winamp.SetPlaylist({"Artist - Song", "C:\\not\\a\\path.mp3"});
  winamp.current = 1;
  Refresh(PlayerWord::kKindWinamp | PlayerWord::kUseM3uAssociation);
  EXPECT_EQ(controls.box, (std::vector<std::string>{"1. Artist - Song", "2. C:\\not\\a\\path.mp3"}));
  EXPECT_EQ(controls.selection, 1);
  EXPECT_EQ(controls.sliderMax, 200);
  // The slider runs in seconds: 65000 ms of a 200 s track is position 65 in a range up to 200.
  EXPECT_EQ(controls.sliderPosition, 65);
  EXPECT_EQ(controls.time, "1 : 05");
}

TEST_F(PlayerToolBarState, ScmpxEntriesAreFileNamesWithoutFolderAndExtension) {
  PretendPlayer scmpx(fake, "SCMPX");
  // 表 and ソ end in the backslash byte 0x5C.
  scmpx.SetPlaylist({"C:\\music\\Song One.mp3", "D:\\\x95\x5C\\\x83\x5C\x83\x93\x83\x4F.mp3", "E:\\x\\noext"});
  Refresh(PlayerWord::kKindScmpx);
  // The box's lines are whole texts, whatever the player gave.
  EXPECT_EQ(controls.box, (std::vector<std::string>{"1. Song One", u8"2. \u30bd\u30f3\u30b0", "3. noext"}));
  EXPECT_EQ(controls.selection, 0);
}

TEST_F(PlayerToolBarState, APlaylistOfAnotherLengthIsRefilledAndKeepsItsSelection) {
  PretendPlayer winamp(fake, "Winamp v1.x");
  winamp.SetPlaylist(Titles(12));
  winamp.current = 3;
  Refresh(PlayerWord::kKindWinamp);
  ASSERT_EQ(controls.box.size(), 12u);
  ASSERT_EQ(controls.selection, 3);

  // Set back so that the counts below belong to the second refresh alone.
  controls.clears = controls.inserts = controls.deletes = 0;
  winamp.SetPlaylist(Titles(10, "New "));
  Refresh(PlayerWord::kKindWinamp);
  // Another length means one clear and ten inserts; no line is compared with its predecessor or
  // deleted singly.
  EXPECT_EQ(controls.clears, 1);
  EXPECT_EQ(controls.inserts, 10);
  EXPECT_EQ(controls.deletes, 0);
  EXPECT_EQ(controls.box.front(), "1. New 1");
  EXPECT_EQ(controls.box.back(), "10. New 10");
  // The same current index as before: still shown after the refill.
  EXPECT_EQ(controls.selection, 3);
}

TEST_F(PlayerToolBarState, APlaylistOfTheSameLengthIsPatchedWhereItDiffers) {
  PretendPlayer winamp(fake, "Winamp v1.x");
  std::vector<std::string> titles = Titles(5);
  winamp.SetPlaylist(titles);
  winamp.current = 2;
  Refresh(PlayerWord::kKindWinamp);
  controls.clears = controls.inserts = controls.deletes = 0;

  titles[2] = "Changed";
  titles[4] = "Also changed";
  winamp.SetPlaylist(titles);
  Refresh(PlayerWord::kKindWinamp);
  EXPECT_EQ(controls.clears, 0);
  // A changed line costs one delete and one insert at its index; the three equal lines are not
  // touched.
  EXPECT_EQ(controls.deletes, 2);
  EXPECT_EQ(controls.inserts, 2);
  EXPECT_EQ(controls.box,
            (std::vector<std::string>{"1. Title 1", "2. Title 2", "3. Changed", "4. Title 4", "5. Also changed"}));
  // The patched line was the selected one: selected again.
  EXPECT_EQ(controls.selection, 2);

  // Nothing differs: nothing is touched, not even the time display.
  controls.deletes = controls.inserts = controls.timeWrites = 0;
  Refresh(PlayerWord::kKindWinamp);
  // The time text is not written either while it stays the same, so a refresh without news leaves
  // the controls alone.
  EXPECT_EQ(controls.deletes + controls.inserts + controls.clears + controls.timeWrites, 0);
}

TEST_F(PlayerToolBarState, ATrackOfLengthZeroPutsTheSliderAtZeroAndStillShowsTheTime) {
  PretendPlayer winamp(fake, "Winamp v1.x");
  winamp.SetPlaylist(Titles(1));
  winamp.trackSeconds = 0;
  winamp.positionMs = 125000;
  Refresh(PlayerWord::kKindWinamp);
  // With no length there is no range to set, so the slider goes to its start. The time does not
  // depend on the length: 125000 ms is 2 : 05.
  EXPECT_EQ(controls.sliderPosition, 0);
  EXPECT_EQ(controls.sliderMax, 100);  // the range is left as it was
  EXPECT_EQ(controls.time, "2 : 05");
}

TEST_F(PlayerToolBarState, WithoutAPlayerTheBoxIsEmptyTheSliderAtZeroAndNoTime) {
  controls.box = {"1. old"};
  controls.selection = 0;
  controls.time = "3 : 00";
  Refresh(PlayerWord::kKindWinamp);
  EXPECT_TRUE(controls.box.empty());
  EXPECT_EQ(controls.sliderPosition, 0);
  EXPECT_EQ(controls.time, "-- : --");
  // One search for the window and nothing else: without a window no request is sent.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"find Winamp v1.x"}));
}

TEST_F(PlayerToolBarState, PlayersStartedByCommandLineLeaveTheSlider) {
  PretendPlayer winamp(fake, "Winamp v1.x");  // running, but not the chosen one
  winamp.SetPlaylist(Titles(2));
  for (std::uint32_t kind : {PlayerWord::kKindOtherM3u, PlayerWord::kKindOtherFile, std::uint32_t{7}}) {
    // Filled again for each kind, so that each has to clear the box and the time by itself. The
    // slider is not reset, and its 42 must last through all three. A missing Winamp would put it
    // at 0.
    controls.box = {"1. old"};
    controls.time = "1 : 00";
    Refresh(kind);
    EXPECT_TRUE(controls.box.empty()) << kind;
    EXPECT_EQ(controls.sliderPosition, 42) << kind;
    EXPECT_EQ(controls.time, "-- : --") << kind;
  }
  EXPECT_TRUE(fake.window(winamp.window).received.empty());
}

TEST_F(PlayerToolBarState, AHungPlayerShowsAsMissingAfterOneWait) {
  PretendPlayer winamp(fake, "Winamp v1.x");
  winamp.SetPlaylist(Titles(3));
  Refresh(PlayerWord::kKindWinamp);
  ASSERT_EQ(controls.box.size(), 3u);

  fake.window(winamp.window).hung = true;
  Refresh(PlayerWord::kKindWinamp);
  // From here on the controls look just as they do without a player, although the window still
  // exists.
  EXPECT_TRUE(controls.box.empty());
  EXPECT_EQ(controls.sliderPosition, 0);
  EXPECT_EQ(controls.time, "-- : --");
  EXPECT_EQ(fake.timeouts, 1u);  // the other sends were not tried
  EXPECT_EQ(fake.window(winamp.window).lastTimeoutMs, 300u);

  // Answering again: back the next second.
  fake.window(winamp.window).hung = false;
  Refresh(PlayerWord::kKindWinamp);
  EXPECT_EQ(controls.box.size(), 3u);
}

TEST_F(PlayerToolBarState, AnEntryThatCannotBeReadEndsTheMirroringAndKeepsTheRest) {
  PretendPlayer winamp(fake, "Winamp v1.x");
  std::vector<std::string> titles = Titles(4);
  winamp.SetPlaylist(titles);
  Refresh(PlayerWord::kKindWinamp);
  titles[1] = "New 2";
  titles[3] = "New 4";
  winamp.SetPlaylist(titles);
  winamp.unreadableFrom = 2;
  Refresh(PlayerWord::kKindWinamp);
  EXPECT_EQ(controls.box, (std::vector<std::string>{"1. Title 1", "2. New 2", "3. Title 3", "4. Title 4"}));
}

TEST_F(PlayerToolBarState, AnOpenBoxKeepsTheUsersSelection) {
  PretendPlayer winamp(fake, "Winamp v1.x");
  winamp.SetPlaylist(Titles(5));
  winamp.current = 0;
  Refresh(PlayerWord::kKindWinamp);
  controls.selection = 4;  // the user moves through the open list
  winamp.current = 1;
  // With the list open the player's move to entry 1 is not shown. The first refresh after it
  // closes catches up.
  Refresh(PlayerWord::kKindWinamp, true);
  EXPECT_EQ(controls.selection, 4);
  Refresh(PlayerWord::kKindWinamp, false);
  EXPECT_EQ(controls.selection, 1);
}

}  // namespace
