// Windows refuses a second open of a file that a writer holds; the cause
// must be the sharing violation the progress dialog tells the user about.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "support/TempFolder.h"
#include "win/HeldFile.h"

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

TEST(FileSharing, AFileHeldByAnotherProcessGivesTheSharingViolation) {
  TempFolder folder;
  folder.WriteFile("locked.mp3", "data");
  const std::string path = folder.Join("locked.mp3");
  HeldFile other(path);
  ASSERT_TRUE(other.held());
  platform::File reader;
  EXPECT_EQ(reader.Open(path.c_str(), platform::File::kRead), platform::kFileSharingViolation);
  other.Release();
  EXPECT_EQ(reader.Open(path.c_str(), platform::File::kRead), platform::kFileOk);
}

}  // namespace
