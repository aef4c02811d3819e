/*
 * Drives the Winamp and SCMPX channels through their common interface against fake windows and
 * compares result codes, texts and the exact messages. MakePlayerChannel() picks the channel from
 * the kind, Find() ties it to a window, and the operations in kGuarded return kPlayerNoWindow
 * until that has happened. Found() in the fixture does these steps and opens the window. The
 * window passes each message to the fixture's answer function, so a test can replace the answers
 * at any time. Entry texts come from memory mapped for process 77, the one the window belongs to.
 */
#include "player/PlayerChannel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/results/PlayerResults.h"
#include "player/ScmpxControl.h"
#include "player/WinampControl.h"
#include "support/FakeWindowMessaging.h"

namespace {

using Message = FakeWindowMessaging::Message;

// The two players behind the one interface, as the settings' kind names them.
struct Player {
  std::uint32_t kind;
  const char* windowClass;
};
const Player kWinamp{PlayerWord::kKindWinamp, "Winamp v1.x"};
const Player kScmpx{PlayerWord::kKindScmpx, "SCMPX"};

class PlayerChannelTest : public ::testing::Test {
 protected:
  // The channel of the kind, found in a window of that player's class.
  std::unique_ptr<IPlayerChannel> Found(const Player& player) {
    // Tests that loop over cases call this repeatedly. With the old window closed, Find() cannot
    // meet it again, and received() shows the messages of the current case alone.
    if (window != 0) fake.Close(window);
    window = fake.AddWindow(player.windowClass, 77, [this](const Message& m) { return answer(m); });
    std::unique_ptr<IPlayerChannel> channel = MakePlayerChannel(player.kind, fake);
    // An ASSERT returns without a value and so cannot stand in a function that returns the
    // channel. This one is an EXPECT, with a test for null before the pointer is used.
    EXPECT_NE(channel, nullptr);
    if (channel) {
      EXPECT_EQ(channel->Find(), kResultOk);
    }
    return channel;
  }
  // The log of the window opened by the last Found(), which therefore has to come first.
  std::vector<Message>& received() { return fake.window(window).received; }

  FakeWindowMessaging fake;
  platform::WindowHandle window = 0;
  // Until a test replaces it, 0 is the answer to every message, the version request included.
  std::function<std::intptr_t(const Message&)> answer = [](const Message&) { return 0; };
};

TEST_F(PlayerChannelTest, TheKindChoosesTheChannelAndTheOtherKindsHaveNone) {
  // Both windows are open, so the class name in the last recorded call shows which player the
  // channel looked for.
  fake.AddWindow("Winamp v1.x");
  fake.AddWindow("SCMPX");
  for (const Player& player : {kWinamp, kScmpx}) {
    // Bits above the kind (the association, bring forward) do not matter.
    std::unique_ptr<IPlayerChannel> channel = MakePlayerChannel(player.kind | 0x00010100, fake);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Find(), kResultOk);
    EXPECT_EQ(fake.calls.back(), std::string("find ") + player.windowClass);
  }
  // Players started by command line have no channel, and neither does the unknown kind 7. Callers
  // must expect null here.
  EXPECT_EQ(MakePlayerChannel(PlayerWord::kKindOtherM3u, fake), nullptr);
  EXPECT_EQ(MakePlayerChannel(PlayerWord::kKindOtherFile, fake), nullptr);
  EXPECT_EQ(MakePlayerChannel(7, fake), nullptr);
}

