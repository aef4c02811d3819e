// The creation scan meets a file that another process holds open without
// sharing: the reader reports the sharing violation, and retry reads the
// file once the other process has let go.
#include <gtest/gtest.h>

#include "base/results/MediaFileResults.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "support/AudioFixtures.h"
#include "support/ScriptedListener.h"
#include "support/TempFolder.h"
#include "win/HeldFile.h"

namespace {

TEST(CreationScanWine, RetryOfAFileLockedByAnotherProcess) {
  TempFolder temp;
  temp.WriteFile("locked.mp3", Mp3File("Locked"));
  HeldFile other(temp.Join("locked.mp3"));
  ASSERT_TRUE(other.held());

  ScriptedListener progress;
  int reports = 0;
  progress.decide = [&](int code, const EngineEventRecord& record) {
    if (code != EngineEvent::kFileRead) return EngineAnswer::kGoOn;
    // The second report of the locked file: let it go, then retry.
    if (++reports == 2) other.Release();
    return record.code == kMediaFileError ? EngineAnswer::kRetry : EngineAnswer::kGoOn;
  };
  CMediaList list;
  ASSERT_TRUE(StartCreation(list, temp.path(), &progress, nullptr));
  JobOf(list).worker.Join();
  ASSERT_EQ(JobOf(list).result, 0);

  const auto reads = progress.Of(EngineEvent::kFileRead);
  ASSERT_EQ(reads.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(reads[i].recordCode, kMediaFileError);
    EXPECT_EQ(reads[i].detail, 11) << "sharing violation";
    EXPECT_EQ(reads[i].index, 0);
  }
  EXPECT_EQ(reads[2].recordCode, 0);
  EXPECT_EQ(list.items.GetCount(), 1u);
}

}  // namespace
