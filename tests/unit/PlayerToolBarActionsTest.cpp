/*
 * Drives the toolbar's play, jump, transport and player choice functions against a fake window
 * layer that records each message a window receives, then compares the record with the exact
 * messages expected. The fixture opens one Winamp and one SCMPX window, so a test can also show
 * that the player not chosen hears nothing. Records pile up within a test, so a later expectation
 * includes the messages of the calls before it. The last two tests do without the fixture: one
 * works on a settings record alone, the other on the sender that gives up after a time-out.
 */
#include "player/PlayerToolBarActions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/PlayerChannel.h"
#include "player/PlayerMessages.h"
#include "player/TimedMessaging.h"
#include "support/FakeWindowMessaging.h"

namespace {

using Message = FakeWindowMessaging::Message;

// For this message the request number travels in lParam and its value in wParam, so the arguments
// follow the window call's order.
Message SentUser(std::uintptr_t wParam, std::intptr_t lParam) {
  return {Message::kSend, player::kWmUser, wParam, lParam, {}};
}
Message SentCommand(std::uintptr_t id) { return {Message::kSend, player::kWmCommand, id, 0, {}}; }

class PlayerToolBarActions : public ::testing::Test {
 protected:
  // Refers to the fake's live record, which no test here empties; sizes are running totals.
  std::vector<Message>& Received(platform::WindowHandle window) { return fake.window(window).received; }
  FakeWindowMessaging fake;
  platform::WindowHandle winamp = fake.AddWindow("Winamp v1.x");
  platform::WindowHandle scmpx = fake.AddWindow("SCMPX");
};

TEST_F(PlayerToolBarActions, ChoosingAnEntryPlaysItWithWinampAndDoesNothingWithScmpx) {
  player::PlayEntry(PlayerWord::kKindWinamp, 4, fake);
  // The position must arrive before the command, or the command would act on the entry that was
  // current before. The index goes out as given: entry 4 is sent as 4.
  EXPECT_EQ(Received(winamp),
            (std::vector<Message>{SentUser(4, player::kRequestSetPlaylistPosition), SentCommand(40045)}));
  player::PlayEntry(PlayerWord::kKindScmpx, 4, fake);
  EXPECT_TRUE(Received(scmpx).empty());
  player::PlayEntry(PlayerWord::kKindOtherM3u, 4, fake);
  // Still the two messages of the first call: a player of another kind must not fall back to the
  // open Winamp window.
  EXPECT_EQ(Received(winamp).size(), 2u);
}

TEST_F(PlayerToolBarActions, TheSliderJumpsOnlyAbovePositionZero) {
  player::JumpTo(PlayerWord::kKindWinamp, 0, fake);
  EXPECT_TRUE(Received(winamp).empty());
  player::JumpTo(PlayerWord::kKindWinamp, 75, fake);
  // The slider counts seconds and the request takes milliseconds, so 75 becomes 75000.
  EXPECT_EQ(Received(winamp), (std::vector<Message>{SentUser(75000, player::kRequestJumpToTime)}));
  player::JumpTo(PlayerWord::kKindScmpx, 75, fake);
  EXPECT_TRUE(Received(scmpx).empty());
}

TEST_F(PlayerToolBarActions, TransportGoesToTheChosenPlayer) {
  player::SendTransport(PlayerWord::kKindWinamp, kPlayerNext, fake);
  EXPECT_EQ(Received(winamp), (std::vector<Message>{SentCommand(40048)}));
  player::SendTransport(PlayerWord::kKindScmpx, kPlayerStop, fake);
  // SCMPX is posted its command with lParam 1, while Winamp is sent its own with lParam 0. The
  // kind is part of the comparison, so swapping send and post fails here.
  EXPECT_EQ(Received(scmpx), (std::vector<Message>{{Message::kPost, player::kWmCommand, 40022, 1, {}}}));
  player::SendTransport(PlayerWord::kKindScmpx, kPlayerPause, fake);
  // The one message is the stop from above; SCMPX has no pause command, so nothing is added.
  EXPECT_EQ(Received(scmpx).size(), 1u);
}

TEST_F(PlayerToolBarActions, TransportIsEnabledWhenTheChosenPlayerRunsAndHasTheCommand) {
  struct Case {
    std::uint32_t word;
    int command;
    bool enabled;
  };
  for (const Case c :
       {Case{PlayerWord::kKindWinamp, kPlayerPause, true}, Case{PlayerWord::kKindWinamp, kPlayerPlay, true},
        Case{PlayerWord::kKindScmpx, kPlayerPlay, true}, Case{PlayerWord::kKindScmpx, kPlayerPause, false},
        Case{PlayerWord::kKindOtherM3u, kPlayerPlay, false}, Case{PlayerWord::kKindOtherFile, kPlayerStop, false}}) {
    EXPECT_EQ(player::TransportEnabled(c.word, c.command, fake), c.enabled) << c.word << " " << c.command;
  }
  // The same word and command were enabled in the table above, so only the closed window can turn
  // the answer to false. The open SCMPX window does not count for Winamp.
  fake.Close(winamp);
  EXPECT_FALSE(player::TransportEnabled(PlayerWord::kKindWinamp, kPlayerPlay, fake));
  // Asking sends the players nothing.
  EXPECT_TRUE(Received(scmpx).empty());
}

TEST_F(PlayerToolBarActions, AHungPlayerIsWaitedForOnce) {
  fake.window(winamp).hung = true;
  player::PlayEntry(PlayerWord::kKindWinamp, 1, fake);
  // Playing an entry takes two messages. One time-out means that the second was not tried after
  // the first hung, so the user waits for a single time limit.
  EXPECT_EQ(fake.timeouts, 1u);
  EXPECT_EQ(fake.window(winamp).lastTimeoutMs, player::kPlayerAnswerTimeoutMs);
}

TEST(PlayerChoice, NeedsThePathAndRewritesOnlyTheKind) {
  CSystemData settings;
  SystemDataRecord& record = settings.record;
  // The two option bits share the word with the kind. They are set here so that a choice which
  // overwrote the whole word would be noticed.
  record.playerWord = PlayerWord::kUseM3uAssociation | PlayerWord::kBringWinampForward | PlayerWord::kKindWinamp;
  std::memset(record.winampPath, 0, sizeof record.winampPath);
  std::memset(record.scmpxPath, 0, sizeof record.scmpxPath);
  std::memset(record.otherPlayerM3uPath, 0, sizeof record.otherPlayerM3uPath);
  // The only path filled in, which makes this the only kind that can be chosen below.
  std::strcpy(record.otherPlayerFilePath, "C:\\player.exe");

  for (int kind = 0; kind < 3; ++kind) EXPECT_FALSE(player::PlayerChoiceEnabled(record, kind)) << kind;
  EXPECT_TRUE(player::PlayerChoiceEnabled(record, PlayerWord::kKindOtherFile));
  EXPECT_FALSE(player::PlayerChoiceEnabled(record, 4));
  // Pressed follows the stored kind alone: Winamp shows as pressed although its empty path keeps
  // it from being chosen.
  EXPECT_TRUE(player::PlayerChoicePressed(record, PlayerWord::kKindWinamp));

  player::ChoosePlayer(&record, PlayerWord::kKindScmpx);  // no path: nothing
  EXPECT_TRUE(player::PlayerChoicePressed(record, PlayerWord::kKindWinamp));
  player::ChoosePlayer(&record, PlayerWord::kKindOtherFile);
  EXPECT_EQ(record.playerWord,
            PlayerWord::kUseM3uAssociation | PlayerWord::kBringWinampForward | PlayerWord::kKindOtherFile);
  EXPECT_TRUE(player::PlayerChoicePressed(record, PlayerWord::kKindOtherFile));
  EXPECT_FALSE(player::PlayerChoicePressed(record, PlayerWord::kKindWinamp));
}

TEST(TimedMessaging, StopsSendingAfterTheFirstTimeOutButNotForAClosedWindow) {
  FakeWindowMessaging fake;
  // The window answers 7, so that a 0 from Send can only mean that no answer came.
  const platform::WindowHandle window = fake.AddWindow("X", 1, [](const Message&) { return 7; });
  player::CTimedMessaging closed(fake, 50);
  fake.Close(window);
  EXPECT_EQ(closed.Send(window, 0x400, 0, 1), 0);
  EXPECT_FALSE(closed.TimedOut());

  FakeWindowMessaging other;
  const platform::WindowHandle live = other.AddWindow("X", 1, [](const Message&) { return 7; });
  player::CTimedMessaging timed(other, 50);
  EXPECT_EQ(timed.Send(live, 0x400, 0, 1), 7);
  other.window(live).hung = true;
  EXPECT_EQ(timed.Send(live, 0x400, 0, 2), 0);
  EXPECT_TRUE(timed.TimedOut());
  other.window(live).hung = false;
  // The window would answer again, but the sender remembers its time-out and returns 0 without
  // trying. Hence one message received, the first, and one time-out. A new attempt needs a new
  // sender object.
  EXPECT_EQ(timed.Send(live, 0x400, 0, 3), 0);
  EXPECT_EQ(other.window(live).received.size(), 1u);
  EXPECT_EQ(other.timeouts, 1u);
}

}  // namespace
