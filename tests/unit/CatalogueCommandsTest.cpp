// velmodex-cli scan, lists and search as a user runs them: in a folder of
// their own, with or without Velmodex.ini, over a folder of audio files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "platform/CodePage.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

class CatalogueCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    WriteMusic();
  }

  // The "path" of each output line, sorted: the folder walk gives the
  // host's order. Code page 932 like the program's paths.
  static Names Paths(const std::string& out) {
    Names paths;
    std::istringstream lines(out);
    const std::string key = "\"path\": \"";
    for (std::string line; std::getline(lines, line);) {
      std::size_t at = line.find(key);
      if (at == std::string::npos) continue;
      std::string path;
      for (at += key.size(); at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\') ++at;  // an escaped character
        path += line[at];
      }
      paths.push_back(platform::Utf8ToCp932(path));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }
};

TEST_F(CatalogueCommandsTest, ScanStoresNewListsUnderUniqueNamesInTheTempFolder) {
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"items\": 3"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(home_.hostPath() + "/Temp/music.MLF"));
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  EXPECT_TRUE(fs::exists(home_.hostPath() + "/Temp/music_%001%.MLF"));

  ASSERT_EQ(Run(RunLists, {}, &out), kExitOk) << errors_;
  EXPECT_EQ(Paths(out), (Names{home_.Join("Temp\\music.MLF"), home_.Join("Temp\\music_%001%.MLF")})) << out;
  EXPECT_NE(out.find("\"kind\": \"fixed\""), std::string::npos) << out;

  // Each item found once in each of the two lists.
  const std::string a = home_.Join("music\\a.mp3"), b = home_.Join("music\\disc\\b.mp3");
  const struct {
    CommandArgs args;
    Names found;
  } searches[] = {
      {{"blue sky"}, {a, a, b, b}},
      {{"blue sky", "--field", "0"}, {a, a}},
      {{"blue sky", "--field", "1"}, {b, b}},
      {{"band", "--field", "2"}, {a, a, b, b}},
  };
  for (const auto& c : searches) {
    ASSERT_EQ(Run(RunSearch, c.args, &out), kExitOk) << errors_;
    EXPECT_EQ(Paths(out), c.found) << out;
  }
  EXPECT_EQ(Run(RunSearch, {"band", "--field", "9"}, &out), kExitUsage);
}

TEST_F(CatalogueCommandsTest, AFileThatCannotBeReadIsReportedAndSkipped) {
  home_.WriteFile("music\\empty.mp3", "");
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"skipped\": 1"), std::string::npos) << out;
  EXPECT_NE(errors_.find("empty.mp3"), std::string::npos) << errors_;
}

TEST_F(CatalogueCommandsTest, AFolderWithoutAudioStoresNothing) {
  fs::create_directories(home_.hostPath() + "/empty");
  std::string out;
  EXPECT_EQ(Run(RunScan, {home_.hostPath() + "/empty"}, &out), kExitFailed);
  EXPECT_NE(errors_.find("0x80010606"), std::string::npos) << errors_;
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/Temp/empty.MLF"));
}

TEST_F(CatalogueCommandsTest, ListsReportsDamagedFilesAndGoesOn) {
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  home_.WriteFile("Temp\\broken.MLF", "TDLE");
  EXPECT_EQ(Run(RunLists, {}, &out), kExitFailed);
  EXPECT_EQ(Lines(out), 1) << out;
  EXPECT_NE(errors_.find("broken.MLF"), std::string::npos) << errors_;
}

}  // namespace
