/*
 * Checks how an item's stored write time is compared with that of its file, and which answer wins
 * when several would fit.
 */
#include "engine/FileCheck.h"

#include <gtest/gtest.h>

#include "base/TextField.h"
#include "base/results/FileCheckResults.h"
#include "engine/FileQueries.h"
#include "support/TempFolder.h"

namespace {

TEST(CheckFileTime, MissingChangedRereadAndUnchanged) {
  TempFolder temp;
  temp.WriteFile("a.mp3", "abc");
  CMediaItem item;
  CopyText(item.record.fullPath, sizeof item.record.fullPath, temp.Join("a.mp3"));
  std::uint64_t time = 0;
  // The real time is read first, so that storing it unchanged gives the equal case.
  ASSERT_TRUE(GetLastWriteTime(item.record.fullPath, &time));

  item.record.lastWriteTime.Set(time);
  EXPECT_EQ(CheckFileTime(item), kResultOk);
  item.record.flags |= ItemFlag::kRereadRequested;
  EXPECT_EQ(CheckFileTime(item), kFileRereadRequested);
  // One second earlier in file-time units. The re-read flag is still set, so both reasons apply at
  // once.
  item.record.lastWriteTime.Set(time - 10000000);
  EXPECT_EQ(CheckFileTime(item), kFileTimeDiffers) << "a changed time wins over the re-read request";
  CopyText(item.record.fullPath, sizeof item.record.fullPath, temp.Join("gone.mp3"));
  EXPECT_EQ(CheckFileTime(item), kFileTimeUnreadable);
  CopyText(item.record.fullPath, sizeof item.record.fullPath, temp.Join("no\\such\\folder.mp3"));
  EXPECT_EQ(CheckFileTime(item), kFileTimeUnreadable);
}

}  // namespace
