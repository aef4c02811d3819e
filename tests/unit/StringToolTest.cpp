#include "catalogue/StringTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
