/*
 * Pins the byte layout of the placement file and how its reader treats files that are cut, damaged
 * or extended. Records built by one helper are turned into bytes, or written to a temporary folder
 * and read back, and the results are compared byte for byte. A second group of texts, kept behind
 * the records, holds the labels that code page 932 cannot. CMediaTree reads those, while
 * ReadTreeFile called with two arguments returns the records alone. Each test makes its own folder
 * and records, so no state passes between them.
 */
#include "tree/TreeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/KeptText.h"
#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/TreeFixtures.h"
#include "tree/MediaTree.h"

namespace {

// Builds records through CMediaTree::MakeRecord, so the tests see the same cutting and filling as
// the tree's own records. The flag between expanded and selectedChild is fixed at false here. The
// same id number names the same list later, as when Decide is asked for ListId(1).
TreePlacement Record(const char* label, const char* parent, NodeKind parentType, NodeKind mode, int id,
                     bool expanded = false, int selectedChild = -1) {
  return CMediaTree::MakeRecord(label, parent, parentType, mode, fixtures::ListId(id), expanded, false, selectedChild);
}

// Gives the four bytes of a value as they lie in memory, which is how the file's integers are
// compared.
std::string Word(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(TreeFile, RecordBytesAtTheirOffsets) {
  const TreePlacement record = Record("Title", "Folder", NODE_MEDIA_FOLDER, GROUP_GENRE, 3, true, 7);
  const std::string bytes = TreeFileBytes({record});
  // The count takes 4 bytes and one record 296: two texts of 128, three words, a 16-byte id and
  // three more words, so 256 + 12 + 16 + 12.
  ASSERT_EQ(bytes.size(), 4u + 296u);
  EXPECT_EQ(bytes.substr(0, 4), Word(1));
  const char* r = bytes.data() + 4;
  EXPECT_STREQ(r, "Title");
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

// The title is 126 single bytes and two double-byte characters. The first of those would need
// bytes 126 and 127, but byte 127 must stay zero, so the cut falls at 126 instead of leaving half
// a character.
TEST(TreeFile, LabelsAreCutTo127BytesOnAWholeCharacter) {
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
  // Comparing raw memory also covers the bytes behind each text, so these must survive the round
  // trip too.
  EXPECT_EQ(std::memcmp(read.data(), records.data(), 2 * sizeof(TreePlacement)), 0);
}

TEST(TreeFile, WholeLabelsTravelBehindTheRecordsAndAFormatOnlyWriterLosesOnlyThem) {
  TempFolder folder;
  const std::string path = folder.Join("Tree.DAT");
  const std::string title = u8"Sigur Rós", media = u8"Música", fits = "Plain";
  // The records carry the fallback form, with '?' for each character code page 932 lacks. The
  // whole titles go in separately through MakeTexts.
  std::vector<TreePlacement> records = {Record("Sigur R?s", "M?sica", NODE_MEDIA_FOLDER, GROUP_ALBUM, 1),
                                        Record("Plain", "ﾒﾃﾞｨｱﾙｰﾄ", NODE_ROOT, GROUP_ARTIST, 2)};
  const std::vector<PlacementTexts> texts = {CMediaTree::MakeTexts(records[0], title, media),
                                             CMediaTree::MakeTexts(records[1], fits, "")};
  EXPECT_TRUE(texts[1].label.text.empty()) << "a label that fits keeps nothing beside it";
  ASSERT_EQ(WriteTreeFile(path.c_str(), records, &texts), platform::kFileOk);
  const std::string bytes = folder.ReadFile("Tree.DAT");
  ASSERT_GT(bytes.size(), 4 + 2 * sizeof(TreePlacement));
  // The extra block starts right behind the last record, here at byte 4 + 2 * 296 = 596, and opens
  // with these four letters.
  EXPECT_EQ(bytes.substr(4 + 2 * sizeof(TreePlacement), 4), "VTRX");

  // A reader of the records alone gets them as before.
  std::vector<TreePlacement> read;
  ASSERT_EQ(ReadTreeFile(path.c_str(), &read), platform::kFileOk);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(std::memcmp(read.data(), records.data(), 2 * sizeof(TreePlacement)), 0);

  CMediaTree tree;
  RecordingMessages messages;
  ASSERT_EQ(tree.LoadPlacements(path.c_str()), platform::kFileOk);
  ASSERT_EQ(tree.placementTexts().size(), 2u);
  EXPECT_EQ(WholeFieldText(tree.placements()[0].label, 128, tree.placementTexts()[0].label), title);
  // A list not placed this run is written back with its whole texts.
  const std::string back = folder.Join("Back.DAT");
  ASSERT_EQ(tree.SavePlacements({}, back.c_str()), platform::kFileOk);
  EXPECT_EQ(tree.Decide(fixtures::ListId(1)).wholeFolderName, media);
  CMediaTree again;
  ASSERT_EQ(again.LoadPlacements(back.c_str()), platform::kFileOk);
  EXPECT_EQ(again.Decide(fixtures::ListId(1)).wholeFolderName, media);

  // Written back by the format alone (the records, nothing behind them) or
  // with a record changed, the whole texts are gone and none mismatches.
  records[0].parentLabel[0] = 'X';
  // Keeps the old count and the old block but puts the altered records between them, so the block
  // no longer belongs to the first record, whose parent label now starts with 'X'.
  const std::string changed = bytes.substr(0, 4) +
                              std::string(reinterpret_cast<const char*>(records.data()), 2 * sizeof(TreePlacement)) +
                              bytes.substr(4 + 2 * sizeof(TreePlacement));
  // Three files in turn: records with no block, a changed record before the old block, and a block
  // short of its last byte. All must still load, with the folder name falling back to the record's
  // own text.
  for (const std::string& file :
       {bytes.substr(0, 4 + 2 * sizeof(TreePlacement)), changed, bytes.substr(0, bytes.size() - 1)}) {
    folder.WriteFile("Cut.DAT", file);
    CMediaTree cut;
    ASSERT_EQ(cut.LoadPlacements(folder.Join("Cut.DAT").c_str()), platform::kFileOk);
    const PlacementDecision decision = cut.Decide(fixtures::ListId(1));
    EXPECT_EQ(decision.wholeFolderName, platform::Cp932ToUtf8(decision.folderName));
  }
}

TEST(TreeFile, MissingFileAnswersItsCause) {
  TempFolder folder;
  std::vector<TreePlacement> read;
  // A missing file has its own cause. An empty file that exists answers kFileOk with no records.
  EXPECT_EQ(ReadTreeFile(folder.Join("Tree.DAT").c_str(), &read), platform::kFileNotFound);
  EXPECT_TRUE(read.empty());
}

// Damaged files: the count is bounded by what the file holds.
TEST(TreeFile, CountBoundedByTheFile) {
  // Dropping the first 4 bytes leaves one bare 296-byte record, to be joined with any count.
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
    // Damage is no failure: the smaller of the count and the whole records present is read. A
    // count of 2 before one record and 100 bytes gives 1, and a negative count gives 0.
    EXPECT_EQ(ReadTreeFile(folder.Join("Tree.DAT").c_str(), &read), platform::kFileOk);
    EXPECT_EQ(read.size(), c.records);
  }
}

TEST(TreeFile, TextsWithoutZeroEndInTheirField) {
  TreePlacement record;
  // Fills every byte, so neither text has a zero of its own. The reader must place one in the last
  // of the 128 bytes, which leaves 127 characters.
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
