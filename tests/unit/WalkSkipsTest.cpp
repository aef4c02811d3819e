// Names the program's code page cannot hold, met by the walk: passed over
// with a report that names them as the system does, the rest catalogued.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "catalogue/ErrorLog.h"
#include "engine/FileTool.h"
#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

class WalkSkipsTest : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    WriteMusic();
  }
  // A file the walk would keep, by its host name (UTF-8).
  void Host(const std::string& relative) {
    const fs::path path = fs::u8path(home_.hostPath() + "/" + relative);
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << relative;
  }
  std::string Utf8(const std::string& relative) const { return platform::Cp932ToUtf8(home_.path()) + "\\" + relative; }
};

TEST_F(WalkSkipsTest, NamesOutsideTheCodePageArePassedOverAndNamed) {
  Host("music/\xC3\xA9_dir/x.mp3");      // é_dir
  Host("music/caf\xC3\xA9.mp3");         // café.mp3
  Host("music/\xF0\x9F\x8E\xB5/y.mp3");  // an emoji folder
  Host("music/\xC3\xA9_notes.txt");      // not audio: not worth a word
  CFileTool tool;
  std::vector<std::string> paths;
  ASSERT_TRUE(tool.WalkFiles(home_.Join("music").c_str(), "MP3", &paths));
  EXPECT_EQ(paths.size(), 3u);
  std::vector<std::string> skipped;
  for (const WalkSkip& skip : tool.skipped) {
    EXPECT_EQ(skip.cause, platform::kFileNameNotRepresentable) << skip.utf8Path;
    skipped.push_back(skip.utf8Path);
  }
  std::sort(skipped.begin(), skipped.end());
  EXPECT_EQ(skipped, (std::vector<std::string>{Utf8("music\\caf\xC3\xA9.mp3"), Utf8("music\\\xC3\xA9_dir"),
                                               Utf8("music\\\xF0\x9F\x8E\xB5")}));
}

TEST_F(WalkSkipsTest, TheScanAndTheRecheckGoOnAndSayWhatTheyLeftOut) {
  Host("music/\xC3\xA9_dir/x.mp3");
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"items\": 3"), std::string::npos) << out;
  EXPECT_NE(out.find("\"skipped\": 1"), std::string::npos) << out;
  EXPECT_NE(errors_.find(Utf8("music\\\xC3\xA9_dir") + ": skipped, not catalogued ("), std::string::npos) << errors_;
  EXPECT_NE(out.find("music\\\\\xC3\xA9_dir\","), std::string::npos) << out;  // JSON doubles backslashes
  // Beside it the host's name of the folder, as the host gave it.
  std::string host = "\"host_path\": \"" + HostJoin("music/\xC3\xA9_dir") + "\"";
  for (std::size_t at = host.find('\\'); at != std::string::npos; at = host.find('\\', at + 2))
    host.insert(at, 1, '\\');
  EXPECT_NE(out.find(host), std::string::npos) << out;

  Host("music/caf\xC3\xA9.mp3");
  ASSERT_EQ(Run(RunRecheck, {home_.hostPath() + "/Temp/music.MLF"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"items\": 3"), std::string::npos) << out;
  EXPECT_NE(errors_.find(Utf8("music\\caf\xC3\xA9.mp3") + ": skipped, not catalogued ("), std::string::npos) << errors_;
}

}  // namespace
