/*
 * Drives CWinampControl against a fake of the window messaging, so that each request can be
 * checked as the exact message that reached the player's window. A test adds the fake window,
 * calls Find to store its handle, then makes requests and reads the window's list of received
 * messages. What the window answers is set by a function given with it, and the tests follow that
 * answer back into a result code, a number or a title. Titles take a second path: the answer is an
 * address, and the text is read from memory mapped for the window's process.
 */
#include "player/WinampControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/results/PlayerResults.h"
#include "support/FakeWindowMessaging.h"

namespace {

using Message = FakeWindowMessaging::Message;

// Serves both as the window's answer and as the place where the text is mapped; the two must agree
// for a read to succeed.
constexpr std::uintptr_t kTextAddress = 0x7f001000;

class WinampControlTest : public ::testing::Test {
 protected:
  // The title must be the one Find asks for, and 77 is the process number under which the title
  // tests map their memory.
  platform::WindowHandle AddWinamp(FakeWindowMessaging::Answer answer = nullptr) {
    return fake.AddWindow("Winamp v1.x", 77, std::move(answer));
  }
  // Must stay declared before the control, which is constructed from it: members are initialised
  // in the order of declaration.
  FakeWindowMessaging fake;
  CWinampControl winamp{fake};
};

TEST_F(WinampControlTest, FindStoresTheWindowOrNone) {
  EXPECT_EQ(winamp.Find(), kPlayerNoWindow);
  EXPECT_EQ(winamp.window(), 0u);
  EXPECT_FALSE(winamp.IsRunning());
  fake.AddWindow("SCMPX");
  EXPECT_EQ(winamp.Find(), kPlayerNoWindow);

  const platform::WindowHandle window = AddWinamp();
  EXPECT_TRUE(winamp.IsRunning());
  EXPECT_EQ(winamp.window(), 0u) << "is running stores nothing";
  EXPECT_EQ(winamp.Find(), kResultOk);
  EXPECT_EQ(winamp.window(), window);
  EXPECT_EQ(fake.calls.back(), "find Winamp v1.x");
}

TEST_F(WinampControlTest, EachRequestIsOneSentMessage) {
  struct Case {
    const char* name;
    std::function<Result(CWinampControl&, int*)> call;
    Message expected;
  };
  // Here the last number picks the request and the one before it carries the argument. Position
  // and track length share 105 and differ only in that argument, 0 or 1.
  const Case cases[] = {
      {"clear", [](CWinampControl& c, int*) { return c.ClearPlaylist(); }, {Message::kSend, 0x400, 0, 101, {}}},
      {"set position",
       [](CWinampControl& c, int*) { return c.SetPlaylistPosition(7); },
       {Message::kSend, 0x400, 7, 121, {}}},
      {"list position",
       [](CWinampControl& c, int* v) { return c.GetPlaylistPosition(v); },
       {Message::kSend, 0x400, 0, 125, {}}},
      {"list length",
       [](CWinampControl& c, int* v) { return c.GetPlaylistLength(v); },
       {Message::kSend, 0x400, 0, 124, {}}},
      {"position", [](CWinampControl& c, int* v) { return c.GetPosition(v); }, {Message::kSend, 0x400, 0, 105, {}}},
      {"track length",
       [](CWinampControl& c, int* v) { return c.GetTrackLength(v); },
       {Message::kSend, 0x400, 1, 105, {}}},
  };
  // The answer depends on the request, so a value passed on wrongly shows: list position, 125,
  // must give 375.
  const platform::WindowHandle window = AddWinamp([](const Message& m) { return m.lParam * 3; });
  ASSERT_EQ(winamp.Find(), kResultOk);
  for (const Case& c : cases) {
    fake.window(window).received.clear();
    // Stays -99 for the calls that ignore the pointer, which skips the check of the answer for
    // them.
    int answer = -99;
    EXPECT_EQ(c.call(winamp, &answer), kResultOk) << c.name;
    ASSERT_EQ(fake.window(window).received.size(), 1u) << c.name;
    EXPECT_EQ(fake.window(window).received[0], c.expected) << c.name;
    if (answer != -99) {
      EXPECT_EQ(answer, c.expected.lParam * 3) << c.name;
    }
  }
  EXPECT_EQ(winamp.GetPosition(nullptr), kPlayerNullArgument);
}

TEST_F(WinampControlTest, TransportSendsTheButtonsCommand) {
  // Indexed by the command number: command 5 must send 40144.
  const std::uintptr_t ids[] = {40044, 40045, 40046, 40047, 40048, 40144, 40145, 40146,
                                40147, 40148, 40154, 40155, 40156, 40157, 40158};
  const platform::WindowHandle window = AddWinamp();
  ASSERT_EQ(winamp.Find(), kResultOk);
  for (int command = 0; command <= 14; ++command) {
    EXPECT_EQ(winamp.Transport(command), kResultOk);
    EXPECT_EQ(fake.window(window).received.back(), (Message{Message::kSend, 0x111, ids[command], 0, {}}));
  }
  const std::size_t sent = fake.window(window).received.size();
  EXPECT_EQ(winamp.Transport(15), kPlayerNoSuchCommand);
  EXPECT_EQ(winamp.Transport(-1), kPlayerNoSuchCommand);
  EXPECT_EQ(fake.window(window).received.size(), sent);
}

TEST_F(WinampControlTest, AddFileIsOneCopyDataRecordWithTheZero) {
  const platform::WindowHandle window = AddWinamp();
  ASSERT_EQ(winamp.Find(), kResultOk);
  const std::string path = "C:\\\x95\x5C\\\x83\x5C.mp3";  // 表 and ソ end in 0x5C
  EXPECT_EQ(winamp.AddFile(path.c_str()), kResultOk);
  ASSERT_EQ(fake.window(window).received.size(), 1u);
  // The path must arrive byte for byte, second bytes equal to a backslash included: 12 bytes and
  // the closing zero make 13.
  EXPECT_EQ(fake.window(window).received[0], (Message{Message::kCopyData, 0x4A, 0, 100, path + '\0'}));
  EXPECT_EQ(winamp.AddFile(nullptr), kPlayerNullArgument);
  EXPECT_EQ(fake.window(window).received.size(), 1u);
}

TEST_F(WinampControlTest, JumpToTimeTurnsTheAnswerIntoAResult) {
  const std::pair<std::intptr_t, Result> cases[] = {{-1, kPlayerJumpNotPlaying},
                                                    {0, kResultOk},
                                                    {1, kPlayerJumpPastEnd},
                                                    {2, kPlayerJumpOther},
                                                    {-2, kPlayerJumpOther}};
  // Captured by reference, so the loop changes what the same window answers. Any answer but -1, 0
  // and 1 falls under the one remaining result.
  std::intptr_t answer = 0;
  const platform::WindowHandle window = AddWinamp([&](const Message&) { return answer; });
  ASSERT_EQ(winamp.Find(), kResultOk);
  for (const auto& c : cases) {
    answer = c.first;
    EXPECT_EQ(winamp.JumpToTime(65000), c.second) << c.first;
    EXPECT_EQ(fake.window(window).received.back(), (Message{Message::kSend, 0x400, 65000, 106, {}}));
  }
}

TEST_F(WinampControlTest, ReadsTheTitleOutOfThePlayersMemory) {
  std::intptr_t address = kTextAddress;
  const platform::WindowHandle window = AddWinamp([&](const Message&) { return address; });
  std::string text = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語
  // Padded to 260 bytes because the read takes that many at once, however short the text is.
  fake.MapMemory(77, kTextAddress, text + std::string(260 - text.size(), '\0'));
  ASSERT_EQ(winamp.Find(), kResultOk);

  char buffer[260];
  // Filled with a letter so that a missing end of the text would show in the comparison.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(winamp.ReadEntryTitle(3, buffer), kResultOk);
  EXPECT_EQ(std::string(buffer), text);
  EXPECT_EQ(fake.window(window).received.back(), (Message{Message::kSend, 0x400, 3, 212, {}}));

  address = 0;
  EXPECT_EQ(winamp.ReadEntryTitle(40, buffer), kPlayerNullEntry);
  EXPECT_EQ(fake.reads, 1u) << "no address, no read";
  EXPECT_EQ(winamp.ReadEntryTitle(0, nullptr), kPlayerNullArgument);
  EXPECT_EQ(fake.window(window).received.size(), 2u) << "a null buffer sends nothing";
}

TEST_F(WinampControlTest, ReadFailuresAndUnendedTexts) {
  const platform::WindowHandle window = AddWinamp([](const Message&) { return kTextAddress; });
  (void)window;
  ASSERT_EQ(winamp.Find(), kResultOk);
  char buffer[260];

  // No zero within the 260 bytes: the buffer still ends with one.
  fake.MapMemory(77, kTextAddress, std::string(300, 'A'));
  EXPECT_EQ(winamp.ReadEntryTitle(0, buffer), kResultOk);
  // Of the 300 mapped bytes 259 are kept, and the last place of the buffer goes to the zero.
  EXPECT_EQ(std::string(buffer), std::string(259, 'A'));

  // The text ends fewer than 260 bytes before the end of readable memory.
  fake.MapMemory(77, kTextAddress, std::string("short") + '\0');
  // Only 6 bytes are mapped, so the read fails as a whole. The buffer must come back empty,
  // without the letters of the call before.
  EXPECT_EQ(winamp.ReadEntryTitle(0, buffer), kPlayerCannotReadProcess);
  EXPECT_EQ(buffer[0], '\0');

  // Failing to open the process has a result of its own, apart from that of a failed read.
  fake.openFails = true;
  EXPECT_EQ(winamp.ReadEntryTitle(0, buffer), kPlayerCannotOpenProcess);
  EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
