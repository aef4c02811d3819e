/*
 * Checks the conversions between code page 932, UTF-16 and UTF-8, and the test for lead bytes.
 * Text must survive a round trip, odd or broken bytes must decode to fixed characters, and
 * characters the code page lacks must become question marks without the conversion failing.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePage, RoundTripsJapaneseThroughUtf16AndUtf8) {
  // The second byte of ソ is 0x5C, the same as a backslash, so a conversion that went byte by byte
  // would break it.
  const std::string text = "ﾒﾃﾞｨｱﾘｽﾄ 表示 ソ\\ abc";
  // u8 literals keep their UTF-8 bytes; plain ones are code page 932.
  EXPECT_EQ(platform::Cp932ToUtf8(text), std::string(u8"ﾒﾃﾞｨｱﾘｽﾄ 表示 ソ\\ abc"));
  EXPECT_EQ(platform::Utf8ToCp932(platform::Cp932ToUtf8(text)), text);
  std::string back;
  ASSERT_TRUE(platform::Utf16ToCp932(platform::Cp932ToUtf16(text), &back));
  EXPECT_EQ(back, text);
}

TEST(CodePage, DecodesLikeTheSystem) {
  const struct {
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      {"\x80", u"\u0080"},     {"\xA0\xFD\xFE\xFF", u"\uF8F0\uF8F1\uF8F2\uF8F3"},
      {"\x81\x20", u"\u30FB"},  // a broken pair is one ・
      {"a\x81", u"a\u30FB"},    // so is a lead byte at the end
      {"\x85\x40", u"\u30FB"}, {"\x81\x60", u"\uFF5E"},
      {"\x81\x5F", u"\uFF3C"}, {"\xED\x40", u"\u7E8A"},
      {"\x87\x40", u"\u2460"}, {"\xB1", u"\uFF71"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::Cp932ToUtf16(c.bytes), c.wide) << c.bytes;
}

TEST(CodePage, EncodesUnmappableCharactersAsQuestionMarks) {
  std::string out;
  ASSERT_TRUE(platform::Utf16ToCp932(u"\u20AC\u30F7x", &out));
  EXPECT_EQ(out, "??x");
  // This character takes two UTF-16 units, a surrogate pair, and each unit gives its own question
  // mark.
  ASSERT_TRUE(platform::Utf16ToCp932(u"\U0001F600", &out));
  EXPECT_EQ(out, "??");
}

TEST(CodePage, LeadBytes) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(platform::IsLeadByte(static_cast<unsigned char>(c)), (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
        << c;
}

}  // namespace
