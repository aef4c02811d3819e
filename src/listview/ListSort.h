#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/MediaItem.h"

// Code page 932 texts compared character by character, a double-byte
// character as one unit worth (lead << 8 | trail): byte order, case
// sensitive, no locale collation. Our own rather than the C runtime's
// multibyte comparison, whose code page is the system's. A lead byte at the
// end of a text counts as a single byte. <0, 0 or >0.
int CompareCp932(std::string_view a, std::string_view b);

// Appends the sort form of a text: two bytes a character (a single byte
// after a zero), so that comparing forms byte by byte, a shorter one first,
// orders as CompareCp932 does.
void AppendCp932SortKey(std::string_view text, std::string* out);

// The order of two items under a column type's sort (A before B when
// negative): with playableFirst, a playable item before an unplayable one;
// then the type's keys in turn. Type 0 and unknown types have no keys.
int CompareItems(const MediaItemRecord& a, const MediaItemRecord& b, int type, bool playableFirst);

// Appends an item's whole key under a type's sort in a form that orders
// byte by byte (a shorter one first) as CompareItems does without the
// playable-first rule: each text key's sort form ended by two zero bytes,
// each number as 4 bytes, high first; nothing for type 0. A sort over these
// forms, packed together, never reads the scattered records.
void AppendSortKey(const MediaItemRecord& item, int type, std::string* out);

// Asks for the memory AppendSortKey will read of an item under a type's
// sort: the start of each key's field, which lie in different cache lines
// of the record.
void PrefetchSortKey(const MediaItemRecord& item, int type);
