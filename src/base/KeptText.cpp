#include "base/KeptText.h"

#include "base/TextField.h"
#include "platform/CodePage.h"
#include "platform/WholePath.h"

std::uint32_t FieldCheck(std::string_view cp932) {
  std::uint32_t h = 2166136261u;
  for (const char c : cp932) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

bool KeptFor(const char* field, std::size_t size, const KeptText& kept) {
  return !kept.text.empty() && kept.check == FieldCheck(FieldText(field, size));
}

std::string WholeFieldText(const char* field, std::size_t size, const KeptText& kept) {
  if (KeptFor(field, size, kept)) return kept.text;
  return platform::Cp932ToUtf8(FieldText(field, size));
}

void KeepFor(const char* field, std::size_t size, std::string text, KeptText* kept) {
  kept->check = FieldCheck(FieldText(field, size));
  kept->text = std::move(text);
}

void SetWholeFieldText(char* field, std::size_t size, std::string_view text, FieldKind kind, KeptText* kept) {
  std::string narrow;
  const bool fits = platform::Utf8ToCp932Fits(text, &narrow);
  if (!fits && kind == FieldKind::kPath) narrow = platform::PathFallbackCp932(text);
  CopyText(field, size, narrow);
  // A path cut to its field names no file: its whole form is kept too.
  if (fits && (kind != FieldKind::kPath || narrow.size() < size)) {
    *kept = KeptText{};
    return;
  }
  KeepFor(field, size, std::string(text), kept);
}

std::string CutWholeText(std::string_view utf8, std::size_t limit) {
  std::string narrow;
  if (platform::Utf8ToCp932Fits(utf8, &narrow))
    return platform::Cp932ToUtf8(std::string_view(narrow).substr(0, WholeCharacterLength(narrow, limit)));
  std::size_t bytes = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + n > utf8.size()) n = utf8.size() - i;
    const std::size_t size = platform::Utf8ToCp932(utf8.substr(i, n)).size();
    if (bytes + size > limit) break;
    bytes += size;
    i += n;
  }
  return std::string(utf8.substr(0, i));
}
