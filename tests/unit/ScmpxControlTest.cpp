/*
 * Checks the exact window messages CScmpxControl sends, with FakeWindowMessaging in the place of
 * the system's windows. The fixture adds a window of class SCMPX and lets the control find it
 * before each test. What the window gets is kept in received(), which the tests compare in content
 * and order, and what it replies comes from the function in answer, which a test may replace.
 */
#include "player/ScmpxControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/results/PlayerResults.h"
#include "support/FakeWindowMessaging.h"

namespace {

using Message = FakeWindowMessaging::Message;

class ScmpxControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda looks up answer when a message arrives, so a test can assign another function
    // after SetUp. The number 88 is the one MapMemory takes below to place memory behind this
    // window.
    window = fake.AddWindow("SCMPX", 88, [this](const Message& m) { return answer(m); });
    ASSERT_EQ(scmpx.Find(), kResultOk);
  }
  std::vector<Message>& received() { return fake.window(window).received; }

  // Must stand before scmpx, which is built from it: members are initialised in the order of their
  // declaration.
  FakeWindowMessaging fake;
  CScmpxControl scmpx{fake};
  platform::WindowHandle window = 0;
  std::function<std::intptr_t(const Message&)> answer = [](const Message&) { return 0; };
};

// The message for one byte of a file name: the byte travels in wParam, and lParam 100 marks the
// request.
Message Byte(std::uintptr_t wParam) { return {Message::kSend, 0x400, wParam, 100, {}}; }

TEST_F(ScmpxControlTest, FindLooksForTheScmpxClassOnly) {
  CScmpxControl other(fake);
  EXPECT_TRUE(other.IsRunning());
  // Find was not called on this control, so IsRunning has looked for the window without keeping
  // its handle.
  EXPECT_EQ(other.window(), 0u);
  EXPECT_EQ(fake.calls.back(), "find SCMPX");
  fake.Close(window);
  fake.AddWindow("Winamp v1.x");
  EXPECT_EQ(other.Find(), kPlayerNoWindow);
  EXPECT_FALSE(other.IsRunning());
}

TEST_F(ScmpxControlTest, AddFileSendsEachByteSignExtendedThenAZero) {
  // The byte 0x95 is negative as a signed char and arrives as 0xFFFFFF95, widened to 32 bits and
  // no further even where wParam has 64. The byte 0x5C is below 0x80 and arrives as it is.
  const std::string path = "C:\\\x95\x5C.mp3";  // 表: lead 0x95, trail 0x5C
  EXPECT_EQ(scmpx.AddFile(path.c_str()), kResultOk);
  const std::vector<Message> expected = {Byte('C'), Byte(':'), Byte('\\'), Byte(0xFFFFFF95u), Byte(0x5C),
                                         Byte('.'), Byte('m'), Byte('p'),  Byte('3'),         Byte(0)};
  EXPECT_EQ(received(), expected);
}

TEST_F(ScmpxControlTest, NamesLongerThan260BytesAreRefusedBeforeSending) {
  // 3 + 253 + 4 = 260 bytes, the longest name accepted. It takes 261 messages, the last one being
  // the zero that ends it.
  const std::string exact = "C:\\" + std::string(253, 'a') + ".mp3";
  ASSERT_EQ(exact.size(), 260u);
  EXPECT_EQ(scmpx.AddFile(exact.c_str()), kResultOk);
  EXPECT_EQ(received().size(), 261u);
  EXPECT_EQ(received().back(), Byte(0));

  received().clear();
  EXPECT_EQ(scmpx.AddFile((exact + "a").c_str()), kPlayerBadFileName);
  EXPECT_EQ(scmpx.AddFile(""), kPlayerBadFileName);
  EXPECT_EQ(scmpx.AddFile(nullptr), kPlayerNullArgument);
  // The checks come before the first byte is sent; a refusal halfway would leave the player with
  // the beginning of a name.
  EXPECT_TRUE(received().empty());
}

TEST_F(ScmpxControlTest, TransportIsPostedWithLParamOneAndPauseSendsNothing) {
  const std::pair<int, std::uintptr_t> cases[] = {
      {kPlayerPrevious, 40024}, {kPlayerPlay, 40021}, {kPlayerStop, 40022}, {kPlayerNext, 40023}};
  for (const auto& c : cases) {
    EXPECT_EQ(scmpx.Transport(c.first), kResultOk);
    EXPECT_EQ(received().back(), (Message{Message::kPost, 0x111, c.second, 1, {}}));
  }
  received().clear();
  // Pause is a known command that succeeds without a message, while 5 and -1 are refused as no
  // commands.
  EXPECT_EQ(scmpx.Transport(kPlayerPause), kResultOk);
  EXPECT_EQ(scmpx.Transport(5), kPlayerNoSuchCommand);
  EXPECT_EQ(scmpx.Transport(-1), kPlayerNoSuchCommand);
  EXPECT_TRUE(received().empty());
}

TEST_F(ScmpxControlTest, RequestsAndTheirAnswers) {
  // The reply spells out the request, wParam * 1000 + lParam, so a value proves which request it
  // answers: 0 and 105 give 105, 1 and 105 give 1105.
  answer = [](const Message& m) { return static_cast<std::intptr_t>(m.wParam * 1000 + m.lParam); };
  int value = 0;
  EXPECT_EQ(scmpx.ClearPlaylist(), kResultOk);
  EXPECT_EQ(scmpx.StartPlaying(), kResultOk);
  EXPECT_EQ(scmpx.GetPlaylistPosition(&value), kResultOk);
  EXPECT_EQ(value, 125);
  EXPECT_EQ(scmpx.GetPlaylistLength(&value), kResultOk);
  EXPECT_EQ(value, 124);
  EXPECT_EQ(scmpx.GetPosition(&value), kResultOk);
  EXPECT_EQ(value, 105);
  EXPECT_EQ(scmpx.GetTrackLength(&value), kResultOk);
  EXPECT_EQ(value, 1105);
  const std::vector<Message> expected = {{Message::kSend, 0x400, 0, 101, {}}, {Message::kSend, 0x400, 0, 102, {}},
                                         {Message::kSend, 0x400, 0, 125, {}}, {Message::kSend, 0x400, 0, 124, {}},
                                         {Message::kSend, 0x400, 0, 105, {}}, {Message::kSend, 0x400, 1, 105, {}}};
  EXPECT_EQ(received(), expected);
}

TEST_F(ScmpxControlTest, ReadsTheEntrysFilePathWithRequest211) {
  const std::uintptr_t address = 0x00401000;
  // The reply is an address in the player's memory, not the text. Entries 0 and 1 have one; entry
  // 2 gets 0, which must be reported and not read.
  answer = [&](const Message& m) { return m.wParam < 2 ? static_cast<std::intptr_t>(address) : 0; };
  const std::string path = "D:\\\x89\xb9\x8a\x79\\a.mp3";  // 音楽
  // The zeros behind the path keep a read of a full 260-byte buffer inside the mapped memory.
  fake.MapMemory(88, address, path + std::string(300, '\0'));
  char buffer[260];
  EXPECT_EQ(scmpx.ReadEntryFile(1, buffer), kResultOk);
  EXPECT_EQ(std::string(buffer), path);
  EXPECT_EQ(received().back(), (Message{Message::kSend, 0x400, 1, 211, {}}));
  EXPECT_EQ(scmpx.ReadEntryFile(2, buffer), kPlayerNullEntry);
}

}  // namespace
