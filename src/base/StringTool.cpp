#include "base/StringTool.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "base/TextField.h"
#include "platform/CodePage.h"
#include "platform/LocaleMap.h"
#include "platform/UserMessages.h"

namespace {

const char* ExceptText(CStringTool::Except::Code code) {
  switch (code) {
    case CStringTool::Except::kNone: return "例外は発生していません。";
    case CStringTool::Except::kBadSize: return "送り先ﾊﾞｯﾌｧのｻｲｽﾞが不正です。";
    case CStringTool::Except::kUnknown: return "不明なｴﾗｰです。";
    case CStringTool::Except::kOutOfMemory: return "ﾒﾓﾘｵｰﾊﾞｰﾌﾛｰです。";
  }
  return "不明なｴﾗｰです。";
}

// One locale-mapping step over the text in place. The mapped form may be up
// to twice as long (half width to full width); it is cut to fit.
void MapStep(std::string* text, unsigned flags, std::size_t size) {
  std::string scratch(text->size() * 2 + 2, '\0');
  std::size_t length = 0;
  if (!platform::MapText(flags, *text, &scratch[0], scratch.size(), &length))
    throw CStringTool::Except(CStringTool::Except::kUnknown);
  scratch.resize(length);
  scratch.resize(WholeCharacterLength(scratch, size - 1));
  text->swap(scratch);
}

void RemoveSpaces(std::string* text) {
  std::string out;
  out.reserve(text->size());
  for (std::size_t i = 0; i < text->size(); ++i) {
    const unsigned char c = static_cast<unsigned char>((*text)[i]);
    if (platform::IsLeadByte(c) && i + 1 < text->size()) {
      if (!(c == 0x81 && static_cast<unsigned char>((*text)[i + 1]) == 0x40)) out.append(*text, i, 2);
      ++i;
    } else if (c != ' ') {
      out.push_back(static_cast<char>(c));
    }
  }
  text->swap(out);
}

// Every level, step by step over a copy of the text.
void ConvertInSteps(char* destination, const char* source, std::size_t size, int level) {
  std::string text(source, WholeCharacterLength(source, size - 1));
  // Any level outside 1 to 4 is a plain copy.
  const int steps = level >= CStringTool::kUpperCase && level <= CStringTool::kNoSymbols ? level : CStringTool::kCopy;
  if (steps >= CStringTool::kNoSymbols) MapStep(&text, platform::kMapIgnoreSymbols, size);
  if (steps >= CStringTool::kFullWidth) MapStep(&text, platform::kMapFullWidth, size);
  if (steps >= CStringTool::kNoSpaces) RemoveSpaces(&text);
  if (steps >= CStringTool::kUpperCase) MapStep(&text, platform::kMapUpperCase, size);
  std::memcpy(destination, text.data(), text.size());
  destination[text.size()] = '\0';
}

// The key level (full width, no blanks, upper case) of one character as
// the steps give it, so that a key is made in one pass without a copy.
// The steps treat a text character by character, except that a half-width
// kana joins a following sound mark; the units below are those of the
// locale tables. A unit whose full-width form is not a single character,
// or whose key is longer than that form without blanks, is left to the
// steps (broken pairs, kana with a mark they do not join, lone marks).
struct KeyUnit {
  static constexpr std::uint8_t kSteps = 0xFF;
  std::uint8_t wideLength = 0;  // bytes of the full-width form, cut by the size
  std::uint8_t length = kSteps;
  char bytes[2] = {};
};

KeyUnit MakeKeyUnit(std::string_view unit) {
  KeyUnit out;
  char wide[16], key[16];
  std::size_t wideLength = 0;
  if (!platform::MapText(platform::kMapFullWidth, unit, wide, sizeof wide, &wideLength)) return out;
  const bool single = wideLength == 0 ||
                      (wideLength == 1 && !platform::IsLeadByte(static_cast<unsigned char>(wide[0]))) ||
                      (wideLength == 2 && platform::IsLeadByte(static_cast<unsigned char>(wide[0])));
  if (!single) return out;
  std::string blankless(wide, wideLength);
  RemoveSpaces(&blankless);
  const std::string text(unit);
  ConvertInSteps(key, text.c_str(), sizeof key, CStringTool::kFullWidth);
  const std::size_t length = std::strlen(key);
  if (length > blankless.size() || length > sizeof out.bytes) return out;
  out.wideLength = static_cast<std::uint8_t>(wideLength);
  out.length = static_cast<std::uint8_t>(length);
  std::memcpy(out.bytes, key, length);
  return out;
}

class KeyUnits {
 public:
  static const KeyUnits& Get() {
    static const KeyUnits units;
    return units;
  }

