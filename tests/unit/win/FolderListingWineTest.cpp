// The Windows folder listing's answers to a first call that finds nothing,
// through a stand-in for FindFirstFileW: Wine lists "." and ".." even in a
// drive root, Windows does not.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/results/EngineResults.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "engine/FileTool.h"
#include "platform/File.h"
#include "platform/FileCause.h"
#include "platform/FolderListing.h"
#include "platform/win/FolderListingSeam.h"
#include "support/TempFolder.h"

namespace {

DWORD firstCallError = 0;

HANDLE WINAPI FailingFindFirst(LPCWSTR, LPWIN32_FIND_DATAW) {
  SetLastError(firstCallError);
  return INVALID_HANDLE_VALUE;
}

// The pointer is global to the process. TearDown also runs after a failed ASSERT, so later tests
// get the real call again.
class FolderListingWineTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::win::findFirstFile = FailingFindFirst; }
  void TearDown() override { platform::win::findFirstFile = FindFirstFileW; }
};

TEST_F(FolderListingWineTest, AFirstCallThatFindsNothingIsAnEmptyFolder) {
  const struct {
    DWORD error;
    int cause;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, platform::kFileOk},  // an empty drive root
      {ERROR_PATH_NOT_FOUND, platform::kFileBadPath},     {ERROR_DIRECTORY, platform::kFileBadPath},
      {ERROR_ACCESS_DENIED, platform::kFileAccessDenied}, {ERROR_NOT_READY, platform::kFileHardwareError},
  };
  for (const auto& c : cases) {
    firstCallError = c.error;
    // Starts with a stale entry, so the empty check below shows that ListFolder clears the vector
    // and does not merely add nothing.
    std::vector<platform::FolderEntry> entries(1);
    entries[0].name = "left over";
    EXPECT_EQ(platform::ListFolder("E:\\", &entries), c.cause) << c.error;
    if (c.cause == platform::kFileOk) {
      EXPECT_TRUE(entries.empty());
    }
  }
}

TEST_F(FolderListingWineTest, ScanningAnEmptyRootFindsNoAudioFiles) {
  TempFolder temp;
  firstCallError = ERROR_FILE_NOT_FOUND;
  CMediaList list;
  ASSERT_TRUE(StartCreation(list, temp.path(), nullptr, nullptr));
  // The scan runs on a worker, so its result is read only after the join.
  JobOf(list).worker.Join();
  EXPECT_EQ(JobOf(list).result, kJobNoAudioFiles);
}

// A folder named "locked" refuses its listing, as one whose rights deny it
// does (the profile's old-name junctions on Windows); others are listed.
HANDLE WINAPI RefusingLocked(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  const std::wstring text = pattern;
  // The suffix is 8 characters long. The size test comes first because a shorter pattern would
  // make size() - 8 wrap round and compare throw.
  if (text.size() >= 8 && text.compare(text.size() - 8, 8, L"locked\\*") == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return FindFirstFileW(pattern, data);
}

TEST_F(FolderListingWineTest, ASubfolderThatRefusesItsListingIsPassedOverTheWalkedOneFails) {
  platform::win::findFirstFile = RefusingLocked;
  TempFolder temp;
  ASSERT_EQ(platform::CreateFolder(temp.Join("locked").c_str()), 0);
  temp.WriteFile("locked\\inside.mp3", "x");
  temp.WriteFile("top.mp3", "x");
  CFileTool tool;
  std::vector<std::string> paths;
  ASSERT_TRUE(tool.WalkFiles(temp.path().c_str(), "MP3", &paths));
  EXPECT_EQ(paths, (std::vector<std::string>{temp.Join("top.mp3")}));
  ASSERT_EQ(tool.skipped.size(), 1u);
  EXPECT_EQ(tool.skipped[0].path, temp.Join("locked"));
  EXPECT_EQ(tool.skipped[0].cause, platform::kFileAccessDenied);

  // The same folder as the start of the walk makes the call fail, with the cause in failure.
  EXPECT_FALSE(tool.WalkFiles(temp.Join("locked").c_str(), "MP3", &paths));
  EXPECT_EQ(tool.failure.path, temp.Join("locked"));
  EXPECT_EQ(tool.failure.cause, platform::kFileAccessDenied);
}

}  // namespace
