// Holds the posix backend's own locale tables against the system's mapping
// for every character of code page 932 and every half-width kana pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/LocaleMap.h"

namespace {

std::vector<std::string> EveryCharacter() {
  std::vector<std::string> all;
  for (int b = 1; b < 0x100; ++b)
    if (!(b >= 0x81 && b <= 0x9F) && !(b >= 0xE0 && b <= 0xFC)) all.push_back(std::string(1, static_cast<char>(b)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) all.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  }
  // Half-width kana followed by a voiced or semi-voiced mark.
  for (int kana = 0xA1; kana <= 0xDF; ++kana)
    for (int mark : {0xDE, 0xDF}) all.push_back({static_cast<char>(kana), static_cast<char>(mark)});
  return all;
}

const unsigned kFlagSets[] = {platform::kMapUpperCase, platform::kMapFullWidth, platform::kMapIgnoreSymbols,
                              platform::kMapFullWidth | platform::kMapUpperCase};

// Counts (and reports the first few) texts that the two mappings disagree on.
int Mismatches(const std::vector<std::string>& texts) {
  int mismatches = 0;
  for (const std::string& text : texts) {
    for (unsigned flags : kFlagSets) {
      char system[64], portable[64];
      std::size_t systemLength = 0, portableLength = 0;
      const bool systemOk = platform::MapText(flags, text, system, sizeof system, &systemLength);
      const bool portableOk = platform::MapTextPortable(flags, text, portable, sizeof portable, &portableLength);
      const bool same =
          systemOk == portableOk && std::string(system, systemLength) == std::string(portable, portableLength);
      if (!same && ++mismatches <= 20) {
        ADD_FAILURE() << "flags " << flags << " input " << std::hex << (static_cast<unsigned>(text[0]) & 0xFF) << " "
                      << (text.size() > 1 ? static_cast<unsigned>(text[1]) & 0xFF : 0u) << ": system "
                      << std::string(system, systemLength) << " portable " << std::string(portable, portableLength);
      }
    }
  }
  return mismatches;
}

TEST(LocaleAgreement, PortableTablesMatchTheSystem) { EXPECT_EQ(Mismatches(EveryCharacter()), 0); }

// The tables map character by character; texts of mixed characters (kana
// before marks, broken pairs, blanks between kanji) must come out as the
// system maps the whole text.
TEST(LocaleAgreement, MixedTextsMatchTheSystem) {
  const std::vector<std::string> all = EveryCharacter();
  std::vector<std::string> texts;
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const int count = 1 + static_cast<int>(next() >> 16) % 10;
    for (int k = 0; k < count; ++k) {
      const std::uint32_t r = next() >> 8;
      // Every third character from the single bytes, where the marks are.
      text += r % 3 == 0 ? std::string(1, static_cast<char>(0x20 + (r >> 2) % 0xE0)) : all[(r >> 2) % all.size()];
    }
    texts.push_back(text);
  }
  EXPECT_EQ(Mismatches(texts), 0);
}

}  // namespace
