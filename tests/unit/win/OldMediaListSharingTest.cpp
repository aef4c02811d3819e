// A cache file that another program holds open for writing cannot be read:
// the conversion reports the sharing violation.
#include <gtest/gtest.h>

#include "export/OldMediaList.h"
#include "platform/File.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace {

TEST(OldMediaListSharing, AFileHeldByAWriterGivesTheSharingViolation) {
  TempFolder folder;
  RecordingMessages messages;
  const std::string path = folder.Join("held.MFL");
  platform::File writer;
  ASSERT_EQ(writer.Open(path.c_str(), platform::File::kCreate), platform::kFileOk);
  COldMediaList list;
  EXPECT_EQ(list.ReadFile(path.c_str()), COldMediaList::kSharingViolation);
  EXPECT_EQ(messages.shown.size(), 1u);  // the file layer's report first
}

}  // namespace
