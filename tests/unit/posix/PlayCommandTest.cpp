// velmodex-cli play on Linux: the ways that start a program (another player,
// the desktop's opener for the M3U file), with the play counts saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Commands.h"
#include "base/TextField.h"
#include "player/PlayDispatch.h"
#include "settings/SystemData.h"
#include "support/AudioFixtures.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

// A program that writes its arguments, one a line, to NAME.out beside it.
void WriteRecorder(const std::string& host) {
  // The text goes to a .part file that is renamed when complete, because WaitForFile takes the
  // .out file as soon as it opens and could otherwise read half of it.
  std::ofstream(host) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.out.part\" && mv \"$0.out.part\" \"$0.out\"\n";
  chmod(host.c_str(), 0755);
}

// The started program runs on its own; wait for what it wrote.
std::string WaitForFile(const std::string& host) {
  // 100 tries 50 ms apart give the program about five seconds.
  for (int i = 0; i < 100; ++i) {
    std::ifstream in(host);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A text the recorder does not write here, so a program that never ran shows up in the failed
  // comparison.
  return "<nothing>";
}

// Each test starts with a scanned catalogue of three tracks, two with "Band" and one with "Solo",
// and an executable recorder named player in the home folder.
class PlayCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    fs::create_directories(home_.hostPath() + "/music");
    home_.WriteFile("music\\a.mp3", Mp3File("Blue Sky", "Band"));
    home_.WriteFile("music\\b.mp3", Mp3File("Night", "Band"));
    home_.WriteFile("music\\c.mp3", Mp3File("Rain", "Solo"));
    std::string out;
    ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
    WriteRecorder(home_.hostPath() + "/player");
  }

  // Both path fields name the same recorder, so the player word alone decides whether it is handed
  // the M3U file or a music file.
  void SaveSettings(std::uint32_t playerWord) {
    CSystemData settings;
    settings.record.playerWord = playerWord;
    CopyText(settings.record.otherPlayerM3uPath, 260, home_.Join("player"));
    CopyText(settings.record.otherPlayerFilePath, 260, home_.Join("player"));
    ASSERT_EQ(settings.Save(), 0);
  }

  std::string Recorded() {
    const std::string text = WaitForFile(home_.hostPath() + "/player.out");
    // Removed so that a later wait cannot be answered by the output of an earlier play.
    fs::remove(home_.hostPath() + "/player.out");
    return text;
  }

  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // Moves on by one character, so overlapping matches count too: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(PlayCommandTest, AnOtherPlayerGetsTheM3uFileAndThePlaysAreSaved) {
  SaveSettings(PlayerWord::kKindOtherM3u);
  std::string out;
  ASSERT_EQ(Run(RunPlay, {"--search", "band", "--field", "2"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"playable\": 2"), std::string::npos) << out;
  EXPECT_NE(out.find("\"saved\": true"), std::string::npos) << out;
  // The relative TEMP folder of the defaults, as one argument.
  EXPECT_EQ(Recorded(), "Temp/Temp_m3u.m3u\n");
  const std::string m3u = home_.ReadFile("Temp\\Temp_m3u.m3u");
  EXPECT_NE(m3u.find(home_.Join("music\\a.mp3") + "\r\n"), std::string::npos) << m3u;
  EXPECT_NE(m3u.find(home_.Join("music\\b.mp3") + "\r\n"), std::string::npos) << m3u;
  EXPECT_EQ(m3u.find("c.mp3"), std::string::npos) << m3u;

  // Counted in the list file: the favourites search finds the two.
  ASSERT_EQ(Run(RunFavourites, {"--days", "1"}, &out), kExitOk) << errors_;
  // The comma closes the number, so a count of 10 or 12 does not match.
  EXPECT_EQ(Count(out, "\"play_count\": 1,"), 2) << out;
  EXPECT_EQ(Count(out, "\n"), 2) << out;
}

// The order of the items in the list is not assumed: the test reads which file the player was
// given, then expects that same file as the only favourite.
TEST_F(PlayCommandTest, AnOtherPlayerGetsTheFirstFileOfAList) {
  SaveSettings(PlayerWord::kKindOtherFile);
  std::string out;
  ASSERT_EQ(Run(RunPlay, {home_.hostPath() + "/Temp/music.MLF", "--add"}, &out), kExitOk) << errors_;
  const std::string recorded = Recorded();
  EXPECT_EQ(recorded.rfind(home_.hostPath() + "/music/", 0), 0u) << recorded;
  ASSERT_EQ(Run(RunFavourites, {}, &out), kExitOk) << errors_;
  EXPECT_EQ(Count(out, "\n"), 1) << "only the first item was handed over:\n" << out;
  // Cuts out the file name without the slash and the final newline: "/h/music/a.mp3\n" has 15
  // characters and its last slash at 8, so 15 - 8 - 2 = 5 characters from 9 on give "a.mp3".
  const std::string name = recorded.substr(recorded.rfind('/') + 1, recorded.size() - recorded.rfind('/') - 2);
  // The output is JSON, where the backslash of the path stands doubled.
  EXPECT_NE(out.find("music\\\\" + name + "\""), std::string::npos) << name << " is the one:\n" << out;
}

TEST_F(PlayCommandTest, TheDefaultsOpenTheM3uFileWithTheDesktopsOpener) {
  WriteRecorder(home_.hostPath() + "/xdg-open");
  const char* path = std::getenv("PATH");
  // Copied, because setenv may make the pointer from getenv invalid.
  const std::string saved = path ? path : "";
  // The home folder comes first so that the recorder is found before a real xdg-open; the rest
  // stays because the recorder script itself needs mv.
  setenv("PATH", (home_.hostPath() + ":" + saved).c_str(), 1);
  std::string out;
  const int status = Run(RunPlay, {"--search", "rain"}, &out);
  // Restored before the ASSERT, which leaves the test on failure and would pass the changed PATH
  // on to later tests.
  setenv("PATH", saved.c_str(), 1);
  ASSERT_EQ(status, kExitOk) << errors_;
  EXPECT_EQ(WaitForFile(home_.hostPath() + "/xdg-open.out"), "Temp/Temp_m3u.m3u\n");
  EXPECT_EQ(home_.ReadFile("Temp\\Temp_m3u.m3u"), home_.Join("music\\c.mp3") + "\r\n");
}

// A play that finds no player names the setting that gives it one.
TEST_F(PlayCommandTest, APlayWithoutAPlayerSaysWhichSettingGivesItOne) {
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  fs::create_directories(home_.hostPath() + "/empty");
  const struct {
    std::uint32_t playerWord;
    const char* hint;
  } cases[] = {
      {PlayerWord::kKindWinamp, "settings set winampPath PROGRAM"},
      {PlayerWord::kKindScmpx, "settings set scmpxPath PROGRAM"},
      {PlayerWord::kKindOtherFile | PlayerWord::kUseM3uAssociation, "settings set playerKind other-file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    // SaveSettings is not used here, since it would fill in the paths of the other player and so
    // give the play a program to start.
    CSystemData settings;
    settings.record.playerWord = c.playerWord;
    ASSERT_EQ(settings.Save(), 0);
    // No opener of .m3u files on the path.
    setenv("PATH", (home_.hostPath() + "/empty").c_str(), 1);
    std::string out;
    const int status = Run(RunPlay, {"--search", "rain"}, &out);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(status, kExitFailed);
    EXPECT_NE(errors_.find(c.hint), std::string::npos) << errors_;
    EXPECT_EQ(Count(errors_, "\n"), 1) << "one line: " << errors_;
  }
}

}  // namespace
