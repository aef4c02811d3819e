#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The Japanese locale's mapping over UTF-16, for the characters that code
// page 932 can hold: what the system's locale mapping does to them.
std::u16string MapUtf16Portable(unsigned flags, std::u16string_view text);

// The system gives the combining voiced and semi-voiced marks (U+3099,
// U+309A) for a half-width mark that has no letter to join, and for the
// spacing marks themselves; code page 932 cannot hold those, so they would
// become '?'. Both backends put the spacing marks (U+309B, U+309C) back.
void UseSpacingSoundMarks(std::u16string* text);

// The last step of both backends' mapping: spacing sound marks, back to code
// page 932, and into dst when it fits with its terminating zero.
bool StoreMapped(std::u16string mapped, char* dst, std::size_t size, std::size_t* length);

}  // namespace platform
