/*
 * Checks the reader of the 128-byte ID3v1 tag at the end of a file held in memory. The tests put
 * filler audio before a built tag, change single bytes of it by offset, and compare the result
 * code and the fields of the reader's record.
 */
#include "readers/Id3v1Reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/results/Id3v1Results.h"
#include "support/AudioBytes.h"

namespace {

// 300 filler bytes make the file longer than the tag, as the reader turns down a file that is
// nothing but a tag.
std::string Audio() { return std::string(300, '\x55'); }

TEST(Id3v1Reader, ShortFilesAndFilesWithoutATag) {
  CId3v1Reader reader;
  const std::string tagOnly = audio::Id3v1("t", "a", "b", "2001", "c", 1);
  EXPECT_EQ(reader.ReadFile(tagOnly.data(), tagOnly.size()), kId3v1FileTooShort);
  EXPECT_STREQ(reader.record.title, "");
  EXPECT_EQ(reader.record.flags, ItemFlag::kNotRead);
  EXPECT_EQ(reader.ReadFile("", 0), kId3v1FileTooShort);
  // Same length as a file with a tag, but the three magic bytes are spoiled, so the length check
  // passes and the magic check fails.
  const std::string noTag = Audio() + "TAX" + tagOnly.substr(3);
  EXPECT_EQ(reader.ReadFile(noTag.data(), noTag.size()), kId3v1NoTag);
  EXPECT_EQ(reader.record.trackNumber, -1);
}

TEST(Id3v1Reader, Version11ByByte125) {
  // The comment starts at 3 + 30 + 30 + 30 + 4 = 97, so 28 bytes of it end just before byte 125. A
  // zero there makes byte 126 the track number, and 0 is kept as a track. Anything else makes both
  // bytes comment text, 30 in all, and the track stays -1.
  struct Case {
    char byte125, byte126;
    const char* comment;
    int track;
    std::uint32_t flag;
  } cases[] = {
      {'\0', '\x07', "28 bytes of comment, exactly", 7, ItemFlag::kId3v11},
      {'\0', '\0', "28 bytes of comment, exactly", 0, ItemFlag::kId3v11},
      {'x', '\xC8', "28 bytes of comment, exactlyx\xC8", -1, ItemFlag::kId3v10},
  };
  for (const Case& c : cases) {
    std::string tag = audio::Id3v1("t", "a", "b", "2001", "28 bytes of comment, exactly", 255);
    tag[125] = c.byte125;
    tag[126] = c.byte126;
    const std::string file = Audio() + tag;
    CId3v1Reader reader;
    ASSERT_EQ(reader.ReadFile(file.data(), file.size()), kResultOk);
    EXPECT_STREQ(reader.record.comment, c.comment);
    EXPECT_EQ(reader.record.trackNumber, c.track);
    // A successful read adds the version flag and leaves kNotRead set.
    EXPECT_EQ(reader.record.flags, ItemFlag::kNotRead | c.flag);
    EXPECT_EQ(reader.record.genreCode, 255);  // stored as it is, not -1
  }
}

TEST(Id3v1Reader, TextsEndAtZeroLoseTrailingBlanksAndLeaveNoStaleBytes) {
  std::string tag = audio::Id3v1("ABC" + std::string(27, ' '), std::string(30, ' '), "", "1999", "c", 3);
  // The album starts at 3 + 30 + 30 = 63. The "yz" behind the zero must not reach the record.
  tag.replace(63, 4, std::string("x\0yz", 4));
  const std::string file = Audio() + tag;
  CId3v1Reader reader;
  // Filled beforehand so that the loop below can tell whether the reader clears the rest of the
  // field or merely ends the text with a zero.
  std::memset(reader.record.album, 'q', sizeof reader.record.album);
  ASSERT_EQ(reader.ReadFile(file.data(), file.size()), kResultOk);
  EXPECT_STREQ(reader.record.title, "ABC");
  EXPECT_STREQ(reader.record.artist, "");
  EXPECT_STREQ(reader.record.album, "x");
  EXPECT_STREQ(reader.record.year, "1999");
  EXPECT_EQ(reader.record.genreCode, 3);
  for (std::size_t i = 1; i < sizeof reader.record.album; ++i) EXPECT_EQ(reader.record.album[i], '\0');
}

TEST(Id3v1Reader, ThirtyByteTextsWithoutZeroKeepAllThirtyBytesAndCodePage932AsItIs) {
  const std::string title = "\x93\xFA\x96\x7B" + std::string(26, 'T');  // 日本 and 26 T
  // The comment has no zero at byte 125, so this tag counts as version 1.0 and all 30 bytes belong
  // to the text.
  const std::string file = Audio() + audio::Id3v1(title, "a", "b", "2001", std::string(30, 'C'), 0);
  CId3v1Reader reader;
  ASSERT_EQ(reader.ReadFile(file.data(), file.size()), kResultOk);
  EXPECT_EQ(std::string(reader.record.title), title);
  EXPECT_EQ(std::string(reader.record.comment), std::string(30, 'C'));
  EXPECT_EQ(reader.record.flags & ItemFlag::kId3v10, ItemFlag::kId3v10);
}

}  // namespace
