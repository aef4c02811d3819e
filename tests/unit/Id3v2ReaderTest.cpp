/*
 * Checks the ID3v2 reader on tags built in memory. Frame makes one frame, Text puts the encoding
 * byte 0 before a text, and Tag adds the header, with version, padding and flags as options.
 * ReadTag runs the bytes through a new reader and hands back the result code with the filled
 * record. The later tests cover sizes that do not match the bytes present, where the walk over the
 * frames has to stop in time.
 */
#include "readers/Id3v2Reader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/results/Id3v2Results.h"
#include "support/AudioBytes.h"

namespace {

using audio::Frame;
using audio::Tag;
using audio::Text;

// Keeps the record beside the result code, because the reader that filled it is gone when ReadTag
// returns.
struct Read {
  Result result;
  MediaItemRecord record;
};

// A new reader for each call, so no field can carry over from an earlier tag.
Read ReadTag(const std::string& bytes) {
  CId3v2Reader reader;
  const Result result = reader.ReadFile(bytes.data(), bytes.size());
  return {result, reader.record};
}

// Low byte first: U+65E5 becomes E5 65. No byte order mark is written; callers put FF FE in front
// where the encoding needs it.
std::string Utf16Le(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return out;
}

// High byte first: U+65E5 becomes 65 E5, again without a byte order mark.
std::string Utf16Be(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  return out;
}

TEST(Id3v2Reader, AcceptsVersions23023124OnlyAndNeedsTheMagic) {
  const std::string frames = Frame("TIT2", Text("x"));
  struct Case {
    int major, revision;
    Result result;
  } cases[] = {{2, 0, kId3v2BadVersion}, {3, 0, kResultOk},        {3, 1, kResultOk},       {3, 2, kId3v2BadVersion},
               {4, 0, kResultOk},        {4, 1, kId3v2BadVersion}, {5, 0, kId3v2BadVersion}};
  for (const Case& c : cases) EXPECT_EQ(ReadTag(Tag(frames, c.major, c.revision)).result, c.result) << c.major;
  EXPECT_EQ(ReadTag("ID4" + Tag(frames).substr(3)).result, kId3v2NoTag);
  // Shorter than the magic itself, so it is no tag. In the next check the magic is complete but
  // the revision is missing, which counts as a bad version.
  EXPECT_EQ(ReadTag("ID").result, kId3v2NoTag);
  EXPECT_EQ(ReadTag("ID3\x03").result, kId3v2BadVersion);
  // The length is given because the literal holds zeros. The version is good here but the tag size
  // is cut off, so the reader gets as far as looking for frames and finds none.
  EXPECT_EQ(ReadTag(std::string("ID3\x03\x00\x00\x00", 7)).result, kId3v2NoFrames);
}

TEST(Id3v2Reader, TheNineFramesFillTheirFieldsAndTheTagBitIsSet) {
  // TPE1 and TIT1 write the same field, so their order in the tag decides the artist. The track
  // number stops at the slash of "07/12".
  const Read read = ReadTag(Tag(Frame("TIT2", Text("Title")) + Frame("TALB", Text("Album")) +
                                Frame("TYER", Text("1999")) + Frame("TCON", Text("(17)")) + Frame("TPE1", Text("A")) +
                                Frame("TIT1", Text("B")) + Frame("TRCK", Text("07/12"))));
  ASSERT_EQ(read.result, kResultOk);
  EXPECT_STREQ(read.record.title, "Title");
  EXPECT_STREQ(read.record.album, "Album");
  EXPECT_STREQ(read.record.year, "1999");
  EXPECT_STREQ(read.record.genreName, "(17)");  // not resolved
  EXPECT_EQ(read.record.genreCode, -1);
  EXPECT_STREQ(read.record.artist, "B");  // the later of TPE1 and TIT1
  EXPECT_EQ(read.record.trackNumber, 7);
  EXPECT_EQ(read.record.flags, ItemFlag::kNotRead | ItemFlag::kId3v2);

  // The version 4 date frame goes into the same field as TYER and is not cut to a four-digit year.
  const Read v4 = ReadTag(Tag(Frame("TDRC", Text("2004-05"), 4), 4));
  EXPECT_STREQ(v4.record.year, "2004-05");
}

TEST(Id3v2Reader, OnlyOtherFramesGiveNoFrames) {
  // Both frames are well formed and are stepped over by their size, but a frame the reader does
  // not use does not count towards success.
  const Read read = ReadTag(Tag(Frame("TXXX", Text("d\0v")) + Frame("APIC", std::string(3000, 'p'))));
  EXPECT_EQ(read.result, kId3v2NoFrames);
  EXPECT_STREQ(read.record.title, "");
}

TEST(Id3v2Reader, TrackNumbers) {
  // The number is read from the front after blanks, and a value below 1 or without leading digits
  // gives -1. Dropped zero bytes do not use up the 63 collected ones: 100 zeros and "9" give 9,
  // whereas 63 blanks push the "8" out.
  struct Case {
    std::string value;
    int track;
  } cases[] = {
      {Text("07/12"), 7},
      {Text("0"), -1},
      {Text("-3"), -1},
      {Text("  12abc"), 12},
      {Text("x1"), -1},
      {Text(""), -1},
      {"\x01\xFF\xFE" + Utf16Le(u"5"), 5},
      {"\x01\xFE\xFF" + Utf16Be(u"15/20"), 15},
      {std::string("\x00", 1) + std::string(100, '\0') + "9", 9},  // zero bytes dropped
      {Text(std::string(63, ' ') + "8"), -1},                      // only 63 bytes are collected
  };
  for (const Case& c : cases) EXPECT_EQ(ReadTag(Tag(Frame("TRCK", c.value))).record.trackNumber, c.track) << c.value;
}

TEST(Id3v2Reader, LongTextsAreCutAfter126BytesOr127WholeCharacters) {
  // The limit and the cut differ by one: a text of 127 bytes fits and stays whole, while a longer
  // one is cut to 126.
  const Read stored = ReadTag(Tag(Frame("TIT2", Text(std::string(200, 'a')))));
  EXPECT_EQ(std::string(stored.record.title), std::string(126, 'a'));
  const Read exact = ReadTag(Tag(Frame("TIT2", Text(std::string(127, 'a')))));
  EXPECT_EQ(std::string(exact.record.title), std::string(127, 'a'));

  // 70 日 in UTF-16 are 140 bytes of code page 932: 63 whole characters fit.
  const Read wide = ReadTag(Tag(Frame("TIT2", "\x01\xFF\xFE" + Utf16Le(std::u16string(70, u'\u65E5')))));
  std::string expected;
  // 63 characters take 126 bytes; a 64th would need 128, and half a character must not be written.
  for (int i = 0; i < 63; ++i) expected += "\x93\xFA";
  EXPECT_EQ(std::string(wide.record.title), expected);
}

TEST(Id3v2Reader, TextEncodings) {
  // The first byte picks the encoding, and the stored result is code page 932 in each case. The
  // text ends at the first zero character, two bytes wide in UTF-16, so the "x" behind it is lost.
  // Literals are split where letters such as "abc" follow a hex escape, which would otherwise
  // swallow them as hex digits.
  struct Case {
    std::string value;
    std::string text;
  } cases[] = {
      {Text("\x93\xFA\x96\x7B"), "\x93\xFA\x96\x7B"},  // code page 932 as stored
      {"\x01\xFF\xFE" + Utf16Le(u"\u65E5\u672C") + std::string(2, '\0') + Utf16Le(u"x"), "\x93\xFA\x96\x7B"},
      {"\x01\xFE\xFF" + Utf16Be(u"\u65E5\u672C"), "\x93\xFA\x96\x7B"},
      {"\x02" + Utf16Be(u"\u30BD\u30EB"), "\x83\x5C\x83\x8B"},  // ソル
      {"\x03\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"},
      {"\x03\xEF\xBB\xBF"
       "abc",
       "abc"},
      {"\x01\xFF\xFE" + Utf16Le(u"a\u20AC"), "a?"},  // what code page 932 cannot hold
      {Text(std::string("ab\0cd", 5)), "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(ReadTag(Tag(Frame("TALB", c.value))).record.album), c.text);
}

TEST(Id3v2Reader, EmptyValuesLeaveTheFieldAndATextThatEndsAtOnceClearsIt) {
  // The two later TIT2 frames hold an encoding byte, or that and a byte order mark, but no text,
  // so "kept" survives. The second TALB does have text bytes, a lone terminator, and that empty
  // text replaces "gone".
  const Read read =
      ReadTag(Tag(Frame("TIT2", Text("kept")) + Frame("TIT2", std::string(1, '\0')) + Frame("TIT2", "\x01\xFF\xFE") +
                  Frame("TALB", Text("gone")) + Frame("TALB", std::string(2, '\0'))));
  ASSERT_EQ(read.result, kResultOk);
  EXPECT_STREQ(read.record.title, "kept");
  EXPECT_STREQ(read.record.album, "");
}

TEST(Id3v2Reader, CommentTextWithoutLanguageAndDescription) {
  // The value is the encoding byte, three bytes of language, a description up to its terminator,
  // then the text. In UTF-16 the terminator is two bytes and the text brings its own byte order
  // mark. Without a terminator all the rest is description and the comment is empty.
  struct Case {
    std::string value;
    const char* comment;
  } cases[] = {
      {std::string("\0eng", 4) + std::string("desc\0The text", 13), "The text"},
      {std::string("\0eng\0Only text", 14), "Only text"},
      {"\x01"
       "eng\xFF\xFE" +
           Utf16Le(u"d") + std::string(2, '\0') + "\xFF\xFE" + Utf16Le(u"\u65E5"),
       "\x93\xFA"},
      {std::string("\x03"
                   "eng\0\xE6\x97\xA5",
                   8),
       "\x93\xFA"},
      {std::string("\0engno terminator", 17), ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(ReadTag(Tag(Frame("COMM", c.value))).record.comment, c.comment);
}

TEST(Id3v2Reader, FormatFlagsMoveTheValueButNotTheNextFrame) {
  // Extra bytes stand before the encoding byte and add up: one for 0x40, four for 0x01, so five
  // for 0x41. If they were not skipped, "g" would be taken for the encoding.
  struct Case {
    int flags;
    std::string extra;
  } cases[] = {{0x40, "g"}, {0x04, "g"}, {0x01, "abcd"}, {0x80, "abcd"}, {0x41, "abcde"}, {0x00, ""}};
  for (const Case& c : cases) {
    // The stored size of TIT2 includes the extra bytes. The step to TALB must use that size alone,
    // or the extra bytes would be counted twice.
    const std::string tag = Tag(Frame("TIT2", c.extra + Text("Moved"), 4, c.flags) + Frame("TALB", Text("Next"), 4), 4);
    const Read read = ReadTag(tag);
    EXPECT_STREQ(read.record.title, "Moved") << c.flags;
    EXPECT_STREQ(read.record.album, "Next") << c.flags;
  }
  // Extra bytes beyond a tiny frame: the frame counts, its field stays.
  const Read tiny = ReadTag(Tag(Frame("TIT2", "ab", 4, 0x81) + Frame("TALB", Text("Next"), 4), 4));
  EXPECT_STREQ(tiny.record.title, "");
  EXPECT_STREQ(tiny.record.album, "Next");
}

TEST(Id3v2Reader, GeobStepsOverOneMoreByte) {
  // A GEOB of stored size n is followed by the next frame n + 1 bytes on.
  const Read read = ReadTag(Tag(Frame("GEOB", "obj") + "X" + Frame("TIT2", Text("After"))));
  EXPECT_STREQ(read.record.title, "After");
  // Without the added byte the walk lands on the "I" of TIT2, so the id does not match and the
  // title stays empty.
  const Read exact = ReadTag(Tag(Frame("GEOB", "obj") + Frame("TIT2", Text("Lost"))));
  EXPECT_STREQ(exact.record.title, "");
}

TEST(Id3v2Reader, VersionFourSizesAreSevenBitBytes) {
  const std::string value = Text(std::string(200, 'v'));
  // 201 bytes: 7-bit bytes 01 49; read as big-endian they would be 0x0149.
  const Read read = ReadTag(Tag(Frame("TIT2", value, 4) + Frame("TALB", Text("Next"), 4), 4));
  // 201 is 1 * 128 + 73. Read as 0x0149 it would be 329, and the walk would go 128 bytes too far
  // and miss TALB.
  EXPECT_STREQ(read.record.album, "Next");
}

TEST(Id3v2Reader, ExtendedHeaderIsSkippedInBothVersions) {
  const std::string frames = Frame("TIT2", Text("Title"));
  // Version 3: size 6 without its own 4 bytes; version 4: size 6 with them.
  const std::string v3 = audio::BigEndian(6) + std::string(6, '\0');
  const std::string v4 = audio::SyncSafe(6) + std::string("\x01\x00", 2);
  // The header flag 0x40 announces the extended header. Treating both versions' sizes alike would
  // start the walk four bytes off.
  EXPECT_STREQ(ReadTag(Tag(v3 + frames, 3, 0, 16, 0x40)).record.title, "Title");
  EXPECT_STREQ(ReadTag(Tag(v4 + frames, 4, 0, 16, 0x40)).record.title, "Title");
  // An extended header reaching far past the tag leaves no room for frames.
  EXPECT_EQ(ReadTag(Tag(audio::BigEndian(0xFFFFFFF0) + frames, 3, 0, 16, 0x40)).result, kId3v2NoFrames);
}

TEST(Id3v2Reader, HostileSizesReadOnlyWhatIsThere) {
  // A tag size beyond the file: the frames that are there are read.
  std::string big = Tag(Frame("TIT2", Text("Here")), 3, 0, 0);
  // Bytes 6 to 9 of the tag header hold its size; this is the largest value that four 7-bit bytes
  // can hold.
  big.replace(6, 4, audio::SyncSafe(0x0FFFFFFF));
  EXPECT_STREQ(ReadTag(big).record.title, "Here");
  // A frame running past the area ends the walk before it.
  std::string cut = Tag(Frame("TALB", Text("First")) + Frame("TIT2", Text("Cut")), 3, 0, 0);
  // There is no padding, so the two bytes come off the value of the last frame, and both its size
  // and the tag's now promise more than is there.
  cut.resize(cut.size() - 2);
  const Read read = ReadTag(cut);
  EXPECT_STREQ(read.record.album, "First");
  EXPECT_STREQ(read.record.title, "");
  // A frame of size 0xFFFFFFFF, and GEOB's + 1 on it.
  for (const char* id : {"TIT2", "GEOB"}) {
    // In 32 bits 0xFFFFFFFF + 1 is 0, so a GEOB step computed that way would seem to fit. Both ids
    // must end the walk without a frame.
    const std::string huge = Tag(id + audio::BigEndian(0xFFFFFFFF) + std::string(2, '\0') + "x");
    EXPECT_EQ(ReadTag(huge).result, kId3v2NoFrames) << id;
  }
  // Padding ends the walk.
  EXPECT_EQ(ReadTag(Tag(Frame("TIT2", Text("P")), 3, 0, 100)).result, kResultOk);
}

TEST(Id3v2Reader, AnUnpaddedTagsLastFrameEndsAtTheTagsEnd) {
  // Many taggers write no padding; the audio follows the last frame at once.
  for (int version : {3, 4}) {
    const std::string frames = Frame("TALB", Text("First"), version) + Frame("TIT2", Text("Last"), version);
    // The last frame ends exactly where the tag does and must still be accepted. A check that
    // asked for even one more byte would lose "Last".
    const Read read = ReadTag(Tag(frames, version, 0, 0) + audio::Mpeg1Frame());
    EXPECT_STREQ(read.record.album, "First") << version;
    EXPECT_STREQ(read.record.title, "Last") << version;
  }
}

// ParseFrames takes the frames without a tag header, so the caller passes the version.
TEST(Id3v2Reader, ParseFramesOnABlock) {
  CId3v2Reader reader;
  const std::string area = Frame("TIT2", Text("Block"));
  EXPECT_EQ(reader.ParseFrames(area.data(), area.size(), 3), kResultOk);
  EXPECT_STREQ(reader.record.title, "Block");
  // Nine bytes are less than the ten of a frame header. The reader is the same one as above, so
  // the result shows that a frame found by an earlier call does not count for this one.
  EXPECT_EQ(reader.ParseFrames(area.data(), 9, 3), kId3v2NoFrames);
}

}  // namespace
