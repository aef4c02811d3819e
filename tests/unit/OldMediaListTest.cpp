/*
 * Builds old cache files byte by byte, writes them to a temporary folder and reads them back. The
 * helpers nest: Word and Counted make the fields, Record joins them into one entry, and File puts
 * the header text, header block and record count in front. The reader has to consume exactly the
 * bytes of one record to find the INFO mark of the next. When a file breaks off or is malformed,
 * the records read before that point stay in the list.
 */
#include "export/OldMediaList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/File.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace {

// Copies the value's bytes in memory order, so the files are little-endian only on a little-endian
// machine, which the wideValue check relies on too.
std::string Word(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
std::string Counted(const std::string& bytes) { return Word(static_cast<std::uint32_t>(bytes.size())) + bytes; }

// The three values are n, n + 1 and n + 2. A valueLength above 4 is padded to match, so the bytes
// are really there and a refusal comes from the length itself.
std::string Record(int n, std::uint32_t valueLength = 4) {
  std::string r = "INFO";
  // The count covers the zero and the junk, 10 bytes for "text0". A reader that stopped at the
  // zero would take the junk for the next length.
  for (int i = 0; i < 6; ++i) r += Counted("text" + std::to_string(i) + std::string(1, '\0') + "junk");
  for (int i = 0; i < 3; ++i)
    r += Word(valueLength) + Word(static_cast<std::uint32_t>(n + i)) +
         std::string(valueLength > 4 ? valueLength - 4 : 0, 'v');
  r += Counted("\x93\xFA\x96\x7B") + Counted("");  // 日本
  r += Counted(Word(7));
  r += Counted(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
  r += std::string(16, 'a') + std::string(16, 'b');
  return r;
}

std::string File(const char* version, std::uint32_t count, const std::string& records) {
  return std::string("Borlacinth Cashfile header Ver") + version + std::string(1056, 'h') + Word(count) + records;
}

class OldMediaListTest : public ::testing::Test {
 protected:
  // Writes over the same file and reads into the same list, so the record counts in the tests also
  // show that a new read drops the earlier records.
  std::int32_t Read(const std::string& bytes) {
    folder.WriteFile("old.MFL", bytes);
    return list.ReadFile(folder.Join("old.MFL").c_str());
  }
  TempFolder folder;
  RecordingMessages messages;
  COldMediaList list;
};

TEST_F(OldMediaListTest, TheThreeLaterVersionsReadAlike) {
  for (const char* version : {"3.50", "3.55", "3.63"}) {
    ASSERT_EQ(Read(File(version, 2, Record(1) + Record(5))), COldMediaList::kOk) << version;
    ASSERT_EQ(list.records.size(), 2u);
    // The second record is checked because it is right only if the first was consumed to its exact
    // end. Record(5) gives the values 5, 6 and 7.
    const COldMediaRecord& r = list.records[1];
    EXPECT_EQ(r.texts[0], "text0");  // up to the first zero of its bytes
    EXPECT_EQ(r.texts[5], "text5");
    EXPECT_EQ(r.values[0], 5u);
    EXPECT_EQ(r.values[2], 7u);
    EXPECT_EQ(r.moreTexts[0], "\x93\xFA\x96\x7B");
    EXPECT_EQ(r.moreTexts[1], "");
    EXPECT_EQ(r.value, 7u);
    EXPECT_EQ(r.wideValue, 0x0807060504030201ULL);
    EXPECT_EQ(r.blocks[1][15], 'b');
    // The path takes bytes 512 to 767 of the header block.
    ASSERT_EQ(list.header.size(), 1056u);
    // The string ends at the first zero after the path. The bytes at 511 and 768 show that the
    // neighbours of the path field stay untouched.
    EXPECT_EQ(std::string(&list.header[512]), folder.Join("old.MFL"));
    EXPECT_EQ(list.header[511], 'h');
    EXPECT_EQ(list.header[767], '\0');
    EXPECT_EQ(list.header[768], 'h');
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OldMediaListTest, EveryRefusalHasItsResult) {
  const struct Case {
    const char* name;
    std::string bytes;
    std::int32_t result;
    std::size_t records;
  } cases[] = {
      {"Ver3.00", File("3.00", 1, Record(1)), COldMediaList::kVersion300, 0},
      {"another header", File("3.64", 1, Record(1)), COldMediaList::kNotCacheFile, 0},
      {"a media list file", "TDLE" + std::string(1156, '\0'), COldMediaList::kNotCacheFile, 0},
      {"shorter than a header text", "Borlacinth", COldMediaList::kNotCacheFile, 0},
      {"no records", File("3.63", 0, ""), COldMediaList::kNoRecords, 0},
      {"cut in the header block", File("3.63", 1, "").substr(0, 500), COldMediaList::kFileError, 0},
      {"a record without INFO", File("3.63", 2, Record(1) + "INFX" + Record(2).substr(4)), COldMediaList::kFileError,
       1},
      {"fewer records than the count", File("3.63", 3, Record(1) + Record(2)), COldMediaList::kFileError, 2},
      {"a count beyond any file", File("3.63", 0xFFFFFFFF, Record(1)), COldMediaList::kFileError, 1},
      {"a value longer than its member", File("3.63", 2, Record(1) + Record(2, 8)), COldMediaList::kFileError, 1},
      {"a text length beyond the file", File("3.63", 1, "INFO" + Word(0x7FFFFFFF) + "abc"), COldMediaList::kFileError,
       0},
  };
  // A record count is no promise: with 0xFFFFFFFF and one record present, that record is kept and
  // the attempt to read a second gives kFileError. The file cut to 500 bytes ends inside the
  // header block, since 34 bytes of header text leave only 466 of its 1056.
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.bytes), c.result) << c.name;
    EXPECT_EQ(list.records.size(), c.records) << c.name;
  }
}

TEST_F(OldMediaListTest, FileErrorsMapToTheirResultsAfterTheReport) {
  EXPECT_EQ(list.ReadFile(folder.Join("none.MFL").c_str()), COldMediaList::kNotFound);
  EXPECT_EQ(list.ReadFile(folder.Join("missing\\none.MFL").c_str()), COldMediaList::kBadPath);
  // A folder under the file's name exists but cannot be opened as a file, which sets this case
  // apart from the two missing paths.
  ASSERT_EQ(platform::CreateFolder(folder.Join("folder.MFL").c_str()), 0);
  EXPECT_EQ(list.ReadFile(folder.Join("folder.MFL").c_str()), COldMediaList::kAccessDenied);
  EXPECT_EQ(messages.shown.size(), 3u);
}

TEST(OldMediaRecord, ANewRecordReadsItsFieldsOnly) {
  TempFolder folder;
  folder.WriteFile("one.bin", Record(3) + "tail");
  platform::File file;
  ASSERT_EQ(file.Open(folder.Join("one.bin").c_str(), platform::File::kRead), 0);
  // The budget goes in as the bytes left and is counted down by the read: 176 for the record plus
  // 4 for "tail" leaves 4. The next read then finds "tail" where INFO should be.
  std::uint64_t remaining = Record(3).size() + 4;
  COldMediaRecord record;
  EXPECT_EQ(record.Read(file, &remaining), COldMediaRecord::kOk);
  EXPECT_EQ(remaining, 4u);
  EXPECT_EQ(record.Read(file, &remaining), COldMediaRecord::kNoInfo);
}

}  // namespace
