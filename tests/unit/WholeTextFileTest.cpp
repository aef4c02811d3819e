// The list file with whole texts, as a reader of the records alone sees it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base/KeptText.h"
#include "base/Result.h"
#include "catalogue/MediaItemList.h"
#include "catalogue/WholeTexts.h"
#include "support/TempFolder.h"

namespace {

// The list file as its format says: the 1160-byte header, then the header's
// count of records; the offset just behind the last one.
std::size_t EndOfRecords(const std::string& file) {
  auto word = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, file.data() + at, 4);
    return v;
  };
  std::uint32_t count = word(12);
  std::size_t at = 1160;
  auto text = [&] { at += 4 + word(at); };
  while (count-- > 0) {
    at += 16;
    for (int i = 0; i < 6; ++i) text();
    at += 8 + 28;
    for (int i = 0; i < 3; ++i) text();
    at += 8 + 88 + 16 + 16 + 24;
  }
  return at;
}

class WholeTextFileTest : public ::testing::Test {
 protected:
  std::string Bytes(const std::string& name) {
    std::ifstream in(temp_.hostPath() + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream out(temp_.hostPath() + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  void SaveTwo() {
    CMediaItem a, b;
    a.SetWholeText(WholeField::kTitle, u8"Hoppípolla");
    a.SetWholeText(WholeField::kFullPath, u8"C:\\m\\Sigur Rós.mp3");
    a.record.itemId.data1 = 1;
    b.SetWholeText(WholeField::kTitle, "Plain");
    b.record.itemId.data1 = 2;
    list_.AddTail(a);
    list_.AddTail(b);
    ASSERT_EQ(list_.Save(temp_.Join("l.MLF").c_str()), kResultOk);
  }
  TempFolder temp_;
  CMediaItemList list_;
};

TEST_F(WholeTextFileTest, AFormatOnlyReaderSeesTheRecordsAndAWriterOfThemLosesOnlyTheWholeTexts) {
  SaveTwo();
  const std::string file = Bytes("l.MLF");
  const std::size_t end = EndOfRecords(file);
  ASSERT_LT(end, file.size()) << "the addition lies behind the last record";
  EXPECT_EQ(file.substr(end, 4), "VWTX");
  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(temp_.Join("l.MLF").c_str()), kResultOk);
  const std::string whole = u8"Hoppípolla";
  EXPECT_EQ(loaded.GetAt(loaded.GetHeadPosition()).WholeText(WholeField::kTitle), whole);

  // Written back by the format alone, then loaded here.
  Put("b.MLF", file.substr(0, end));
  CMediaItemList back;
  ASSERT_EQ(back.Load(temp_.Join("b.MLF").c_str()), kResultOk);
  ASSERT_EQ(back.GetCount(), 2u);
  const CMediaItem& first = back.GetAt(back.GetHeadPosition());
  EXPECT_TRUE(first.wholeTexts.empty());
  EXPECT_EQ(std::memcmp(&first.record.title, &loaded.GetAt(loaded.GetHeadPosition()).record.title, 128), 0);
}

TEST_F(WholeTextFileTest, ADamagedAdditionIsPassedOverWithNothingElseLost) {
  SaveTwo();
  const std::string file = Bytes("l.MLF");
  const std::size_t end = EndOfRecords(file);
  std::string flipped = file;
  flipped[flipped.size() - 1] ^= 0x20;  // the checksum no longer holds
  std::string unknownId = file;
  unknownId[end + 20] ^= 0x7F;  // the first item id of the body, its checksum made good
  const std::uint32_t check = FieldCheck(std::string_view(unknownId).substr(end + 16));
  std::memcpy(&unknownId[end + 12], &check, 4);
  for (const std::string& bytes : {file.substr(0, file.size() - 3), flipped, unknownId}) {
    Put("d.MLF", bytes);
    CMediaItemList loaded;
    ASSERT_EQ(loaded.Load(temp_.Join("d.MLF").c_str()), kResultOk);
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_FALSE(loaded.GetAt(loaded.GetHeadPosition()).HasWholeText(WholeField::kTitle));
  }
}

TEST_F(WholeTextFileTest, TheHeadersTitleAndSearchFolderTravelWholeAndAreDroppedWhereTheFieldChanged) {
  const std::string title = u8"Sigur Rós", folder = u8"C:\\music\\Sigur Rós";
  list_.SetWholeTitle(title);
  list_.SetWholeSearchFolder(folder);
  EXPECT_TRUE(KeptFor(list_.header.title, sizeof list_.header.title, list_.wholeTitle));
  // No item has a whole text: the header's alone make the addition.
  CMediaItem plain;
  plain.record.itemId.data1 = 3;
  list_.AddTail(plain);
  ASSERT_EQ(list_.Save(temp_.Join("h.MLF").c_str()), kResultOk);
  const std::string file = Bytes("h.MLF");
  ASSERT_EQ(file.substr(EndOfRecords(file), 4), "VWTX");
  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(temp_.Join("h.MLF").c_str()), kResultOk);
  EXPECT_EQ(loaded.WholeTitle(), title);
  EXPECT_EQ(loaded.WholeSearchFolder(), folder);
  EXPECT_EQ(std::string(loaded.header.title), std::string(list_.header.title)) << "the fallback is stored as it was";

  // A program of the format alone renamed the list: its own title counts.
  std::string renamed = file;
  std::memset(&renamed[20], 0, 256);
  std::memcpy(&renamed[20], "New", 3);
  Put("r.MLF", renamed);
  CMediaItemList back;
  ASSERT_EQ(back.Load(temp_.Join("r.MLF").c_str()), kResultOk);
  EXPECT_EQ(back.WholeTitle(), "New");
  EXPECT_EQ(back.WholeSearchFolder(), folder) << "the field not changed keeps its text";
  // Set to a text that fits, the title keeps nothing beside it.
  back.SetWholeTitle("Fits");
  EXPECT_TRUE(back.wholeTitle.text.empty());
}

// The comment travels whole too, under a number that a reader of the
// addition's first texts passes over.
TEST_F(WholeTextFileTest, TheHeadersCommentTravelsWhole) {
  const std::string comment = u8"아이유의 노래\r\nlive in Reykjavík";
  list_.SetWholeComment(comment);
  EXPECT_TRUE(KeptFor(list_.header.comment, sizeof list_.header.comment, list_.wholeComment));
  ASSERT_EQ(list_.Save(temp_.Join("c.MLF").c_str()), kResultOk);
  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(temp_.Join("c.MLF").c_str()), kResultOk);
  EXPECT_EQ(loaded.WholeComment(), comment);
  EXPECT_EQ(std::string(loaded.header.comment), std::string(list_.header.comment));
  CMediaItemList copy;
  copy.CopyFrom(loaded);
  EXPECT_EQ(copy.WholeComment(), comment);
  loaded.Reset();
  EXPECT_EQ(loaded.WholeComment(), "");
}

