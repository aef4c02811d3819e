#include "base/StringTool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/RecordingMessages.h"

namespace {

std::string Convert(const std::string& source, int level, std::size_t size = 256) {
  std::string out(size + 8, '\x7F');  // guard bytes behind the destination
  CStringTool::Convert(&out[0], source.c_str(), size, level);
  for (std::size_t i = size; i < out.size(); ++i) EXPECT_EQ(out[i], '\x7F') << "written past the destination";
  return std::string(out.c_str());
}

struct LevelCase {
  const char* source;
  int level;
  const char* expected;
};

const LevelCase kLevels[] = {
    // Two letters, a blank and a letter: full width upper case, no blank.
    {"ab c", CStringTool::kFullWidth, "\x82\x60\x82\x61\x82\x62"},
    {"ab c", CStringTool::kUpperCase, "AB C"},
    {"ab c", CStringTool::kNoSpaces, "ABC"},
    {"ab c", CStringTool::kCopy, "ab c"},
    {"ab c", 9, "ab c"},  // an unknown level only copies
    {"a-b!", CStringTool::kNoSymbols, "\x82\x60\x82\x61"},
    {"a-b!", CStringTool::kFullWidth, "\x82\x60\x81\x7C\x82\x61\x81\x49"},
    // Half-width ｼﾞｬｽﾞ and an ideographic space: one key with ジャズ.
    {"\xBC\xDE\xAC\xBD\xDE\x81\x40", CStringTool::kFullWidth, "\x83\x57\x83\x83\x83\x59"},
    // 表 has a backslash as its second byte and stays whole.
    {"\x95\x5C \x95\x5C", CStringTool::kNoSpaces, "\x95\x5C\x95\x5C"},
};

TEST(StringTool, LevelsAreCumulative) {
  for (const LevelCase& c : kLevels) EXPECT_EQ(Convert(c.source, c.level), c.expected) << c.source << " " << c.level;
}

TEST(StringTool, EmptySourceGivesEmptyTextAtEveryLevel) {
  for (int level = 0; level <= 4; ++level) EXPECT_EQ(Convert("", level), "");
}

TEST(StringTool, OverlongKeyIsCutAfterAWholeCharacter) {
  // 200 half-width letters become 400 bytes at full width: the key keeps
  // the first 127 full-width letters and never writes past its 256 bytes.
  const std::string longName(200, 'a');
  const std::string key = Convert(longName, CStringTool::kFullWidth, 256);
  EXPECT_EQ(key.size(), 254u);
  EXPECT_EQ(key.substr(0, 2), "\x82\x60");
  EXPECT_EQ(key.substr(252), "\x82\x60");
  // A destination of 4 bytes holds one full-width letter and the zero.
  EXPECT_EQ(Convert("abc", CStringTool::kFullWidth, 4), "\x82\x60");
  EXPECT_EQ(Convert("abcdef", CStringTool::kCopy, 4), "abc");
}

// The key level's one pass against the steps, for texts mixing every kind
// of character (blanks, half-width kana before and without their marks,
// broken and lone lead bytes, backslash trails), at sizes that cut them.
TEST(StringTool, KeyLevelInOnePassEqualsTheSteps) {
  // Whole characters, and units that are none (lone lead bytes, broken
  // pairs): a text with one of those is left to the steps as a whole.
  std::vector<std::string> characters, units;
  for (int b = 1; b < 0x100; ++b) {
    const std::string single(1, static_cast<char>(b));
    (platform::IsLeadByte(static_cast<unsigned char>(b)) ? units : characters).push_back(single);
  }
  for (int lead : {0x81, 0x82, 0x83, 0x84, 0x87, 0x88, 0x95, 0x9F, 0xE0, 0xEA, 0xED, 0xFA, 0xFC})
    for (int trail = 1; trail < 0x100; trail += 3) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      (trail >= 0x40 && trail != 0x7F && trail <= 0xFC ? characters : units).push_back(pair);
    }
  for (int kana = 0xA1; kana <= 0xDF; ++kana)
    for (int mark : {0xDE, 0xDF}) characters.push_back({static_cast<char>(kana), static_cast<char>(mark)});
  units.insert(units.end(), characters.begin(), characters.end());
  std::vector<std::string> texts = {"",
                                    " ",
                                    "ab c",
                                    "\\server\\share",
                                    "Track 01 - Blue river",
                                    "\xB6\xDE\xB0\xC3\xDE\xDD \x96\xE9",       // ｶﾞｰﾃﾞﾝ 夜
                                    "\xB1\xDE\xDE\xCA\xDF",                    // ｱﾞﾞﾊﾟ
                                    "\x81\x52\xDE \x81\x54\xDE \x83\x4A\xDE",  // ヽﾞ ゝﾞ カﾞ
                                    "abc\x81",                                 // a lone lead byte at the end
                                    std::string(200, 'a'),
                                    std::string(130, 'x') + "\xBC\xDE\xAC\xBD\xDE"};
  for (const std::string& unit : units) texts.push_back(unit);
  std::uint32_t seed = 4321;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int n = 0; n < 4000; ++n) {
    std::string text;
    const int count = 1 + static_cast<int>(next() >> 16) % 40;
    for (int k = 0; k < count; ++k) {
      const std::uint32_t r = next() >> 8;
      const std::vector<std::string>& from = n % 2 ? units : characters;
      text += r % 4 == 0 ? std::string(1, " aZ9\\-\xB6\xDE"[(r >> 2) % 8]) : from[(r >> 2) % from.size()];
    }
    texts.push_back(text);
  }
  int mismatches = 0;
  for (const std::string& text : texts) {
    for (std::size_t size :
         {std::size_t{256}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{8}, std::size_t{31}}) {
      std::string steps(size, '\x7F');
      CStringTool::ConvertInSteps(&steps[0], text.c_str(), size, CStringTool::kFullWidth);
      const std::string onePass = Convert(text, CStringTool::kFullWidth, size);
      if (onePass != std::string(steps.c_str()) && ++mismatches <= 10)
        ADD_FAILURE() << "size " << size << " text " << platform::Cp932ToUtf8(text);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(StringTool, KeyOverItsOwnSourceIsMadeFromACopy) {
  char text[32] = "ab c";
  CStringTool::Convert(text, text, sizeof text, CStringTool::kFullWidth);
  EXPECT_STREQ(text, "\x82\x60\x82\x61\x82\x62");
}

TEST(StringTool, SizeZeroThrowsBadSize) {
  char out[1] = {'x'};
  try {
    CStringTool::Convert(out, "", 0, CStringTool::kFullWidth);
    FAIL() << "no exception";
  } catch (const CStringTool::Except& e) {
    EXPECT_EQ(e.code(), CStringTool::Except::kBadSize);
    EXPECT_EQ(e.message(), "送り先ﾊﾞｯﾌｧのｻｲｽﾞが不正です。");
  }
  EXPECT_EQ(out[0], 'x');
}

TEST(StringTool, ExceptionReportShowsCodeAndMessage) {
  RecordingMessages messages;
  CStringTool::Except(CStringTool::Except::kUnknown).Report("CBaseException 例外ﾚﾎﾟｰﾄ");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kWarning);
  EXPECT_EQ(messages.shown[0].text, "2 : 不明なｴﾗｰです。");
  EXPECT_EQ(messages.shown[0].caption, "CBaseException 例外ﾚﾎﾟｰﾄ");
}

}  // namespace
