#pragma once

#include <cstddef>
#include <string_view>

// Copies text into a fixed field of size bytes with its terminating zero,
// cutting a longer text after its last whole code page 932 character.
void CopyText(char* field, std::size_t size, std::string_view text);

// Length of the longest prefix of text, at most limit bytes, that ends on a
// character boundary.
std::size_t WholeCharacterLength(std::string_view text, std::size_t limit);

// The longest prefix of a whole text (UTF-8) that a code page 932 limit of
// limit bytes holds: a character of one byte there (ASCII, half-width kana)
// counts one, any other two (a character code page 932 lacks as its
// look-alike, or a '?' for each half of a pair), so a text code page 932
// holds is cut where WholeCharacterLength cuts its code page 932 form.
std::string_view WholeTextPrefix(std::string_view utf8, std::size_t limit);

// The text of a fixed field: up to its first zero, never past its end.
std::string_view FieldText(const char* field, std::size_t size);

// The same for a field held as an array, of the array's size.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}
