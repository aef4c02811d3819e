/*
 * Drives CPlayDispatch against the player doubles and checks the result, the log the doubles write
 * and the items' play counts. A test puts the player's kind and path into the settings, adds items
 * and calls Play. The doubles learn the log's path from an environment variable, which SetUp sets
 * before a player can start. Paths, owned items and the pointers handed to Play grow together, so
 * one index means the same file in each. TearDown ends players by window class, since no object
 * here holds those the dispatcher started.
 */
#include "player/PlayDispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "base/results/PlayResults.h"
#include "platform/Drives.h"
#include "platform/File.h"
#include "support/TempFolder.h"
#include "win/PlayerDoubles.h"

namespace {

// Entries with their paths; the M3U file lists the playable ones.
class ListCatalogue : public IPlayCatalogue {
 public:
  std::string ResolvedPath(std::size_t entry) override { return paths.at(entry); }
  void MarkListModified(std::size_t entry) override { marked.push_back(entry); }
  // Item i decides whether path i is written, so both vectors must keep the same order. With
  // nothing valid the file still gets its header line and the result is 0.
  Result WriteM3u(const char* path) override {
    std::string text = "#EXTM3U\r\n";
    for (std::size_t i = 0; i < paths.size(); ++i)
      if (items->at(i)->IsValid()) text += paths[i] + "\r\n";
    platform::File file;
    if (file.Open(path, platform::File::kCreate) != 0 || file.Write(text.data(), text.size()) != 0)
      return ResultCode(0x80010D00);
    return 0;
  }
  std::vector<std::string> paths;
  std::vector<std::size_t> marked;
  const std::vector<CMediaItem*>* items = nullptr;
};

class PlayDispatchUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDoubleEnvironment("VEL_PLAYER_LOG", log);
    // The catalogue borrows the vector, so items added after SetUp are seen too.
    catalogue.items = &pointers;
  }
  // Runs before the members are destroyed, so the log's folder is still there while the players
  // end. The empty values remove the two settings, which players of the next test would otherwise
  // inherit.
  void TearDown() override {
    CloseAllOfClass(L"Winamp v1.x");
    CloseAllOfClass(L"SCMPX");
    SetDoubleEnvironment("VEL_PLAYER_DELAY_MS", "");
    SetDoubleEnvironment("VEL_PLAYER_SHOW", "");
  }

  // Adds to the three vectors in one step to keep their indexes equal; the heap item keeps its
  // address when the vectors grow.
  void AddItem(const std::string& path, bool playable = true) {
    auto item = std::make_unique<CMediaItem>();
    item->record.flags = playable ? 0 : 0x80000000;
    catalogue.paths.push_back(path);
    pointers.push_back(item.get());
    items.push_back(std::move(item));
  }

  PlayResult Play(bool replace, CPlayDispatch::SleepFunction sleep = nullptr) {
    CPlayDispatch dispatch(settings, catalogue, platform::WindowMessaging(), platform::ShellOpen, std::move(sleep));
    return dispatch.Play(pointers, replace);
  }

  // The prefix is six characters long, so substr(6) leaves the path in hex, ready to compare with
  // Hex().
  std::vector<std::string> Added() {
    std::vector<std::string> added;
    for (const std::string& line : ReadLog(log))
      if (line.rfind("added ", 0) == 0) added.push_back(line.substr(6));
    return added;
  }

  TempFolder temp;
  std::string log = temp.Join("player.log");
  CSystemData settings;
  ListCatalogue catalogue;
  std::vector<std::unique_ptr<CMediaItem>> items;
  std::vector<CMediaItem*> pointers;
};

