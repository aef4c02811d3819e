/*
 * Copies text into a buffer of fixed size, folding it on the way as far as the level asks. Convert
 * works on its own string, which each mapping step cuts back to size - 1 bytes at a character
 * boundary, so the final copy and its terminator fit. Failures leave as CStringTool::Except, with
 * the text ExceptText picks for the code.
 */
#include "catalogue/StringTool.h"

#include <cstring>
#include <new>
#include <string>

#include "catalogue/TextField.h"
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
  // Two bytes more than double, so that even an empty text gives the mapping a buffer to write to;
  // 3 bytes of text get 8.
  std::string scratch(text->size() * 2 + 2, '\0');
  std::size_t length = 0;
  if (!platform::MapText(flags, *text, &scratch[0], scratch.size(), &length))
    throw CStringTool::Except(CStringTool::Except::kUnknown);
  scratch.resize(length);
  // Convert has refused a size of 0 by now, so size - 1 cannot wrap round.
  scratch.resize(WholeCharacterLength(scratch, size - 1));
  text->swap(scratch);
}

void RemoveSpaces(std::string* text) {
  std::string out;
  out.reserve(text->size());
  for (std::size_t i = 0; i < text->size(); ++i) {
    const unsigned char c = static_cast<unsigned char>((*text)[i]);
    if (platform::IsLeadByte(c) && i + 1 < text->size()) {
      // 0x81 0x40 is the full-width space of Shift-JIS. A pair is dropped or copied as a unit, so
      // its second byte is not examined as a character of its own.
      if (!(c == 0x81 && static_cast<unsigned char>((*text)[i + 1]) == 0x40)) out.append(*text, i, 2);
      ++i;
    } else if (c != ' ') {
      out.push_back(static_cast<char>(c));
    }
  }
  text->swap(out);
}

}  // namespace

CStringTool::Except::Except(Code code) : CBaseException(code, ExceptText(code)) {}

void CStringTool::Convert(char* destination, const char* source, std::size_t size, int level) {
  if (size < 1) throw Except(Except::kBadSize);
  try {
    std::string text(source, WholeCharacterLength(source, size - 1));
    // Any level outside 1 to 4 is a plain copy.
    const int steps = level >= kUpperCase && level <= kNoSymbols ? level : kCopy;
    // The steps add up: a level also runs those of the levels below it. Widening comes before the
    // removal of spaces, which therefore handles both widths.
    if (steps >= kNoSymbols) MapStep(&text, platform::kMapIgnoreSymbols, size);
    if (steps >= kFullWidth) MapStep(&text, platform::kMapFullWidth, size);
    if (steps >= kNoSpaces) RemoveSpaces(&text);
    if (steps >= kUpperCase) MapStep(&text, platform::kMapUpperCase, size);
    // The destination is first written here, so it keeps its old content when a step throws, and
    // it may be the same buffer as source.
    std::memcpy(destination, text.data(), text.size());
    destination[text.size()] = '\0';
  } catch (const std::bad_alloc&) {
    platform::ShowMessage(platform::MessageKind::kError, "ﾒﾓﾘが不足しています。");
    throw Except(Except::kOutOfMemory);
  }
}
