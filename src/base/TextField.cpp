/*
 * Cuts text to a byte limit without splitting a character, and moves it into and out of fixed
 * fields. Both prefix functions walk from the start, because in code page 932 a trail byte can
 * have the value of a lead byte, so a boundary cannot be found from the cut backwards. CopyText
 * takes its cut from WholeCharacterLength.
 */
#include "base/TextField.h"

#include <cstdint>
#include <cstring>

#include "platform/CodePage.h"

std::size_t WholeCharacterLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t at = 0;
  while (at < limit) {
    const std::size_t step = platform::IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    // With limit 3 and two double-byte characters, the second would end at 4, so the result is 2.
    if (at + step > limit) break;
    at += step;
  }
  return at;
}

std::string_view WholeTextPrefix(std::string_view utf8, std::size_t limit) {
  std::size_t at = 0, cost = 0;
  while (at < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text is left out, which also keeps the reads below
    // inside it.
    if (at + length > utf8.size()) break;
    std::uint32_t point = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3Fu);
    const bool single = point < 0x80 || (point >= 0xFF61 && point <= 0xFF9F);
    const std::size_t bytes = single ? 1 : 2;
    if (cost + bytes > limit) break;
    cost += bytes;
    at += length;
  }
  return utf8.substr(0, at);
}

void CopyText(char* field, std::size_t size, std::string_view text) {
  if (size == 0) return;
  // The size - 1 keeps a byte for the zero; size 0, which would wrap around here, has already
  // returned.
  const std::size_t n = WholeCharacterLength(text.substr(0, text.find('\0')), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

std::string_view FieldText(const char* field, std::size_t size) {
  return std::string_view(field, strnlen(field, size));
}