// Every operation that needs the player's window, with the arguments a
// caller gives: of one player, or of both (player null).
struct GuardedOperation {
  // Compared by address, so an entry must point to kWinamp or kScmpx themselves; a copy with equal
  // values would be left out of the loop.
  const Player* player;
  const char* name;
  std::function<Result(IPlayerChannel&)> call;
};
// Pausing SCMPX is listed although its CanTransport() refuses it: without a window the answer must
// still be kPlayerNoWindow. Its list position and jump are tested on their own further down.
const GuardedOperation kGuarded[] = {
    {nullptr, "clear", [](IPlayerChannel& c) { return c.ClearPlaylist(); }},
    {nullptr, "add", [](IPlayerChannel& c) { return c.AddFile("C:\\a.mp3"); }},
    {nullptr, "list position",
     [](IPlayerChannel& c) {
       // Stays without a value, since the result code alone is compared.
       int v;
       return c.GetPlaylistPosition(&v);
     }},
    {nullptr, "list length",
     [](IPlayerChannel& c) {
       int v;
       return c.GetPlaylistLength(&v);
     }},
    {nullptr, "position",
     [](IPlayerChannel& c) {
       int v;
       return c.GetPosition(&v);
     }},
    {nullptr, "track length",
     [](IPlayerChannel& c) {
       int v;
       return c.GetTrackLength(&v);
     }},
    {&kWinamp, "set position", [](IPlayerChannel& c) { return c.SetPlaylistPosition(1); }},
    {&kWinamp, "transport", [](IPlayerChannel& c) { return c.Transport(kPlayerPlay); }},
    {&kWinamp, "jump", [](IPlayerChannel& c) { return c.JumpToTime(1000); }},
    {&kWinamp, "read title",
     [](IPlayerChannel& c) {
       char b[260];
       // The cast throws if the channel is of the other class, so an entry with such a cast has to
       // name its player.
       return dynamic_cast<CWinampControl&>(c).ReadEntryTitle(0, b);
     }},
    {&kScmpx, "start", [](IPlayerChannel& c) { return dynamic_cast<CScmpxControl&>(c).StartPlaying(); }},
    {&kScmpx, "pause", [](IPlayerChannel& c) { return c.Transport(kPlayerPause); }},
    {&kScmpx, "stop", [](IPlayerChannel& c) { return c.Transport(kPlayerStop); }},
    {&kScmpx, "read file",
     [](IPlayerChannel& c) {
       char b[260];
       return dynamic_cast<CScmpxControl&>(c).ReadEntryFile(0, b);
     }},
};

TEST_F(PlayerChannelTest, EveryOperationNeedsAFoundWindowThatIsStillThere) {
  for (const Player* player : {&kWinamp, &kScmpx}) {
    std::vector<const GuardedOperation*> operations;
    for (const GuardedOperation& operation : kGuarded)
      if (operation.player == nullptr || operation.player == player) operations.push_back(&operation);

    const platform::WindowHandle shown = fake.AddWindow(player->windowClass);
    // The window is there, but the channel never looked for it.
    std::unique_ptr<IPlayerChannel> unfound = MakePlayerChannel(player->kind, fake);
    for (const GuardedOperation* operation : operations)
      EXPECT_EQ(operation->call(*unfound), kPlayerNoWindow) << player->windowClass << " " << operation->name;
    // Found, then closed: the next operation drops the window.
    std::unique_ptr<IPlayerChannel> found = MakePlayerChannel(player->kind, fake);
    ASSERT_EQ(found->Find(), kResultOk);
    fake.Close(shown);
    // The first operation meets the closed window and drops it. Those after it start from a handle
    // that is 0 already and must give the same result.
    for (const GuardedOperation* operation : operations) {
      EXPECT_EQ(operation->call(*found), kPlayerNoWindow) << player->windowClass << " " << operation->name;
      EXPECT_EQ(found->window(), 0u) << player->windowClass << " " << operation->name;
    }
    // The fake keeps the log of a closed window, which shows that neither channel sent anything to
    // it.
    EXPECT_TRUE(fake.window(shown).received.empty()) << player->windowClass;
    EXPECT_EQ(found->Find(), kPlayerNoWindow) << player->windowClass;
  }
}

TEST_F(PlayerChannelTest, EachChannelReadsItsOwnProgramPath) {
  SystemDataRecord settings{};
  std::snprintf(settings.winampPath, sizeof settings.winampPath, "C:\\w\\winamp.exe");
  std::snprintf(settings.scmpxPath, sizeof settings.scmpxPath, "C:\\s\\scmpx.exe");
  // The path comes from the settings alone; no window is open and Find() is not called.
  EXPECT_EQ(MakePlayerChannel(PlayerWord::kKindWinamp, fake)->ProgramPath(settings), "C:\\w\\winamp.exe");
  EXPECT_EQ(MakePlayerChannel(PlayerWord::kKindScmpx, fake)->ProgramPath(settings), "C:\\s\\scmpx.exe");
}

