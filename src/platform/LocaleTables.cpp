#include "platform/LocaleTables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

#include "platform/CodePage.h"
#include "platform/LocaleMap.h"

namespace platform {
namespace {

struct Range {
  char16_t first, last;
};

// Characters of the code page 932 repertoire that the symbol removal drops:
// ASCII blanks and control spacing, punctuation and symbols. The ideographic
// space, letters, digits, circled and Roman numerals stay.
constexpr Range kSymbols[] = {
    {0x0009, 0x000D}, {0x0020, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x007E}, {0x00A7, 0x00A8},
    {0x00B0, 0x00B1}, {0x00B4, 0x00B4}, {0x00B6, 0x00B6}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x2010, 0x2010},
    {0x2015, 0x2015}, {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2020, 0x2021}, {0x2025, 0x2026}, {0x2030, 0x2030},
    {0x2032, 0x2033}, {0x203B, 0x203B}, {0x2103, 0x2103}, {0x2116, 0x2116}, {0x2121, 0x2121}, {0x2190, 0x2193},
    {0x21D2, 0x21D2}, {0x21D4, 0x21D4}, {0x2200, 0x2200}, {0x2202, 0x2203}, {0x2207, 0x2208}, {0x220B, 0x220B},
    {0x2211, 0x2211}, {0x221A, 0x221A}, {0x221D, 0x2220}, {0x2225, 0x2225}, {0x2227, 0x222C}, {0x222E, 0x222E},
    {0x2234, 0x2235}, {0x223D, 0x223D}, {0x2252, 0x2252}, {0x2260, 0x2261}, {0x2266, 0x2267}, {0x226A, 0x226B},
    {0x2282, 0x2283}, {0x2286, 0x2287}, {0x22A5, 0x22A5}, {0x22BF, 0x22BF}, {0x2312, 0x2312}, {0x2500, 0x257F},
    {0x25A0, 0x25A1}, {0x25B2, 0x25B3}, {0x25BC, 0x25BD}, {0x25C6, 0x25C7}, {0x25CB, 0x25CB}, {0x25CE, 0x25CF},
    {0x25EF, 0x25EF}, {0x2605, 0x2606}, {0x2640, 0x2640}, {0x2642, 0x2642}, {0x266A, 0x266A}, {0x266D, 0x266D},
    {0x266F, 0x266F}, {0x3001, 0x3003}, {0x3008, 0x3015}, {0x301D, 0x301D}, {0x301F, 0x301F}, {0x309B, 0x309C},
    {0x30FB, 0x30FB}, {0x3231, 0x3232}, {0x3239, 0x3239}, {0x32A4, 0x32A8}, {0x3303, 0x3303}, {0x330D, 0x330D},
    {0x3314, 0x3314}, {0x3318, 0x3318}, {0x3322, 0x3323}, {0x3326, 0x3327}, {0x332B, 0x332B}, {0x3336, 0x3336},
    {0x333B, 0x333B}, {0x3349, 0x334A}, {0x334D, 0x334D}, {0x3351, 0x3351}, {0x3357, 0x3357}, {0x337B, 0x337E},
    {0x338E, 0x338F}, {0x339C, 0x339E}, {0x33A1, 0x33A1}, {0x33C4, 0x33C4}, {0x33CD, 0x33CD}, {0xFF01, 0xFF0F},
    {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF5E}, {0xFF61, 0xFF65}, {0xFFE0, 0xFFE5},
};

bool IsSymbol(char16_t c) {
  auto it = std::upper_bound(std::begin(kSymbols), std::end(kSymbols), c,
                             [](char16_t v, const Range& r) { return v < r.first; });
  return it != std::begin(kSymbols) && c <= std::prev(it)->last;
}

char16_t ToUpper(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0x0430 && c <= 0x044F) ||
      (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2))
    return static_cast<char16_t>(c - 0x20);
  if (c == 0x0451) return 0x0401;                                          // ё
  if (c >= 0x2170 && c <= 0x217F) return static_cast<char16_t>(c - 0x10);  // small Roman numerals
  return c;
}

// Full-width katakana for the half-width forms U+FF61 to U+FF9F.
constexpr char16_t kKatakana[0x3F] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x3099, 0x309A,
};

