/*
 * Checks the tree file, a four-byte record count followed by records of 296 bytes, each written as
 * it lies in memory. Records made by the Record helper go through TreeFileBytes or WriteTreeFile
 * and come back through ReadTreeFile. Damaged content is not an error: the reader answers kFileOk
 * with the whole records it can take, and only a file it cannot open gives another cause.
 */
#include "tree/TreeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/FileCause.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/TreeFixtures.h"
#include "tree/MediaTree.h"

namespace {

// The fixed false is the flag stored behind the expanded one, so the word at offset 288 is 0 in
// records made here.
TreePlacement Record(const char* label, const char* parent, NodeKind parentType, NodeKind mode, int id,
                     bool expanded = false, int selectedChild = -1) {
  return CMediaTree::MakeRecord(label, parent, parentType, mode, fixtures::ListId(id), expanded, false, selectedChild);
}

std::string Word(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(TreeFile, RecordBytesAtTheirOffsets) {
  const TreePlacement record = Record("Title", "Folder", NODE_MEDIA_FOLDER, GROUP_GENRE, 3, true, 7);
  const std::string bytes = TreeFileBytes({record});
  ASSERT_EQ(bytes.size(), 4u + 296u);
  EXPECT_EQ(bytes.substr(0, 4), Word(1));
  const char* r = bytes.data() + 4;
  EXPECT_STREQ(r, "Title");
  // The text takes 5 of the 128 bytes, which leaves 123 that must be zero. Stray memory there
  // would break the byte comparison in WrittenAndReadBack.
  EXPECT_EQ(std::string(r + 5, 123), std::string(123, '\0'));  // zero-filled behind the text
  EXPECT_STREQ(r + 128, "Folder");
  EXPECT_EQ(std::string(r + 256, 4), Word(1));
  EXPECT_EQ(std::string(r + 260, 4), Word(3));
  EXPECT_EQ(std::string(r + 264, 4), Word(0x40000));
  const platform::Guid id = fixtures::ListId(3);
  EXPECT_EQ(std::memcmp(r + 268, &id, 16), 0);
  EXPECT_EQ(std::string(r + 284, 4), Word(1));
  EXPECT_EQ(std::string(r + 288, 4), Word(0));
  EXPECT_EQ(std::string(r + 292, 4), Word(7));
}

TEST(TreeFile, LabelsAreCutTo127BytesOnAWholeCharacter) {
  // Each 表 takes two bytes, so 127 bytes would end on the first half of one. The cut drops that
  // character completely and leaves 126.
  std::string title(126, 'a');
  title += "表表";
  const TreePlacement record = Record(title.c_str(), "ﾒﾃﾞｨｱﾙｰﾄ", NODE_ROOT, GROUP_ALBUM, 1);
  EXPECT_EQ(std::string(record.label), std::string(126, 'a'));
  EXPECT_EQ(record.label[127], '\0');
}

TEST(TreeFile, WrittenAndReadBack) {
  TempFolder folder;
  const std::string path = folder.Join("Tree.DAT");
  const std::vector<TreePlacement> records = {Record("A", "ﾒﾃﾞｨｱﾙｰﾄ", NODE_ROOT, GROUP_ALBUM, 1),
                                              Record("B", "音楽", NODE_MEDIA_FOLDER, GROUP_ARTIST, 2, true, 4)};
  ASSERT_EQ(WriteTreeFile(path.c_str(), records), platform::kFileOk);
  std::vector<TreePlacement> read;
  ASSERT_EQ(ReadTreeFile(path.c_str(), &read), platform::kFileOk);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(std::memcmp(read.data(), records.data(), 2 * sizeof(TreePlacement)), 0);
}

TEST(TreeFile, MissingFileAnswersItsCause) {
  TempFolder folder;
  std::vector<TreePlacement> read;
  EXPECT_EQ(ReadTreeFile(folder.Join("Tree.DAT").c_str(), &read), platform::kFileNotFound);
  EXPECT_TRUE(read.empty());
}

// Damaged files: the count is bounded by what the file holds.
TEST(TreeFile, CountBoundedByTheFile) {
  // Without the leading count this is one bare record of 296 bytes, to be combined with any count.
  const std::string one = TreeFileBytes({Record("A", "R", NODE_ROOT, GROUP_ALBUM, 1)}).substr(4);
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t records;
  } cases[] = {
      {"empty", "", 0},
      {"short count", std::string("\x02\x00", 2), 0},
      {"count only", Word(3), 0},
      {"count above the records", Word(1000000) + one + one, 2},
      {"huge count", Word(0x7FFFFFFF) + one, 1},
      {"negative count", Word(-1) + one, 0},
      {"record cut short", Word(2) + one + one.substr(0, 100), 1},
      {"fewer than the file", Word(1) + one + one, 1},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteFile("Tree.DAT", c.bytes);
    std::vector<TreePlacement> read;
    EXPECT_EQ(ReadTreeFile(folder.Join("Tree.DAT").c_str(), &read), platform::kFileOk);
    EXPECT_EQ(read.size(), c.records);
  }
}

TEST(TreeFile, TextsWithoutZeroEndInTheirField) {
  TreePlacement record;
  // Filled directly, because MakeRecord would end the labels itself. Byte 127 of each field must
  // become zero, or strlen would run from the label into the parent label.
  std::memset(&record, 'x', sizeof record);
  TempFolder folder;
  folder.WriteFile("Tree.DAT", TreeFileBytes({record}));
  std::vector<TreePlacement> read;
  ASSERT_EQ(ReadTreeFile(folder.Join("Tree.DAT").c_str(), &read), platform::kFileOk);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(std::strlen(read[0].label), 127u);
  EXPECT_EQ(std::strlen(read[0].parentLabel), 127u);
}

}  // namespace
