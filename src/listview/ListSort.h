#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/MediaItem.h"

// Code page 932 texts compared character by character, a double-byte
// character as one unit worth (lead << 8 | trail): byte order, case
// sensitive, no locale collation. Our own rather than the C runtime's
// multibyte comparison, whose code page is the system's. A lead byte at the
// end of a text counts as a single byte. <0, 0 or >0.
int CompareCp932(std::string_view a, std::string_view b);

// The first four characters of a text as one number that orders as
// CompareCp932 does (16 bits a character, the end as 0): equal prefixes
// leave the order to the whole texts.
std::uint64_t Cp932SortPrefix(std::string_view text);

// The order of two items under a column type's sort (A before B when
// negative): with playableFirst, a playable item before an unplayable one;
// then the type's keys in turn. Type 0 and unknown types have no keys.
int CompareItems(const MediaItemRecord& a, const MediaItemRecord& b, int type, bool playableFirst);

// The first key of a type's sort as a number with the same order, for a
// sort that looks at the records only when these are equal.
std::uint64_t PrimarySortKey(const MediaItemRecord& item, int type);
