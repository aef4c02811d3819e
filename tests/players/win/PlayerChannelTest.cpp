/*
 * Checks the two player controls message by message against doubles running as separate processes.
 * Each fixture starts its double, waits for the window and lets the control find it; a test then
 * calls the control and compares the double's log with the exact messages expected. Winamp gets a
 * path whole in one copydata message, SCMPX gets it one byte per message, and both must carry
 * Japanese names unchanged. The last test starts a program through the shell, without a control.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/results/PlayerResults.h"
#include "platform/WindowMessaging.h"
#include "player/ScmpxControl.h"
#include "player/WinampControl.h"
#include "support/TempFolder.h"
#include "win/PlayerDoubles.h"

namespace {

// 表 and ソ end in 0x5C, the backslash byte; ｱ is a half-width kana; 音楽.
const std::string kJapanesePath = "C:\\\x89\xb9\x8a\x79\\\x95\x5C\x83\x5C\xb1.mp3";

class WinampChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Find looks once for a window, so the double must have opened it first.
    ASSERT_TRUE(player.WaitForWindow(L"Winamp v1.x"));
    ASSERT_EQ(winamp.Find(), kResultOk);
  }
  // The order of the members matters: the log's path needs the folder and the player needs the
  // log's path. Destruction runs backwards, so the player ends before its folder goes.
  TempFolder temp;
  std::string log = temp.Join("winamp.log");
  PlayerDouble player{"winamp_double.exe", log};
  CWinampControl winamp;
};

class ScmpxChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(player.WaitForWindow(L"SCMPX"));
    ASSERT_EQ(scmpx.Find(), kResultOk);
  }
  TempFolder temp;
  std::string log = temp.Join("scmpx.log");
  PlayerDouble player{"scmpx_double.exe", log};
  CScmpxControl scmpx;
};

// Turns a failed read into a text that the tests can compare like a title.
std::string Title(CWinampControl& winamp, int index) {
  char buffer[260];
  return winamp.ReadEntryTitle(index, buffer) == kResultOk ? std::string(buffer) : "<failed>";
}

std::string File(CScmpxControl& scmpx, int index) {
  char buffer[260];
  return scmpx.ReadEntryFile(index, buffer) == kResultOk ? std::string(buffer) : "<failed>";
}

TEST_F(WinampChannel, ReplaceThenAdd) {
  ASSERT_EQ(winamp.AddFile("C:\\old\\x.mp3"), kResultOk);
  // Replace as play dispatch does it: stop, clear, add, play.
  EXPECT_EQ(winamp.Transport(kPlayerStop), kResultOk);
  EXPECT_EQ(winamp.ClearPlaylist(), kResultOk);
  EXPECT_EQ(winamp.AddFile("C:\\m\\a.mp3"), kResultOk);
  EXPECT_EQ(winamp.AddFile("C:\\m\\b.mp3"), kResultOk);
  EXPECT_EQ(winamp.Transport(kPlayerPlay), kResultOk);
  // Add: appended, nothing cleared.
  EXPECT_EQ(winamp.AddFile("D:\\c.mp3"), kResultOk);

  int count = 0;
  EXPECT_EQ(winamp.GetPlaylistLength(&count), kResultOk);
  // The old file is gone and the one added after play is counted: a, b, c.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Title(winamp, 0), "a.mp3");
  EXPECT_EQ(Title(winamp, 2), "c.mp3");
  int seconds = 0;
  EXPECT_EQ(winamp.GetTrackLength(&seconds), kResultOk);
  EXPECT_EQ(seconds, 180);

  // The log also holds the four queries made above, so a further query before the comparison would
  // need a line here. Sizes include the terminator: "C:\old\x.mp3" has 12 characters and gives 13.
  const std::vector<std::string> expected = {
      "copydata kind=100 size=13 data=" + Hex(std::string("C:\\old\\x.mp3") + '\0'),
      "msg 0111 w=9C6F l=0",  // 40047 stop
      "msg 0400 w=0 l=65",    // 101 clear
      "copydata kind=100 size=11 data=" + Hex(std::string("C:\\m\\a.mp3") + '\0'),
      "copydata kind=100 size=11 data=" + Hex(std::string("C:\\m\\b.mp3") + '\0'),
      "msg 0111 w=9C6D l=0",  // 40045 play
      "copydata kind=100 size=9 data=" + Hex(std::string("D:\\c.mp3") + '\0'),
      "msg 0400 w=0 l=7C",  // 124 length
      "msg 0400 w=0 l=D4",  // 212 title of 0
      "msg 0400 w=2 l=D4",  // 212 title of 2
      "msg 0400 w=1 l=69",  // 105 track length
  };
  EXPECT_EQ(ProtocolMessages(log), expected);
}

TEST_F(WinampChannel, AJapanesePathArrivesByteForByte) {
  ASSERT_EQ(winamp.AddFile(kJapanesePath.c_str()), kResultOk);
  // Read before the title is asked for, since that query would add a second message.
  const std::vector<std::string> messages = ProtocolMessages(log);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "copydata kind=100 size=" + std::to_string(kJapanesePath.size() + 1) +
                             " data=" + Hex(kJapanesePath + '\0'));
  // The title is the name after the last real backslash, not after 表's trail byte.
  EXPECT_EQ(Title(winamp, 0), "\x95\x5C\x83\x5C\xb1.mp3");
}

TEST_F(WinampChannel, PositionAndJumpToTime) {
  ASSERT_EQ(winamp.AddFile("C:\\a.mp3"), kResultOk);
  ASSERT_EQ(winamp.AddFile("C:\\b.mp3"), kResultOk);
  // Both files are in the list, but a jump is refused until something plays.
  EXPECT_EQ(winamp.JumpToTime(1000), kPlayerJumpNotPlaying);
  EXPECT_EQ(winamp.SetPlaylistPosition(1), kResultOk);
  EXPECT_EQ(winamp.Transport(kPlayerPlay), kResultOk);
  int index = -1;
  EXPECT_EQ(winamp.GetPlaylistPosition(&index), kResultOk);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(winamp.JumpToTime(61000), kResultOk);
  int milliseconds = 0;
  EXPECT_EQ(winamp.GetPosition(&milliseconds), kResultOk);
  EXPECT_EQ(milliseconds, 61000);
  // The double's track lasts 180 seconds, so 61000 ms lies within it and 181000 ms lies one second
  // past its end.
  EXPECT_EQ(winamp.JumpToTime(181000), kPlayerJumpPastEnd);
}

TEST_F(WinampChannel, EntriesBeyondThePlaylistAndUnreadableOnes) {
  ASSERT_EQ(winamp.AddFile("C:\\a.mp3"), kResultOk);
  char buffer[260];
  // The list has one entry, at index 0, so 1 is the first index past the end.
  EXPECT_EQ(winamp.ReadEntryTitle(1, buffer), kPlayerNullEntry);
  // The double answers entry 999 with an address that is not mapped.
  EXPECT_EQ(winamp.ReadEntryTitle(999, buffer), kPlayerCannotReadProcess);
  // A failed read leaves an empty text, not what the buffer held before.
  EXPECT_EQ(buffer[0], '\0');
}

// The control still holds the handle of a window that is gone. The first send notices this and
// resets the handle to 0; later calls give the same result, and a new Find does not bring the
// window back.
TEST_F(WinampChannel, APlayerClosedBetweenFindAndSend) {
  ASSERT_TRUE(player.Close());
  EXPECT_EQ(winamp.AddFile("C:\\a.mp3"), kPlayerNoWindow);
  EXPECT_EQ(winamp.window(), 0u);
  EXPECT_EQ(winamp.Transport(kPlayerPlay), kPlayerNoWindow);
  EXPECT_EQ(winamp.Find(), kPlayerNoWindow);
  EXPECT_FALSE(winamp.IsRunning());
}

TEST_F(ScmpxChannel, ReplaceThenAdd) {
  ASSERT_EQ(scmpx.AddFile("C:\\old.mp3"), kResultOk);
  EXPECT_EQ(scmpx.ClearPlaylist(), kResultOk);
  EXPECT_EQ(scmpx.AddFile("C:\\a.mp3"), kResultOk);
  EXPECT_EQ(scmpx.AddFile("C:\\b.mp3"), kResultOk);
  EXPECT_EQ(scmpx.StartPlaying(), kResultOk);
  EXPECT_EQ(scmpx.AddFile("C:\\c.mp3"), kResultOk);
  int count = 0;
  EXPECT_EQ(scmpx.GetPlaylistLength(&count), kResultOk);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(File(scmpx, 0), "C:\\a.mp3");
  EXPECT_EQ(File(scmpx, 2), "C:\\c.mp3");
  // Three entries end at index 2.
  EXPECT_EQ(File(scmpx, 3), "<failed>");

  // The log is a history, so the old file stays in it although the list was cleared.
  std::vector<std::string> added;
  for (const std::string& line : ReadLog(log))
    if (line.rfind("added ", 0) == 0) added.push_back(line.substr(6));
  const std::vector<std::string> expected = {Hex("C:\\old.mp3"), Hex("C:\\a.mp3"), Hex("C:\\b.mp3"), Hex("C:\\c.mp3")};
  EXPECT_EQ(added, expected);
  const std::vector<std::string> messages = ProtocolMessages(log);
  // 11 messages for the old name, then clear.
  ASSERT_GT(messages.size(), 12u);
  // "C:\old.mp3" is 10 bytes, so its terminator is at index 10 and the clear at 11. The next two
  // names take 9 messages each, 18 in all, which puts the start at 12 + 18 = 30.
  EXPECT_EQ(messages[10], "msg 0400 w=0 l=64");
  EXPECT_EQ(messages[11], "msg 0400 w=0 l=65");
  EXPECT_EQ(messages[12 + 18], "msg 0400 w=0 l=66") << "start playing after both names";
}

TEST_F(ScmpxChannel, AJapanesePathArrivesByteForByteSignExtended) {
  ASSERT_EQ(scmpx.AddFile(kJapanesePath.c_str()), kResultOk);
  EXPECT_EQ(File(scmpx, 0), kJapanesePath);
  std::vector<std::string> expected;
  // The terminator is part of the loop because the player is sent it as a message too. The cast to
  // signed char makes 0x89 come out as FFFFFF89 even where plain char is unsigned, while "C" stays
  // 43.
  for (char c : kJapanesePath + '\0') {
    char line[64];
    // Every byte above 0x7F arrives as 0xFFFFFF80 to 0xFFFFFFFF.
    std::snprintf(line, sizeof line, "msg 0400 w=%X l=64", static_cast<unsigned>(static_cast<signed char>(c)));
    expected.push_back(line);
  }
  std::vector<std::string> messages = ProtocolMessages(log);
  ASSERT_GE(messages.size(), expected.size());
  // Drops whatever was logged after the name, so that only the bytes of the path are compared.
  messages.resize(expected.size());
  EXPECT_EQ(messages, expected);
}

TEST_F(ScmpxChannel, A261BytePathIsRefusedAnd260Sent) {
  // 3 + 253 + 4 = 260 bytes. The extra "3" makes 261, and the refusal comes before the first byte
  // is sent, so the player is not left with half a name.
  const std::string exact = "C:\\" + std::string(253, 'x') + ".mp3";
  EXPECT_EQ(scmpx.AddFile((exact + "3").c_str()), kPlayerBadFileName);
  EXPECT_TRUE(ProtocolMessages(log).empty());
  EXPECT_EQ(scmpx.AddFile(exact.c_str()), kResultOk);
  // 260 bytes and the terminator.
  EXPECT_EQ(ProtocolMessages(log).size(), 261u);
  EXPECT_TRUE(WaitForLine(log, "added " + Hex(exact)));
}

// Posted messages return before the player has handled them, hence the wait after each. Pause
// comes first, so a message from it would stand ahead of stop in the final list.
TEST_F(ScmpxChannel, TransportIsPostedAndPauseSendsNothing) {
  EXPECT_EQ(scmpx.Transport(kPlayerPause), kResultOk);
  EXPECT_EQ(scmpx.Transport(kPlayerStop), kResultOk);
  EXPECT_TRUE(WaitForLine(log, "msg 0111 w=9C56 l=1"));  // 40022 stop
  EXPECT_EQ(scmpx.Transport(kPlayerNext), kResultOk);
  EXPECT_TRUE(WaitForLine(log, "msg 0111 w=9C57 l=1"));  // 40023 next
  const std::vector<std::string> expected = {"msg 0111 w=9C56 l=1", "msg 0111 w=9C57 l=1"};
  EXPECT_EQ(ProtocolMessages(log), expected);
}

TEST_F(ScmpxChannel, APlayerClosedBetweenFindAndSend) {
  ASSERT_TRUE(player.Close());
  EXPECT_EQ(scmpx.AddFile("C:\\a.mp3"), kPlayerNoWindow);
  EXPECT_EQ(scmpx.window(), 0u);
  EXPECT_EQ(scmpx.StartPlaying(), kPlayerNoWindow);
  EXPECT_EQ(scmpx.Find(), kPlayerNoWindow);
}

// Index 5 is answered with a null entry and 999 with an address that cannot be read; the control
// tells the two apart.
TEST_F(ScmpxChannel, AnEntryBeyondThePlaylist) {
  ASSERT_EQ(scmpx.AddFile("C:\\a.mp3"), kResultOk);
  char buffer[260];
  EXPECT_EQ(scmpx.ReadEntryFile(5, buffer), kPlayerNullEntry);
  EXPECT_EQ(scmpx.ReadEntryFile(999, buffer), kPlayerCannotReadProcess);
}

TEST(ShellOpen, StartsAProgramWithOneQuotedArgument) {
  TempFolder temp;
  const std::string log = temp.Join("other.log");
  SetDoubleEnvironment("VEL_PLAYER_LOG", log);
  // Spaces and shell characters stay inside the one argument.
  const std::string path = temp.Join("\x95\x5C a & b; c.m3u");
  const std::string argument = "\"" + path + "\"";
  // The shell reports success by a value above 32; smaller values are errors.
  EXPECT_GT(platform::ShellOpen(BesideTests("other_player_double.exe").c_str(), argument.c_str()), 32);
  ASSERT_TRUE(WaitForLine(log, "argc 2"));
  EXPECT_TRUE(WaitForLine(log, "arg " + Hex(path)));
  EXPECT_LE(platform::ShellOpen(temp.Join("missing.exe").c_str(), nullptr), 32);
}

}  // namespace
