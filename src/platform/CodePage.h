#pragma once

#include <string>
#include <string_view>

namespace platform {

// Lead bytes of a double-byte character in code page 932.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Code page 932 to UTF-16. Bytes that are no character become U+30FB, as
// the Win32 conversion does.
std::u16string Cp932ToUtf16(std::string_view text);
// UTF-16 to code page 932; characters without a mapping become '?'. False
// only when the conversion itself fails.
bool Utf16ToCp932(std::u16string_view text, std::string* out);

// The same through UTF-16, for the edges that speak UTF-8 (terminal, host
// file names).
std::string Cp932ToUtf8(std::string_view text);
std::string Utf8ToCp932(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Appends one code point in UTF-8.
void AppendUtf8(char32_t c, std::string* out);
// Ill-formed UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// Whether code page 932 holds every character of text, so that the text
// comes back unchanged from it (no '?', no look-alike): a name that does not
// fit names no file once converted.
bool Utf16FitsCp932(std::u16string_view text);
bool Utf8FitsCp932(std::string_view text);
// UTF-8 to code page 932 in one pass, answering whether the text fits (as
// above); out holds the conversion either way.
bool Utf8ToCp932Fits(std::string_view text, std::string* out);
// Whether text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace platform