// The letter that a following half-width voiced (U+FF9E) or semi-voiced
// (U+FF9F) mark makes of a half-width katakana, or 0 when they do not join.
char16_t Voiced(char16_t letter, char16_t mark) {
  if (mark != 0xFF9E && mark != 0xFF9F) return 0;
  const bool semi = mark == 0xFF9F;
  if (letter >= 0xFF8A && letter <= 0xFF8E)  // ha hi fu he ho: ba / pa
    return static_cast<char16_t>(kKatakana[letter - 0xFF61] + (semi ? 2 : 1));
  if (semi) return 0;
  if (letter >= 0xFF76 && letter <= 0xFF84)  // ka to to: ga to do
    return static_cast<char16_t>(kKatakana[letter - 0xFF61] + 1);
  switch (letter) {
    case 0xFF73: return 0x30F4;  // vu
    case 0xFF9C: return 0x30F7;  // va
    case 0xFF66: return 0x30FA;  // vo
    default: return 0;
  }
}

char16_t ToFullWidth(char16_t c) {
  if (c == u' ') return 0x3000;
  // The backslash keeps its place: in this locale it is the yen sign.
  if (c > u' ' && c <= u'~' && c != u'\\') return static_cast<char16_t>(c + 0xFEE0);
  if (c >= 0xFF61 && c <= 0xFF9F) return kKatakana[c - 0xFF61];
  if (c == 0x309B) return 0x3099;
  if (c == 0x309C) return 0x309A;
  return c;
}

}  // namespace

std::u16string MapUtf16Portable(unsigned flags, std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if ((flags & kMapIgnoreSymbols) && IsSymbol(c)) continue;
    if (flags & kMapFullWidth) {
      if (c >= 0xFF61 && c <= 0xFF9D && i + 1 < text.size()) {
        if (char16_t joined = Voiced(c, text[i + 1])) {
          out.push_back(joined);
          ++i;
          continue;
        }
      }
      c = ToFullWidth(c);
    }
    if (flags & kMapUpperCase) c = ToUpper(c);
    out.push_back(c);
  }
  return out;
}

void UseSpacingSoundMarks(std::u16string* text) {
  for (char16_t& c : *text) {
    if (c == 0x3099) c = 0x309B;
    if (c == 0x309A) c = 0x309C;
  }
}

bool StoreMapped(std::u16string mapped, char* dst, std::size_t size, std::size_t* length) {
  UseSpacingSoundMarks(&mapped);
  std::string narrow;
  if (!Utf16ToCp932(mapped, &narrow) || narrow.size() + 1 > size) return false;
  std::copy(narrow.begin(), narrow.end(), dst);
  dst[narrow.size()] = '\0';
  *length = narrow.size();
  return true;
}

namespace {

// The mapping of one character (or of a half-width kana with its mark), as
// code page 932 bytes.
struct Mapped {
  std::uint8_t length = 0;
  char bytes[6] = {};
};

Mapped MapSlowly(unsigned flags, std::string_view text) {
  Mapped out;
  char bytes[sizeof out.bytes + 1];
  std::size_t length = 0;
  if (StoreMapped(MapUtf16Portable(flags, Cp932ToUtf16(text)), bytes, sizeof bytes, &length)) {
    out.length = static_cast<std::uint8_t>(length);
    std::copy(bytes, bytes + length, out.bytes);
  }
  return out;
}

// The mapping works character by character, except that a half-width kana
// joins a following voiced or semi-voiced mark; so every character's result
// is worked out once, through UTF-16, and texts are mapped by table. Each
// lead byte's row of pairs is worked out when a text first uses it: a text
// touches a few rows of the sixty, and a process that maps only ASCII texts
// (most paths and tags) none, so its start does not pay for the whole code
// page.
class CharacterTable {
 public:
  explicit CharacterTable(unsigned flags) : flags_(flags), joins_((flags & kMapFullWidth) != 0) {
    for (int b = 1; b < 256; ++b) single_[b] = MapSlowly(flags, std::string(1, static_cast<char>(b)));
    for (int kana = 0xA1; kana <= 0xDF; ++kana)
      for (int mark = 0; mark < 2; ++mark)
        kana_[(kana - 0xA0) * 2 + mark] =
            MapSlowly(flags, std::string{static_cast<char>(kana), static_cast<char>(0xDE + mark)});
  }