// A removable medium found in another drive moves every path to that
// letter: the whole path moves with it and is saved, not dropped.
TEST_F(WholeTextFileTest, AWholePathFollowsItsMediumIntoAnotherDrive) {
  const std::string tail = u8":\\Sigur Rós\\Hoppípolla.mp3";
  CMediaItem a;
  a.SetWholeText(WholeField::kFullPath, "E" + tail);
  a.record.itemId.data1 = 1;
  list_.header.listFlags |= ListFlag::kRemovable;
  list_.AddTail(a);
  list_.driveLetter = 'G';
  ASSERT_EQ(list_.Save(temp_.Join("g.MLF").c_str()), kResultOk);
  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(temp_.Join("g.MLF").c_str()), kResultOk);
  const CMediaItem& item = loaded.GetAt(loaded.GetHeadPosition());
  ASSERT_TRUE(item.HasWholeText(WholeField::kFullPath));
  EXPECT_EQ(item.WholeText(WholeField::kFullPath), "G" + tail);
  loaded.driveLetter = 'H';
  EXPECT_EQ(loaded.GetAt(loaded.GetHeadPosition()).WholeText(WholeField::kFullPath), "H" + tail);
}

// The files a job passed over go behind the whole texts: both come back,
// and a reader of the records alone still sees the records.
TEST_F(WholeTextFileTest, ThePassedOverFilesFollowTheWholeTexts) {
  list_.passedOver = {{"C:\\m\\broken.mp3", 0x01D0000012345678ull, static_cast<Result>(0x80010802u), 0, false},
                      {u8"\x01C:\\m\\Sigur Rós", 0, static_cast<Result>(0x80010800u), 16, true}};
  SaveTwo();
  const std::string file = Bytes("l.MLF");
  const std::size_t end = EndOfRecords(file);
  EXPECT_EQ(file.substr(end, 4), "VWTX");
  EXPECT_NE(file.find("VPOF", end), std::string::npos);
  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(temp_.Join("l.MLF").c_str()), kResultOk);
  EXPECT_EQ(loaded.passedOver, list_.passedOver);
  EXPECT_TRUE(loaded.GetAt(loaded.GetHeadPosition()).HasWholeText(WholeField::kTitle));

  // Damaged, it is passed over alone.
  std::string flipped = file;
  flipped[flipped.size() - 1] ^= 0x01;
  Put("d.MLF", flipped);
  CMediaItemList damaged;
  ASSERT_EQ(damaged.Load(temp_.Join("d.MLF").c_str()), kResultOk);
  EXPECT_TRUE(damaged.passedOver.empty());
  EXPECT_TRUE(damaged.GetAt(damaged.GetHeadPosition()).HasWholeText(WholeField::kTitle));
}

}  // namespace
