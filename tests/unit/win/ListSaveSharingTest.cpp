// A list file or reference file that another program holds open cannot be
// replaced: the save fails and the file that is there stays as it was.
#include <gtest/gtest.h>

#include "base/results/ListFileResults.h"
#include "base/results/RefFileResults.h"
#include "catalogue/MediaItemList.h"
#include "catalogue/RefTable.h"
#include "platform/File.h"
#include "support/ListFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace {

TEST(ListSaveSharing, AHeldListFileStaysWholeWhenSavingFails) {
  TempFolder folder;
  RecordingMessages messages;
  const std::string path = folder.Join("held.MLF");
  CMediaItemList list;
  list.AddTail(fixtures::MakeItem(1));
  ASSERT_EQ(list.Save(path.c_str()), kResultOk);
  const std::string old = folder.ReadFile("held.MLF");

  platform::File holder;
  ASSERT_EQ(holder.Open(path.c_str(), platform::File::kReadWrite), platform::kFileOk);
  list.AddTail(fixtures::MakeItem(2));
  list.SetModified();
  EXPECT_EQ(list.Save(path.c_str()), kListFileError);
  // Windows answers the replacement of an open file with access denied or
  // the sharing violation.
  EXPECT_TRUE(list.lastFileError == platform::kFileSharingViolation ||
              list.lastFileError == platform::kFileAccessDenied)
      << list.lastFileError;
  EXPECT_TRUE(list.IsModified());
  holder.Close();
  EXPECT_EQ(folder.ReadFile("held.MLF"), old);

  CRefTable table;
  table.AddTail(ItemRef());
  const std::string refs = folder.Join("held.rt");
  ASSERT_EQ(table.SaveFile(refs.c_str()), kResultOk);
  const std::string oldRefs = folder.ReadFile("held.rt");
  ASSERT_EQ(holder.Open(refs.c_str(), platform::File::kReadWrite), platform::kFileOk);
  table.AddTail(ItemRef());
  EXPECT_EQ(table.SaveFile(refs.c_str()), kRefFileError);
  EXPECT_TRUE(table.errorCause == platform::kFileSharingViolation || table.errorCause == platform::kFileAccessDenied)
      << table.errorCause;
  holder.Close();
  EXPECT_EQ(folder.ReadFile("held.rt"), oldRefs);
}

}  // namespace