  bool Map(std::string_view src, char* dst, std::size_t size, std::size_t* length) const {
    std::size_t out = 0;
    for (std::size_t i = 0; i < src.size();) {
      const unsigned char c = static_cast<unsigned char>(src[i]);
      const unsigned char next = i + 1 < src.size() ? static_cast<unsigned char>(src[i + 1]) : 0;
      const Mapped* m;
      if (IsLeadByte(c) && next != 0) {
        m = &Pair(c, next);
        i += 2;
      } else if (joins_ && c >= 0xA1 && c <= 0xDF && (next == 0xDE || next == 0xDF)) {
        m = &kana_[(c - 0xA0) * 2 + (next - 0xDE)];
        i += 2;
      } else {
        m = &single_[c];
        i += 1;
      }
      if (out + m->length + 1 > size) return false;
      std::copy(m->bytes, m->bytes + m->length, dst + out);
      out += m->length;
    }
    if (out + 1 > size) return false;
    dst[out] = '\0';
    *length = out;
    return true;
  }

 private:
  static constexpr std::size_t kRows = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
  static std::size_t RowOf(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1); }

  const Mapped& Pair(unsigned char lead, unsigned char trail) const {
    const std::size_t row = RowOf(lead);
    std::call_once(rowMade_[row], [this, row, lead] {
      rows_[row] = std::make_unique<Mapped[]>(256);  // [0] unused: a lead byte before the end has a follower
      if (!MakeRow(lead, rows_[row].get()))
        for (int trail = 1; trail < 256; ++trail)
          rows_[row][trail] = MapSlowly(flags_, std::string{static_cast<char>(lead), static_cast<char>(trail)});
    });
    return rows_[row][trail];
  }

  // A row as MapSlowly gives it, in one conversion each way for the whole
  // row instead of two for each pair: each pair decodes to one UTF-16 unit,
  // which maps to one unit or none, which encodes to one character (two
  // bytes after a lead byte, else one). False, the row unspecified, when
  // the conversions do not split so.
  bool MakeRow(unsigned char lead, Mapped* row) const {
    std::string pairs;
    pairs.reserve(2 * 255);
    for (int trail = 1; trail < 256; ++trail) pairs += {static_cast<char>(lead), static_cast<char>(trail)};
    const std::u16string units = Cp932ToUtf16(pairs);
    if (units.size() != 255) return false;
    std::u16string mapped;
    bool kept[256] = {};
    for (int trail = 1; trail < 256; ++trail) {
      const std::u16string one = MapUtf16Portable(flags_, std::u16string_view(&units[trail - 1], 1));
      if (one.size() > 1) return false;
      kept[trail] = one.size() == 1;
      mapped += one;
    }
    UseSpacingSoundMarks(&mapped);
    std::string narrow;
    if (!Utf16ToCp932(mapped, &narrow)) return false;
    std::size_t at = 0;
    for (int trail = 1; trail < 256; ++trail) {
      Mapped& m = row[trail];
      m = Mapped{};
      if (!kept[trail]) continue;
      if (at >= narrow.size()) return false;
      const std::size_t length = IsLeadByte(static_cast<unsigned char>(narrow[at])) ? 2 : 1;
      if (at + length > narrow.size()) return false;
      m.length = static_cast<std::uint8_t>(length);
      std::copy(narrow.begin() + static_cast<std::ptrdiff_t>(at),
                narrow.begin() + static_cast<std::ptrdiff_t>(at + length), m.bytes);
      at += length;
    }
    return at == narrow.size();
  }

  const unsigned flags_;
  const bool joins_;
  Mapped single_[256];
  Mapped kana_[0x40 * 2];
  mutable std::unique_ptr<Mapped[]> rows_[kRows];
  mutable std::once_flag rowMade_[kRows];
};

}  // namespace

bool MapTextPortable(unsigned flags, std::string_view src, char* dst, std::size_t size, std::size_t* length) {
  // One table per combination of the three options, made on first use.
  static std::once_flag once[8];
  static std::unique_ptr<CharacterTable> tables[8];
  const unsigned index = flags & 7u;
  std::call_once(once[index], [index] { tables[index] = std::make_unique<CharacterTable>(index); });
  return tables[index]->Map(src, dst, size, length);
}

}  // namespace platform
