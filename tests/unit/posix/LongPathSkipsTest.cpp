// Files and folders whose paths reach 260 bytes: the program cannot keep
// them, and says so for each, in the log and in the tool's summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Commands.h"
#include "base/TextField.h"
#include "base/results/MediaFileResults.h"
#include "catalogue/ErrorLog.h"
#include "catalogue/MediaList.h"
#include "platform/FileCause.h"
#include "support/CommandTest.h"
#include "support/JobFixtures.h"

namespace fs = std::filesystem;

namespace {

// Builds a music folder with one file whose path is exactly 260 bytes and one folder whose own
// path is 265 bytes, then checks that a scan leaves both out and reports them. SetUp works out the
// name lengths from the real path of the temporary folder, so the totals hold wherever that folder
// lies. One test calls ScanFolder and reads the list's error log; the other runs the scan command
// and reads its output and error text.
class LongPathSkipsTest : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    WriteMusic();
    // music\<folder>\big.mp3 is 260 bytes, music\<folder>\ok.mp3 259.
    const std::string prefix = home_.Join("music\\");
    // With a prefix of 40 bytes, the folder name gets 259 - 40 - 7 = 212 letters: ok.mp3 then ends
    // at 259 bytes, and big.mp3, one letter longer, at 260. The sum is unsigned, so the prefix
    // must stay below 252 bytes.
    const std::string folder(259 - prefix.size() - std::string("\\ok.mp3").size(), 'f');
    fs::create_directories(home_.hostPath() + "/music/" + folder);
    home_.WriteFile("music\\" + folder + "\\ok.mp3", Mp3File("Fits"));
    home_.WriteFile("music\\" + folder + "\\big.mp3", Mp3File("Too long"));
    longFile_ = prefix + folder + "\\big.mp3";
    hostLongFile_ = HostJoin("music/" + folder + "/big.mp3");
    // A folder whose own path is too long: left out with what it holds.
    const std::string deep(265 - prefix.size(), 'd');
    fs::create_directories(home_.hostPath() + "/music/" + deep);
    std::ofstream(home_.hostPath() + "/music/" + deep + "/x.mp3") << "x";
    longFolder_ = prefix + deep;
    hostLongFolder_ = HostJoin("music/" + deep);
  }

  std::string longFile_, longFolder_, hostLongFile_, hostLongFolder_;
};

TEST_F(LongPathSkipsTest, EachIsLoggedAsSkippedWithItsReason) {
  ASSERT_EQ(longFile_.size(), 260u);
  CMediaList list;
  ASSERT_TRUE(ScanFolder(list, home_.Join("music")));
  EXPECT_EQ(list.items.GetCount(), 4u);
  ASSERT_EQ(list.errorLog.skipped().size(), 2u);
  // Keyed by path, so the order of the skips does not matter; the size check above catches a path
  // listed twice, which the map would hide.
  std::map<std::string, int> causes;
  for (const SkippedFile& file : list.errorLog.skipped()) causes[file.path] = file.cause;
  EXPECT_EQ(causes, (std::map<std::string, int>{{longFile_, platform::kFilePathTooLong},
                                                {longFolder_, platform::kFilePathTooLong}}));
  // The log may hold other entries, so only media file errors with the text about the long path
  // are counted.
  int logged = 0;
  for (const ErrorLogEntry& entry : list.errorLog.entries()) {
    const std::string message(FieldText(entry.message, sizeof entry.message));
    if (entry.code == kMediaFileError && message.find("ﾊﾟｽが長すぎます") != std::string::npos) ++logged;
  }
  EXPECT_EQ(logged, 2);
}

TEST_F(LongPathSkipsTest, TheToolsSummaryCountsAndNamesThem) {
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"items\": 4"), std::string::npos) << out;
  EXPECT_NE(out.find("\"skipped\": 2"), std::string::npos) << out;
  // The files met: the items and the long one; the folder's are unknown.
  EXPECT_NE(out.find("\"files\": 5"), std::string::npos) << out;
  EXPECT_NE(errors_.find(hostLongFile_ + ": skipped, not catalogued (the path is too long)"), std::string::npos)
      << errors_;
  EXPECT_NE(errors_.find(hostLongFolder_ + ": skipped, not catalogued (the path is too long)"), std::string::npos)
      << errors_;
  // The path goes into the expected JSON unescaped, which holds while it has no quote or
  // backslash.
  EXPECT_NE(out.find("\"host_path\": \"" + hostLongFolder_ + "\", \"kind\": \"folder\""), std::string::npos) << out;
}

}  // namespace