TEST_F(PlayerChannelTest, TransportCommandsEachPlayerHas) {
  std::unique_ptr<IPlayerChannel> winamp = MakePlayerChannel(PlayerWord::kKindWinamp, fake);
  std::unique_ptr<IPlayerChannel> scmpx = MakePlayerChannel(PlayerWord::kKindScmpx, fake);
  // -1 and 15 lie just outside Winamp's range of 0 to 14. Pause is the named command that SCMPX
  // lacks. No window is needed to ask.
  const struct {
    int command;
    bool winamp;
    bool scmpx;
  } cases[] = {
      {-1, false, false},        {kPlayerPrevious, true, true}, {kPlayerPlay, true, true}, {kPlayerPause, true, false},
      {kPlayerStop, true, true}, {kPlayerNext, true, true},     {5, true, false},          {14, true, false},
      {15, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(winamp->CanTransport(c.command), c.winamp) << c.command;
    EXPECT_EQ(scmpx->CanTransport(c.command), c.scmpx) << c.command;
  }
}

TEST_F(PlayerChannelTest, ScmpxOffersNoPlaylistPositionAndNoJumpAndSendsNothingForThem) {
  std::unique_ptr<IPlayerChannel> scmpx = Found(kScmpx);
  EXPECT_EQ(scmpx->SetPlaylistPosition(3), kPlayerNoSuchCommand);
  EXPECT_EQ(scmpx->JumpToTime(5000), kPlayerNoSuchCommand);
  EXPECT_TRUE(received().empty());
  // The guard still comes first.
  fake.Close(window);
  // The same call gave kPlayerNoSuchCommand while the window was open, so the window is checked
  // before the command.
  EXPECT_EQ(scmpx->SetPlaylistPosition(3), kPlayerNoWindow);
  EXPECT_EQ(scmpx->JumpToTime(5000), kPlayerNoWindow);
}

TEST_F(PlayerChannelTest, ReplacingThePlaylistFollowsEachPlayersProtocol) {
  const Message stop{Message::kSend, 0x111, 40047, 0, {}};
  const Message clear{Message::kSend, 0x400, 0, 101, {}};
  const Message play{Message::kSend, 0x111, 40045, 0, {}};
  const Message startPlaying{Message::kSend, 0x400, 0, 102, {}};
  // For Winamp, added decides whether play is sent; for SCMPX it makes no difference. Winamp is
  // also stopped before its list is cleared.
  const struct {
    const Player* player;
    bool added;
    std::vector<Message> expected;
  } cases[] = {
      {&kWinamp, true, {stop, clear, play}},
      {&kWinamp, false, {stop, clear}},  // nothing to play
      {&kScmpx, true, {clear, startPlaying}},
      {&kScmpx, false, {clear, startPlaying}},  // SCMPX is told to start all the same
  };
  for (const auto& c : cases) {
    std::unique_ptr<IPlayerChannel> channel = Found(*c.player);
    EXPECT_EQ(channel->BeginReplace(), kResultOk);
    EXPECT_EQ(channel->StartReplaced(c.added), kResultOk);
    // The log is compared once after both calls, so the order of the messages across the two
    // counts as well.
    EXPECT_EQ(received(), c.expected) << c.player->windowClass << " added " << c.added;
  }
}

TEST_F(PlayerChannelTest, OnlyWinampIsBroughtForward) {
  std::unique_ptr<IPlayerChannel> winamp = Found(kWinamp);
  fake.window(window).minimised = true;
  winamp->BringForward();
  // Posted and not sent: the caller does not wait for Winamp to handle it.
  EXPECT_EQ(received(), (std::vector<Message>{{Message::kPost, 0x112, 0xF120, 0, {}}}));
  // Checks the start of the entry alone; what follows the word is not compared.
  EXPECT_EQ(fake.calls.back().rfind("foreground", 0), 0u) << fake.calls.back();

  std::unique_ptr<IPlayerChannel> scmpx = Found(kScmpx);
  // Taken after Found(), whose own calls are thus left out, so that anything BringForward() does
  // for SCMPX would show.
  const std::size_t calls = fake.calls.size();
  fake.window(window).minimised = true;
  scmpx->BringForward();
  EXPECT_TRUE(received().empty());
  EXPECT_EQ(fake.calls.size(), calls);
}

// UTF-16LE bytes of a text, as a player's memory holds it.
std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    // Low byte first: U+8868 becomes 0x68 0x88. A character beyond U+FFFF comes as two units and
    // so gives four bytes.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST_F(PlayerChannelTest, EntryNamesAreWinampsTitlesAndScmpxsFileNamesInUtf8) {
  const std::uintptr_t address = 0x00402000;
  std::intptr_t version = 0;
  // Entry 0 has a text at address, and any other entry gets a null address. version is captured by
  // reference, so the value set for each case takes effect.
  answer = [&](const Message& m) -> std::intptr_t {
    if (m.lParam == player::kRequestVersion) return version;
    return m.wParam == 0 ? static_cast<std::intptr_t>(address) : 0;
  };
  // Below 0x5030 Winamp titles are asked for with 212 and read in code page 932, from there on
  // with 213 in UTF-16. SCMPX is asked with 211 whatever the version answer. Its folder and last
  // extension are cut, so track.01.mp3 gives track.01, while a Winamp title keeps its dot.
  const struct {
    const Player* player;
    std::intptr_t version;  // Winamp's answer
    std::string text;       // what the player holds for entry 0
    std::string name;
    std::intptr_t request;
  } cases[] = {
      {&kWinamp, 0, "Artist - Title.x", "Artist - Title.x", 212},
      {&kWinamp, 0x5029, "\x95\x5C \xB1", u8"\u8868 \uff71", 212},
      // From 5.3 the title is read in UTF-16, whole.
      {&kWinamp, 0x5030, Utf16Bytes(u"Bj\u00f6rk \ud55c\uad6d \U0001F3B5"), u8"Bj\u00f6rk \ud55c\uad6d \U0001F3B5",
       213},
      {&kWinamp, 0x5066, Utf16Bytes(u"\u8868"), u8"\u8868", 213},
      // 表 ends in the backslash byte: it is no folder separator.
      {&kScmpx, 0, "D:\\\x89\xb9\x8a\x79\\\x95\x5C.mp3", u8"\u8868", 211},
      {&kScmpx, 0x5066, "C:\\music\\track.01.mp3", "track.01", 211},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    version = c.version;
    std::unique_ptr<IPlayerChannel> channel = Found(*c.player);
    // The copy has a fixed size and needs mapped memory past the end of the text: 260 wide units
    // take 520 bytes, which the 600 zeros cover.
    fake.MapMemory(77, address, c.text + std::string(600, '\0'));
    std::string name = "unchanged";
    EXPECT_EQ(channel->ReadEntryName(0, &name), kResultOk);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(received().back(), (Message{Message::kSend, 0x400, 0, c.request, {}}));
    name = "unchanged";
    // Entry 1 answers a null address. The name must keep its old value and not be emptied.
    EXPECT_EQ(channel->ReadEntryName(1, &name), kPlayerNullEntry);
    EXPECT_EQ(name, "unchanged");
  }
}

