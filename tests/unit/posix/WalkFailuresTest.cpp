// Folders the walk cannot list (the system refuses their listing): a
// subfolder is passed over and named, the walked folder itself fails the
// walk, and the scan's event, log and the tool's words name it and why.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"
#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/FileTool.h"
#include "platform/FileCause.h"
#include "platform/posix/FolderListingSeam.h"
#include "support/AudioFixtures.h"
#include "support/CommandTest.h"
#include "support/ScriptedListener.h"

namespace fs = std::filesystem;

namespace {

// Every folder named "locked" refuses its listing, as one the user may not
// read does (the tests may run as root, whom permission bits do not stop).
DIR* RefusingLocked(const char* host) {
  const std::string path = host;
  if (path.size() >= 6 && path.compare(path.size() - 6, 6, "locked") == 0) {
    errno = EACCES;
    return nullptr;
  }
  return opendir(host);
}

class WalkFailuresTest : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    WriteMusic();
    fs::create_directories(home_.hostPath() + "/music/locked");
    home_.WriteFile("music\\locked\\hidden.mp3", Mp3File("Hidden"));
    platform::posix::openFolder = RefusingLocked;
  }
  void TearDown() override {
    platform::posix::openFolder = opendir;
    CommandTest::TearDown();
  }
};

TEST_F(WalkFailuresTest, ASubfolderThatCannotBeListedIsPassedOverAndNamed) {
  CFileTool tool;
  std::vector<std::string> paths;
  ASSERT_TRUE(tool.WalkFiles(home_.Join("music").c_str(), "MP3", &paths));
  EXPECT_EQ(paths.size(), 3u);
  ASSERT_EQ(tool.skipped.size(), 1u);
  EXPECT_EQ(tool.skipped[0].path, home_.Join("music\\locked"));
  EXPECT_EQ(tool.skipped[0].cause, platform::kFileAccessDenied);

  // The scan catalogues the rest and says what it left out.
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"items\": 3"), std::string::npos) << out;
  EXPECT_NE(errors_.find("locked: skipped, not catalogued (access denied)"), std::string::npos) << errors_;
}

TEST_F(WalkFailuresTest, AFolderThatCannotBeListedFailsTheWalkAndIsNamed) {
  const std::string folder = home_.Join("music\\locked");
  CFileTool tool;
  std::vector<std::string> paths;
  EXPECT_FALSE(tool.WalkFiles(folder.c_str(), "MP3", &paths));
  EXPECT_EQ(tool.failure.path, folder);
  EXPECT_EQ(tool.failure.cause, platform::kFileAccessDenied);

  // The fatal event carries the folder and the cause for the dialog; the
  // log names both.
  CMediaList list;
  ScriptedListener progress;
  ASSERT_TRUE(StartCreation(list, folder, &progress, nullptr));
  JobOf(list).worker.Join();
  EXPECT_EQ(JobOf(list).result, kJobWalkFailed);
  ASSERT_EQ(progress.Of(17).size(), 1u);
  EXPECT_EQ(progress.Of(17)[0].recordCode, kJobWalkFailed);
  EXPECT_EQ(progress.Of(17)[0].text, folder);
  EXPECT_EQ(progress.Of(17)[0].detail, platform::kFileAccessDenied);
  const ErrorLogEntry& entry = list.errorLog.entries().at(0);
  EXPECT_EQ(FieldText(entry.file, sizeof entry.file), folder);
  EXPECT_EQ(FieldText(entry.message, sizeof entry.message), "MP3ﾌｧｲﾙの一覧取得に失敗しました。ｱｸｾｽが拒否されました。");

  // The tool names the host's folder and the cause.
  std::string out;
  EXPECT_EQ(Run(RunScan, {home_.hostPath() + "/music/locked"}, &out), kExitFailed);
  EXPECT_NE(errors_.find(home_.hostPath() + u8"/music/locked: MP3ﾌｧｲﾙの一覧取得に失敗しました。 (access denied)"),
            std::string::npos)
      << errors_;
}

}  // namespace
