#include "platform/LocaleMap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/LocaleTables.h"

namespace {

struct MapCase {
  const char* input;
  unsigned flags;
  const char* expected;
};

constexpr unsigned kFull = platform::kMapFullWidth;
constexpr unsigned kUpper = platform::kMapUpperCase;
constexpr unsigned kNoSym = platform::kMapIgnoreSymbols;

// The bytes the Japanese system locale gives; both builds must agree.
const MapCase kCases[] = {
    {"abc", kFull, "\x82\x81\x82\x82\x82\x83"},
    {"abc", kUpper, "ABC"},
    {"abc", kFull | kUpper, "\x82\x60\x82\x61\x82\x62"},
    {"ab c", kFull, "\x82\x81\x82\x82\x81\x40\x82\x83"},
    {"ab c", kNoSym, "abc"},
    // ｶﾞ ﾊﾟ ｳﾞ: voiced and semi-voiced marks join their letter.
    {"\xB6\xDE", kFull, "\x83\x4B"},
    {"\xCA\xDF", kFull, "\x83\x70"},
    {"\xB3\xDE", kFull, "\x83\x94"},
    {"\xB6\xDE", kUpper, "\xB6\xDE"},
    // ﾃｽﾄ, ｼﾞｬｽﾞ
    {"\xC3\xBD\xC4", kFull, "\x83\x65\x83\x58\x83\x67"},
    {"\xBC\xDE\xAC\xBD\xDE", kFull, "\x83\x57\x83\x83\x83\x59"},
    // A mark with no letter to join becomes the spacing mark ゛ / ゜.
    {"\xDE", kFull, "\x81\x4A"},
    {"\xDF", kFull, "\x81\x4B"},
    {"\xB1\xDE", kFull, "\x83\x41\x81\x4A"},
    {"\x81\x4A", kFull, "\x81\x4A"},
    // ﾜﾞ would be ヷ, which code page 932 cannot hold.
    {"\xDC\xDE", kFull, "?"},
    {"\xB0", kFull, "\x81\x5B"},
    {"\xA1\xA2\xA3\xA4\xA5", kFull, "\x81\x42\x81\x75\x81\x76\x81\x41\x81\x45"},
    {"\xA1\xA2\xA3\xA4\xA5", kNoSym, ""},
    {"A-B_C!?", kFull, "\x82\x60\x81\x7C\x82\x61\x81\x51\x82\x62\x81\x49\x81\x48"},
    {"A-B_C!?", kNoSym, "ABC"},
    // The backslash is the yen sign here and keeps its byte.
    {"\\~'\"", kFull, "\x5C\x81\x60\xFA\x56\xFA\x57"},
    {"\\~'\"", kNoSym, ""},
    {"\x82\x81\x82\x82\x82\x83", kUpper, "\x82\x60\x82\x61\x82\x62"},
    {"\x82\x81\x82\x82\x82\x83", kFull, "\x82\x81\x82\x82\x82\x83"},
    // テスト！＃
    {"\x83\x65\x83\x58\x83\x67\x81\x49\x81\x94", kNoSym, "\x83\x65\x83\x58\x83\x67"},
    // 日本 語: the ASCII blank goes, the ideographic space stays.
    {"\x93\xFA\x96\x7B\x20\x8C\xEA", kFull, "\x93\xFA\x96\x7B\x81\x40\x8C\xEA"},
    {"\x93\xFA\x96\x7B\x20\x8C\xEA", kNoSym, "\x93\xFA\x96\x7B\x8C\xEA"},
    {"\x81\x40", kNoSym, "\x81\x40"},
    // ①～: the circled digit is no symbol.
    {"\x87\x40\x81\x60", kNoSym, "\x87\x40"},
    {"\xB6\xDE\xB7\xDE-ab", kFull, "\x83\x4B\x83\x4D\x81\x7C\x82\x81\x82\x82"},
    {"\xB6\xDE\xB7\xDE-ab", kUpper, "\xB6\xDE\xB7\xDE-AB"},
    {"\xB6\xDE\xB7\xDE-ab", kNoSym,
     "\xB6\xDE\xB7\xDE"
     "ab"},
    // Greek, Cyrillic and small Roman numerals have capitals.
    {"\x83\xBF\x84\x70\xFA\x40", kUpper, "\x83\x9F\x84\x40\x87\x54"},
    // Characters with two codes come back in the one the system prefers:
    // NEC ≒ (87 90) as 81 E0, NEC-selected IBM 纊 (ED 40) as FA 5C.
    {"\x87\x90\xED\x40", kUpper, "\x81\xE0\xFA\x5C"},
    // Broken characters become ・ (81 45); bytes without a character keep theirs.
    {"\x85\x40", kUpper, "\x81\x45"},
    {"a\x81", kUpper, "A\x81\x45"},
    {"\x80\xA0\xFD", kFull, "\x80\xA0\xFD"},
    {"", kFull, ""},
};

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ' ';
  }
  return out;
}

TEST(LocaleMap, MatchesTheJapaneseSystemLocale) {
  for (const MapCase& c : kCases) {
    char out[64];
    std::size_t length = 99;
    ASSERT_TRUE(platform::MapText(c.flags, c.input, out, sizeof out, &length)) << Hex(c.input);
    EXPECT_EQ(Hex(std::string(out, length)), Hex(c.expected)) << "input " << Hex(c.input) << " flags " << c.flags;
    EXPECT_EQ(out[length], '\0');
  }
}

// The tables make a lead byte's row of pairs in one conversion each way;
// each pair must map as it does alone through UTF-16, for each option
// alone and all three, in rows of letters, kana, symbols and gaps.
TEST(LocaleMap, EveryPairOfTheTablesMapsAsItDoesAlone) {
  for (const unsigned flags : {kUpper, kFull, kNoSym, kFull | kUpper | kNoSym}) {
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!platform::IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 1; trail < 0x100; ++trail) {
        const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
        char table[16], alone[16];
        std::size_t tableLength = 99, aloneLength = 99;
        ASSERT_TRUE(platform::MapTextPortable(flags, pair, table, sizeof table, &tableLength)) << Hex(pair);
        ASSERT_TRUE(platform::StoreMapped(platform::MapUtf16Portable(flags, platform::Cp932ToUtf16(pair)), alone,
                                          sizeof alone, &aloneLength));
        ASSERT_EQ(Hex(std::string(table, tableLength)), Hex(std::string(alone, aloneLength)))
            << "pair " << Hex(pair) << " flags " << flags;
      }
    }
  }
}

TEST(LocaleMap, RefusesAResultThatDoesNotFitWithItsZero) {
  char out[7];
  std::size_t length = 0;
  // Three letters become six bytes: fits in 7 with the zero, not in 6.
  EXPECT_TRUE(platform::MapText(kFull, "abc", out, 7, &length));
  EXPECT_EQ(length, 6u);
  EXPECT_FALSE(platform::MapText(kFull, "abc", out, 6, &length));
}

}  // namespace
