/*
 * Exercises a single catalogue item through its fixed-size record and the few words kept beside it
 * in memory. The tests write straight into the record, call one or two methods and read the same
 * bytes back, so they pin stored values as well as results. Each test makes its own items, and no
 * state passes between tests. The text tests rely on fields of 128 bytes with a terminating zero
 * inside that size.
 */
#include "catalogue/MediaItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Clock.h"

namespace {

TEST(MediaItem, ResetGivesTheDefaultRecord) {
  CMediaItem item;
  // Both values are made wrong first, so the checks prove what Reset() does and not just what the
  // constructor left.
  item.record.playCount = 7;
  item.searchMark = 1;
  item.Reset();
  EXPECT_EQ(std::string(item.record.magic, 4), "MPTI");
  EXPECT_EQ(item.record.recordSize, 1760u);
  EXPECT_EQ(item.record.version, 0x00020002u);
  EXPECT_EQ(item.record.flags, 0x40000000u);
  EXPECT_EQ(item.record.trackNumber, -1);
  EXPECT_EQ(item.record.genreCode, -1);
  EXPECT_EQ(item.record.playCount, 0u);
  EXPECT_EQ(item.searchMark, 0);
  // The default flags 0x40000000 have bit 30 set, one of the four top bits, so a fresh item is not
  // valid until its flags are filled in.
  EXPECT_FALSE(item.IsValid());
}

TEST(MediaItem, PlayableOnlyWithTheFourTopBitsClear) {
  // The border lies between bits 27 and 28: 0x0F000000 still plays, 0x10000000 does not. Low bits
  // such as 0x10 make no difference either way.
  const struct {
    std::uint32_t flags;
    bool playable;
  } cases[] = {
      {0x00000010, true},  {0x04000010, true},  {0x0F000000, true},  {0x10000000, false},
      {0x20000000, false}, {0x40000000, false}, {0x80000010, false},
  };
  CMediaItem item;
  for (const auto& c : cases) {
    item.record.flags = c.flags;
    EXPECT_EQ(item.IsValid(), c.playable) << std::hex << c.flags;
  }
}

TEST(MediaItem, CopyCarriesPlayDataAndInMemoryWords) {
  CMediaItem a;
  std::strcpy(a.record.title, "title");
  a.record.playCount = 3;
  a.record.lastPlayed = 1234567;
  a.lastFileError = 13;
  a.searchMark = 1;
  a.searchMark2 = 1;
  CMediaItem b(a);
  CMediaItem c;
  c = a;
  for (const CMediaItem* copy : {&b, &c}) {
    // Comparing raw bytes covers reserved fields and whatever follows a text's terminator, which a
    // field-by-field comparison could miss.
    EXPECT_EQ(std::memcmp(&copy->record, &a.record, sizeof a.record), 0);
    EXPECT_EQ(copy->lastFileError, 13);
    EXPECT_EQ(copy->searchMark, 1);
    EXPECT_EQ(copy->searchMark2, 1);
  }
}

TEST(MediaItem, AssignIdsMakesADistinctItemIdPerCall) {
  platform::Guid list;
  ASSERT_TRUE(platform::CreateGuid(&list));
  CMediaItem a, b;
  ASSERT_TRUE(a.AssignIds(list));
  ASSERT_TRUE(b.AssignIds(list));
  EXPECT_EQ(a.record.listId, list);
  EXPECT_FALSE(a.record.itemId.IsZero());
  EXPECT_NE(a.record.itemId, b.record.itemId);
  EXPECT_NE(a.record.itemId, list);
}

TEST(MediaItem, MarkPlayedAndResetPlayData) {
  CMediaItem item;
  item.record.playReserve = 9;
  item.record.reserved3 = 0xABCD;
  const std::int64_t before = platform::CurrentUnixTime();
  item.MarkPlayed();
  item.MarkPlayed();
  EXPECT_EQ(item.record.playCount, 2u);
  EXPECT_GE(item.record.lastPlayed, before);
  EXPECT_LE(item.record.lastPlayed, platform::CurrentUnixTime());
  item.ResetPlayData();
  EXPECT_EQ(item.record.playCount, 0u);
  EXPECT_EQ(item.record.lastPlayed, 0);
  EXPECT_EQ(item.record.playReserve, 0u);
  EXPECT_EQ(item.record.reserved3, 0xABCDu);  // stored unchanged
}

TEST(MediaItem, TrimAndClearTailsWorkOnAllSixTexts) {
  CMediaItem item;
  char* fields[] = {item.record.title, item.record.artist,  item.record.album,
                    item.record.year,  item.record.comment, item.record.genreName};
  for (char* f : fields) {
    std::memset(f, 'x', 128);
    // The 12 bytes are "ab", two blanks, a zero and "garbage"; the bytes behind them stay 'x'. The
    // field thus has blanks to trim and a dirty tail to clear.
    std::memcpy(f, "ab  \0garbage", 12);
  }
  std::memcpy(item.record.comment, "a b   ", 7);
  item.TrimTextFields();
  item.ClearTextTails();
  for (char* f : fields) {
    const std::string text(f);
    EXPECT_TRUE(text == "ab" || text == "a b") << text;
    // For "ab" this checks bytes 2 to 127, including the two that held blanks.
    for (std::size_t i = text.size(); i < 128; ++i) ASSERT_EQ(f[i], '\0');
  }
}

TEST(MediaItem, BoundedCopyKeepsAtMost126BytesOfALongText) {
  CMediaItem item;
  // 127 letters and the zero fill the 128 bytes exactly, so nothing is cut.
  const std::string fits(127, 'a');
  CMediaItem::BoundedCopy(item.record.title, 128, fits.c_str(), fits.size());
  EXPECT_EQ(std::string(item.record.title), fits);

  item.Reset();
  const std::string longText(300, 'b');
  CMediaItem::BoundedCopy(item.record.title, 128, longText.c_str(), longText.size());
  EXPECT_EQ(std::string(item.record.title), std::string(126, 'b'));
  EXPECT_EQ(item.record.title[127], '\0');

  // The byte before the last keeps what the field held.
  std::memset(item.record.artist, 'z', 128);
  CMediaItem::BoundedCopy(item.record.artist, 128, longText.c_str(), longText.size());
  EXPECT_EQ(item.record.artist[126], 'z');
  EXPECT_EQ(item.record.artist[127], '\0');

  // A source without a zero within its length is read no further.
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  CMediaItem::BoundedCopy(item.record.year, 128, unterminated, 3);
  EXPECT_EQ(std::string(item.record.year), "abc");
}

TEST(MediaItem, WideToNarrowConvertsToCodePage932) {
  CMediaItem item;
  const char16_t title[] = u"日本語のタイトル";
  // The length is in UTF-16 units without the terminator: 18 bytes / 2 - 1 = 8.
  ASSERT_TRUE(CMediaItem::WideToNarrow(title, sizeof title / 2 - 1, item.record.title, 128));
  EXPECT_EQ(std::string(item.record.title), "日本語のタイトル");
  const std::u16string longText(200, u'あ');
  ASSERT_TRUE(CMediaItem::WideToNarrow(longText.c_str(), longText.size(), item.record.album, 128));
  // Each あ takes two bytes in code page 932, so 126 bytes are 63 whole characters.
  EXPECT_EQ(std::string(item.record.album).size(), 126u);
}

}  // namespace
