/*
 * Measures, copies and reads text in fixed fields; CopyText takes its length from
 * WholeCharacterLength, so a cut never splits a double-byte character.
 */
#include "base/TextField.h"

#include <cstring>

#include "platform/CodePage.h"

std::size_t WholeCharacterLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t at = 0;
  while (at < limit) {
    const std::size_t step = platform::IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    // With limit 3, two double-byte characters give 2, because the second would end at byte 4.
    if (at + step > limit) break;
    at += step;
  }
  return at;
}

void CopyText(char* field, std::size_t size, std::string_view text) {
  if (size == 0) return;
  const std::size_t n = WholeCharacterLength(text.substr(0, text.find('\0')), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

std::string_view FieldText(const char* field, std::size_t size) {
  return std::string_view(field, strnlen(field, size));
}
