// Windows refuses a second open of a file that a writer holds; the cause
// must be the sharing violation the progress dialog tells the user about.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "support/TempFolder.h"

namespace {

TEST(FileSharing, AWriterKeepsOthersOutWhileReadersShare) {
  TempFolder folder;
  const std::string path = folder.Join("held.bin");
  platform::File writer;
  ASSERT_EQ(writer.Open(path.c_str(), platform::File::kCreate), platform::kFileOk);
  platform::File other;
  EXPECT_EQ(other.Open(path.c_str(), platform::File::kRead), platform::kFileSharingViolation);
  writer.Close();

  platform::File reader, second;
  ASSERT_EQ(reader.Open(path.c_str(), platform::File::kRead), platform::kFileOk);
  EXPECT_EQ(second.Open(path.c_str(), platform::File::kRead), platform::kFileOk);
}

}  // namespace
