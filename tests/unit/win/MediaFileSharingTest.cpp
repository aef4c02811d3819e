// A file another program holds exclusively: the one-file reader answers a
// file error with the sharing violation as its cause, which the progress
// dialog offers to retry.
#include <gtest/gtest.h>

#include "base/results/MediaFileResults.h"
#include "platform/File.h"
#include "readers/MediaFileReader.h"
#include "support/TempFolder.h"

namespace {

TEST(MediaFileSharing, AFileHeldByAWriterIsAFileErrorWithCause11) {
  TempFolder folder;
  const std::string path = folder.Join("held.mp3");
  platform::File writer;
  ASSERT_EQ(writer.Open(path.c_str(), platform::File::kCreate), platform::kFileOk);
  ASSERT_EQ(writer.Write("\xFF\xFB\x90\x40", 4), platform::kFileOk);
  CMediaFileReader reader;
  CMediaItem item;
  EXPECT_EQ(reader.ReadMediaFile(path.c_str(), &item, platform::Guid{}, VolumeRecord{}), kMediaFileError);
  EXPECT_EQ(reader.errorCause, platform::kFileSharingViolation);
  writer.Close();
  EXPECT_EQ(reader.ReadMediaFile(path.c_str(), &item, platform::Guid{}, VolumeRecord{}), kMediaStreamFailed);
}

}  // namespace
