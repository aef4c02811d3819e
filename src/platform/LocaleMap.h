#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The Japanese system locale's mapping of a code page 932 text (the locale
// mapping of Win32 with these options, locale 0x0411).
enum LocaleMapFlags : unsigned {
  kMapUpperCase = 0x1,      // Latin, Greek, Cyrillic and Roman numerals
  kMapFullWidth = 0x2,      // ASCII and half-width katakana to full width
  kMapIgnoreSymbols = 0x4,  // drops punctuation, symbols and ASCII blanks
};

// Maps src into dst. Answers false, like the system, when the result and its
// terminating zero do not fit size bytes; dst is then left unspecified
// within its size.
bool MapText(unsigned flags, std::string_view src, char* dst, std::size_t size, std::size_t* length);

// The posix backend's own tables; built into every target so that the
// Windows tests can hold them against the system's mapping.
bool MapTextPortable(unsigned flags, std::string_view src, char* dst, std::size_t size, std::size_t* length);

}  // namespace platform