  const KeyUnit& Single(unsigned char c) const { return single_[c]; }
  const KeyUnit& Kana(unsigned char kana, unsigned char mark) const { return kana_[kana - 0xA1][mark - 0xDE]; }
  // Each lead byte's row is worked out when a text first uses it: a list
  // uses a few dozen of the sixty rows.
  const KeyUnit& Pair(unsigned char lead, unsigned char trail) const {
    const std::size_t row = RowOf(lead);
    std::call_once(rowMade_[row], [this, row, lead] {
      for (int t = 1; t < 0x100; ++t)
        pair_[row][t] = MakeKeyUnit(std::string{static_cast<char>(lead), static_cast<char>(t)});
    });
    return pair_[row][trail];
  }

 private:
  static constexpr std::size_t kRows = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
  static std::size_t RowOf(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1); }

  KeyUnits() {
    for (int c = 1; c < 0x100; ++c)
      if (!platform::IsLeadByte(static_cast<unsigned char>(c)))
        single_[c] = MakeKeyUnit(std::string(1, static_cast<char>(c)));
    for (int kana = 0xA1; kana <= 0xDF; ++kana)
      for (int mark = 0xDE; mark <= 0xDF; ++mark)
        kana_[kana - 0xA1][mark - 0xDE] = MakeKeyUnit(std::string{static_cast<char>(kana), static_cast<char>(mark)});
    // A sound mark after anything but a half-width kana: the system's
    // mapping joins some full-width letters with it (ヽ and ﾞ give ヾ).
    single_[0xDE] = single_[0xDF] = KeyUnit();
  }

  KeyUnit single_[0x100];  // a lone lead byte at the end stays with the steps
  KeyUnit kana_[0xDF - 0xA1 + 1][2];
  mutable KeyUnit pair_[kRows][0x100];
  mutable std::once_flag rowMade_[kRows];
};

// The key level in one pass into destination; false, with destination
// unspecified within its size, when a unit of the text needs the steps.
bool ConvertKey(char* destination, const char* source, std::size_t size) {
  const KeyUnits& units = KeyUnits::Get();
  const std::size_t n = WholeCharacterLength(source, size - 1);
  const unsigned char* text = reinterpret_cast<const unsigned char*>(source);
  std::size_t wide = 0, out = 0;
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = text[i];
    const unsigned char next = i + 1 < n ? text[i + 1] : 0;
    const KeyUnit* unit;
    if (c < 0x80) {
      unit = &units.Single(c);
      i += 1;
    } else if (platform::IsLeadByte(c)) {
      if (next == 0) return false;
      unit = &units.Pair(c, next);
      i += 2;
    } else if (c >= 0xA1 && c <= 0xDF && (next == 0xDE || next == 0xDF)) {
      unit = &units.Kana(c, next);
      i += 2;
    } else {
      unit = &units.Single(c);
      i += 1;
    }
    if (unit->length == KeyUnit::kSteps) return false;
    // The steps cut the full-width text after its last whole character.
    if (wide + unit->wideLength > size - 1) break;
    wide += unit->wideLength;
    std::memcpy(destination + out, unit->bytes, unit->length);
    out += unit->length;
  }
  destination[out] = '\0';
  return true;
}

}  // namespace

CStringTool::Except::Except(Code code) : CBaseException(code, ExceptText(code)) {}

void CStringTool::Convert(char* destination, const char* source, std::size_t size, int level) {
  if (size < 1) throw Except(Except::kBadSize);
  try {
    // The key level of every list item comes this way; a destination over
    // its own source takes the steps, which read a copy.
    const std::size_t sourceEnd = std::strlen(source) + 1;
    const bool apart = destination + size <= source || source + sourceEnd <= destination;
    if (level == kFullWidth && apart && ConvertKey(destination, source, size)) return;
    ConvertInSteps(destination, source, size, level);
  } catch (const std::bad_alloc&) {
    platform::ShowMessage(platform::MessageKind::kError, "ﾒﾓﾘが不足しています。");
    throw Except(Except::kOutOfMemory);
  }
}

void CStringTool::ConvertInSteps(char* destination, const char* source, std::size_t size, int level) {
  if (size < 1) throw Except(Except::kBadSize);
  try {
    ::ConvertInSteps(destination, source, size, level);
  } catch (const std::bad_alloc&) {
    platform::ShowMessage(platform::MessageKind::kError, "ﾒﾓﾘが不足しています。");
    throw Except(Except::kOutOfMemory);
  }
}
