/*
 * Pins the bytes WriteCSV puts out for a small list, and what it answers and leaves on disk when
 * it refuses or fails. The fixture tests run a row of field codes over a three-item list, changed
 * as a test needs, and read back the file from a temporary folder. Codes 0 to 16 pick a column and
 * 17 ends the line; 18 and -1 stand for codes out of range.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"
#include "export/CsvFields.h"
#include "export/MediaListCsv.h"
#include "support/FailingReplace.h"
#include "support/ListFixtures.h"
#include "support/TempFolder.h"

namespace {

class CsvExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.items.header.listFlags = ListFlag::kFixed | ListFlag::kScanned;
    for (int i = 0; i < 3; ++i) list.items.AddTail(fixtures::MakeItem(i));
  }
  // Writes with the given slots (the rest holding the end code) and answers
  // the file, or the result as text when it is not 0.
  std::string Write(std::initializer_list<std::int32_t> codes, Result expected = kResultOk) {
    // Takes at most kCsvSlotCount codes, as the copy below has no bound of its own.
    std::int32_t slots[kCsvSlotCount];
    for (std::int32_t& slot : slots) slot = CsvField::kEnd;
    std::size_t i = 0;
    for (std::int32_t code : codes) slots[i++] = code;
    // A wrong result is only recorded, so the file is still read and the caller's comparison runs
    // too.
    EXPECT_EQ(WriteCSV(list, folder.Join("out.csv").c_str(), slots), expected);
    return folder.ReadFile("out.csv");
  }
  // Hands the array over as it is: the caller fills all the slots, and no end code is added.
  std::string Write18(const std::int32_t* slots, Result expected = kResultOk) {
    EXPECT_EQ(WriteCSV(list, folder.Join("out.csv").c_str(), slots), expected);
    return folder.ReadFile("out.csv");
  }

  TempFolder folder;
  CMediaList list;
};

TEST_F(CsvExportTest, TitleArtistAndPlayingTime) {
  // Text is quoted and numbers are bare, and a comma follows the last field too, before the CR LF.
  EXPECT_EQ(Write({3, 1, 16, 17}),
            "\"Title 0\",\"Artist 0\",200,\r\n\"Title 1\",\"Artist 1\",201,\r\n\"Title 2\",\"Artist 2\",202,\r\n");
}

TEST_F(CsvExportTest, LineNumbersCountFromZero) { EXPECT_EQ(Write({0, 17}), "0,\r\n1,\r\n2,\r\n"); }

TEST_F(CsvExportTest, EveryFieldHasItsFormat) {
  list.Clear();
  CMediaItem item = fixtures::MakeItem(4);
  item.record.trackNumber = -1;
  item.record.genreCode = -1;
  item.record.streamFacts.channelMode = 1;
  CopyText(item.record.title, sizeof item.record.title, "say \"hi\"");
  // These code page 932 bytes must come out unchanged, as the export does not recode text.
  CopyText(item.record.album, sizeof item.record.album, "\x89\xB9\x8A\x79");  // 音楽
  list.items.AddTail(item);
  EXPECT_EQ(Write({4, 6, 17}), "-1,-1,\r\n");
  EXPECT_EQ(Write({3, 17}), "\"say \"hi\"\",\r\n");
  EXPECT_EQ(Write({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}),
            "0,\"Artist 1\",\"\x89\xB9\x8A\x79\",\"say \"hi\"\",-1,\"Rock\",-1,\"2004\",\"track4\",\"Album\","
            "\"D:\\music\\Album\\track4.mp3\",1,1,44100,128,1,204,\r\n");
}

// Another coding's rate is the whole one, where the 16-bit field holds 0;
// its version and layer are the 0 it stores.
TEST_F(CsvExportTest, ARateAbove65535HzIsWrittenWhole) {
  list.Clear();
  CMediaItem item = fixtures::MakeItem(1);
  StreamFacts& f = item.record.streamFacts;
  f.version = 0;
  f.layer = 0;
  f.coding = StreamFacts::kCodingFlac;
  f.samplingRate = 0;
  f.fullSamplingRate = 192000;
  list.items.AddTail(item);
  EXPECT_EQ(Write({11, 12, 13, 17}), "0,0,192000,\r\n");
}

TEST_F(CsvExportTest, ACdRomListInDriveFGivesFPaths) {
  list.items.header.listFlags = ListFlag::kRemovable | ListFlag::kScanned;
  list.items.driveLetter = 'F';
  const std::string text = Write({10, 17});
  // The fixture's items are stored with D: paths; for a removable list the letter comes from
  // driveLetter instead.
  EXPECT_EQ(text.substr(0, 4), "\"F:\\");
  EXPECT_EQ(text.find("\"D:"), std::string::npos);
}

TEST_F(CsvExportTest, AnUnknownCodeStopsWithWhatWasWrittenKept) {
  // Only the first item's title gets out: code 18 ends the whole export, so neither a line end nor
  // a second row follows.
  EXPECT_EQ(Write({3, 18, 17}, kCsvBadField), "\"Title 0\",");
  EXPECT_EQ(Write({-1, 17}, kCsvBadField), "");
}

TEST_F(CsvExportTest, SlotsWithoutTheEndCodeEndTheLineAfterTheLast) {
  std::int32_t slots[kCsvSlotCount];
  for (std::int32_t& slot : slots) slot = CsvField::kNumber;
  const std::string line = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\r\n";
  // Only the first row is compared, since the rows after it count on with 1 and 2.
  EXPECT_EQ(Write18(slots).substr(0, line.size()), line);
}

TEST_F(CsvExportTest, AListNeverFilledIsRefused) {
  // The three items are still in the list, so it is the flags that bring the refusal, not an empty
  // list.
  list.items.header.listFlags = ListFlag::kNew;
  std::int32_t slots[kCsvSlotCount] = {3, 17};
  EXPECT_EQ(WriteCSV(list, folder.Join("out.csv").c_str(), slots), kCsvNoItems);
  // The refusal comes before any file is made; a bad code, by contrast, leaves an empty one.
  EXPECT_EQ(folder.ReadFile("out.csv"), "<missing>");
  EXPECT_STREQ(CsvResultMessage(kCsvNoItems), "不明なｴﾗｰが発生しました。");
}

TEST_F(CsvExportTest, AFailedWriteKeepsTheOldFile) {
  const std::string name(240, 'c');
  folder.WriteFile(name, "old");
  std::int32_t slots[kCsvSlotCount] = {3, 17};
  // Made only after the old file is in place, so that it bears on the export alone.
  FailingReplace failing;
  EXPECT_EQ(WriteCSV(list, folder.Join(name).c_str(), slots), kListFileError);
  EXPECT_NE(list.items.lastFileError, 0);
  EXPECT_EQ(folder.ReadFile(name), "old");
}

TEST(CsvFields, NamesInCodeOrder) {
  EXPECT_STREQ(CsvFieldName(0), "番号");
  EXPECT_STREQ(CsvFieldName(3), "ﾄﾗｯｸ名");
  EXPECT_STREQ(CsvFieldName(16), "演奏時間");
  // The end code has a name although it writes no column; the first codes without one are 18 and
  // -1.
  EXPECT_STREQ(CsvFieldName(17), "終端");
  EXPECT_EQ(CsvFieldName(18), nullptr);
  EXPECT_EQ(CsvFieldName(-1), nullptr);
}

}  // namespace