TEST_F(PlayDispatchUnderWine, WinampIsStartedAndFedOnceItsWindowAppears) {
  settings.record.playerWord = PlayerWord::kKindWinamp;
  CopyText(settings.record.winampPath, 260, BesideTests("winamp_double.exe"));
  SetDoubleEnvironment("VEL_PLAYER_DELAY_MS", "1200");
  AddItem("C:\\\x89\xb9\x8a\x79\\\x95\x5C.mp3");
  AddItem("C:\\gone.mp3", false);
  AddItem("C:\\b.mp3");
  int sleeps = 0;
  // The function counts and also really sleeps, because the double needs real time to open its
  // window.
  EXPECT_EQ(Play(true, [&](int ms) { ++sleeps, Sleep(ms); }), kResultOk);
  EXPECT_GE(sleeps, 2) << "the window came after about 1.2 s";
  // At 20 sleeps the dispatcher gives up, as AWinampThatNeverAppears shows.
  EXPECT_LT(sleeps, 20);
  EXPECT_EQ(Added(), (std::vector<std::string>{Hex(catalogue.paths[0]), Hex("C:\\b.mp3")}));
  const std::vector<std::string> messages = ProtocolMessages(log);
  // Stop, clear, two files, play: the unplayable item causes no message.
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0], "msg 0111 w=9C6F l=0");
  EXPECT_EQ(messages[1], "msg 0400 w=0 l=65");
  EXPECT_EQ(messages[4], "msg 0111 w=9C6D l=0");
  // This includes the unplayable item, whose count rises although its path was not sent.
  for (const auto& item : items) EXPECT_EQ(item->record.playCount, 1u);
}

TEST_F(PlayDispatchUnderWine, AddingToARunningWinampAndBringingItForward) {
  settings.record.playerWord = PlayerWord::kKindWinamp | PlayerWord::kBringWinampForward;
  PlayerDouble winamp("winamp_double.exe", log, {"VEL_PLAYER_SHOW=minimised"});
  ASSERT_TRUE(winamp.WaitForWindow(L"Winamp v1.x"));
  ASSERT_TRUE(IsIconic(winamp.window()));
  AddItem("C:\\a.mp3");
  EXPECT_EQ(Play(false), kResultOk);
  // The player logs from its own process, so the log is read only after the restore has arrived.
  ASSERT_TRUE(WaitForLine(log, "msg 0112 w=F120 l=0"));  // restored
  std::vector<std::string> messages = ProtocolMessages(log);
  // The size counts the terminator: 8 characters of path and one zero byte make 9.
  const std::vector<std::string> expected = {"copydata kind=100 size=9 data=" + Hex(std::string("C:\\a.mp3") + '\0')};
  messages.erase(std::remove_if(messages.begin(), messages.end(),
                                [](const std::string& m) { return m.rfind("msg 0112 ", 0) == 0; }),
                 messages.end());
  EXPECT_EQ(messages, expected) << "no stop, clear or play when adding";
}

TEST_F(PlayDispatchUnderWine, AWinampThatNeverAppears) {
  settings.record.playerWord = PlayerWord::kKindWinamp;
  // A program that starts and ends without a window of the class.
  CopyText(settings.record.winampPath, 260, BesideTests("other_player_double.exe"));
  AddItem("C:\\a.mp3");
  int sleeps = 0;
  EXPECT_EQ(Play(true, [&](int) { ++sleeps, Sleep(20); }), kPlayStartFailed);
  // The program starts but opens no window, so the wait runs its full 20 rounds; 20 ms each keeps
  // that to about 0.4 s.
  EXPECT_EQ(sleeps, 20);
  EXPECT_EQ(items[0]->record.playCount, 0u);
  CopyText(settings.record.winampPath, 260, temp.Join("missing.exe"));
  EXPECT_EQ(Play(true), kPlayStartFailed);
}