// A wide title without its zero in the 260 units copied ends there.
TEST_F(PlayerChannelTest, AWideTitleEndsWithinTheCopy) {
  const std::uintptr_t address = 0x00402000;
  answer = [&](const Message& m) -> std::intptr_t {
    if (m.lParam == player::kRequestVersion) return 0x5066;
    return static_cast<std::intptr_t>(address);
  };
  std::unique_ptr<IPlayerChannel> channel = Found(kWinamp);
  // 400 units without a zero, more than one copy holds, so the end cannot come from the text.
  fake.MapMemory(77, address, Utf16Bytes(std::u16string(400, u'\u00e9')));
  std::string name;
  ASSERT_EQ(channel->ReadEntryName(0, &name), kResultOk);
  std::string expected;
  // One character fewer than the copy has units, 259 for 260, as the last place goes to the
  // closing zero.
  for (std::size_t i = 0; i + 1 < player::kEntryTextSize; ++i) expected += u8"\u00e9";
  EXPECT_EQ(name, expected);
  // A copy that fails leaves the name alone.
  fake.MapMemory(77, address, Utf16Bytes(u"short"));
  name = "unchanged";
  // Just the 10 bytes of the short text are mapped now, fewer than the copy asks for, so the read
  // fails as a whole and no partial title comes back.
  EXPECT_EQ(channel->ReadEntryName(0, &name), kPlayerCannotReadProcess);
  EXPECT_EQ(name, "unchanged");
}

}  // namespace
