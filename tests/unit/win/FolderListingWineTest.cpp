// The Windows folder listing's answers to a first call that finds nothing,
// through a stand-in for FindFirstFileW: Wine lists "." and ".." even in a
// drive root, Windows does not.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/results/EngineResults.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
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
    // One stale entry goes in, so the emptiness check after ERROR_FILE_NOT_FOUND shows that the
    // listing itself cleared the vector.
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
  // Join comes before the result is read, and keeps TearDown from swapping the pointer while the
  // worker may still be listing.
  JobOf(list).worker.Join();
  EXPECT_EQ(JobOf(list).result, kJobNoAudioFiles);
}

}  // namespace