TEST_F(PlayDispatchUnderWine, ScmpxIsStartedAndGetsTheJapaneseNameByteByByte) {
  settings.record.playerWord = PlayerWord::kKindScmpx;
  CopyText(settings.record.scmpxPath, 260, BesideTests("scmpx_double.exe"));
  SetDoubleEnvironment("VEL_PLAYER_DELAY_MS", "600");
  const std::string path = "D:\\\x83\x5C\x83\x93\xb1\\\x93\xfa\x96\x7b.mp3";
  AddItem(path);
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(Added(), std::vector<std::string>{Hex(path)});
  const std::vector<std::string> messages = ProtocolMessages(log);
  // One message per byte, plus three: the clear in front, the terminating zero after the name and
  // the start at the end. Index 0 is the clear and 1 to 3 are "D:\", so the first Japanese byte is
  // at 4.
  ASSERT_EQ(messages.size(), path.size() + 3);
  EXPECT_EQ(messages.front(), "msg 0400 w=0 l=65");
  EXPECT_EQ(messages[4], "msg 0400 w=FFFFFF83 l=64");
  EXPECT_EQ(messages[5], "msg 0400 w=5C l=64");
  EXPECT_EQ(messages.back(), "msg 0400 w=0 l=66");
}

// Clear and start are sent even though no name goes between them; the result alone tells that
// nothing was playable.
TEST_F(PlayDispatchUnderWine, ScmpxWithNothingPlayable) {
  settings.record.playerWord = PlayerWord::kKindScmpx;
  PlayerDouble scmpx("scmpx_double.exe", log);
  ASSERT_TRUE(scmpx.WaitForWindow(L"SCMPX"));
  AddItem("C:\\gone.mp3", false);
  EXPECT_EQ(Play(true), kPlayNothingPlayable);
  const std::vector<std::string> expected = {"msg 0400 w=0 l=65", "msg 0400 w=0 l=66"};
  EXPECT_EQ(ProtocolMessages(log), expected);
}

// No temporary folder is set here, so the list is written below the current folder, and the player
// is given that same relative path.
TEST_F(PlayDispatchUnderWine, TheOtherPlayerGetsTheRelativeM3uPathAsItsOneArgument) {
  settings.record.playerWord = PlayerWord::kKindOtherM3u;
  CopyText(settings.record.otherPlayerM3uPath, 260, BesideTests("other_player_double.exe"));
  const std::string before = platform::CurrentFolder();
  ASSERT_TRUE(platform::SetCurrentFolder(temp.path().c_str()));
  ASSERT_EQ(platform::CreateFolder("Temp"), 0);
  AddItem("C:\\a.mp3");
  AddItem("C:\\gone.mp3", false);
  const PlayResult result = Play(true);
  // The current folder belongs to the whole process, so it is put back before the result is
  // checked.
  platform::SetCurrentFolder(before.c_str());
  EXPECT_EQ(result, kResultOk);
  ASSERT_TRUE(WaitForLine(log, "argc 2"));
  EXPECT_TRUE(WaitForLine(log, "arg " + Hex("Temp\\Temp_m3u.m3u")));
  EXPECT_EQ(temp.ReadFile("Temp\\Temp_m3u.m3u"), "#EXTM3U\r\nC:\\a.mp3\r\n");
}

TEST_F(PlayDispatchUnderWine, TheOtherPlayerGetsTheFirstFileAsItsOneArgument) {
  settings.record.playerWord = PlayerWord::kKindOtherFile;
  CopyText(settings.record.otherPlayerFilePath, 260, BesideTests("other_player_double.exe"));
  const std::string path = "C:\\My Music\\\x95\x5C & co; x.mp3";
  AddItem(path);
  AddItem("C:\\second.mp3");
  EXPECT_EQ(Play(true), kResultOk);
  // The program's own name counts as one, so 2 means that the spaces, "&" and ";" did not split
  // the path.
  ASSERT_TRUE(WaitForLine(log, "argc 2"));
  EXPECT_TRUE(WaitForLine(log, "arg " + Hex(path)));
  EXPECT_EQ(items[0]->record.playCount, 1u);
  // This way hands over one file, so the second item is neither sent nor counted.
  EXPECT_EQ(items[1]->record.playCount, 0u);
}

}  // namespace
