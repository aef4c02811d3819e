#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tree/MediaTreeNode.h"

// Label comparisons of code page 932 texts, character by character: a
// double-byte character counts as one character whose code is its two bytes
// (lead byte high), so half-width kana (single bytes 0xA1-0xDF) come before
// every double-byte character, as the multibyte comparison of the original
// platform orders them. Answers -1, 0 or 1. The system's own multibyte
// functions are not used: their code page is the system's, not 932.
int CompareLabels(std::string_view a, std::string_view b);
// The same with the Latin letters folded to upper case, half-width and
// full-width ones alike: the order of a tree's alphabetical sort.
int CompareLabelsNoCase(std::string_view a, std::string_view b);

// The order of the children of the root and of media folders: media lists
// first (fixed, removable, network, other; each by label), then media
// folders by label; groups last. Below 0 puts a first.
int CompareSiblings(const CMediaTreeNode& a, const CMediaTreeNode& b);

// The order of a media list's groups: by label without letter case, equal
// ones by label with it; an empty label (" No Entry") first.
bool GroupLabelBefore(std::string_view a, bool aEmpty, std::string_view b, bool bEmpty);
// Appends the bytes of a non-empty label that order byte by byte (a
// shorter one first) as GroupLabelBefore does, above the empty bytes of an
// empty label: each folded character code as two bytes, high first, two
// zero bytes, then each exact code the same way. A sort over these, packed
// together, decodes no label again.
void AppendGroupSortKey(std::string_view label, std::string* out);

// The codes by which a group's label sorts, for the groups of a list where
// some labels are whole texts: a code page 932 label's characters as
// CompareLabels reads them; a whole label's (UTF-8) the same for the
// characters code page 932 holds, and the others after every code page 932
// character, by code point. Folded, an accented letter is its base letter,
// so that "Björk" sorts beside "Bjork".
struct LabelCodes {
  std::vector<std::uint32_t> folded;  // letter case and accents folded
  std::vector<std::uint32_t> exact;
};
LabelCodes CodesOfLabel(std::string_view cp932);
LabelCodes CodesOfWholeLabel(std::string_view utf8);
// GroupLabelBefore over such codes; for two code page 932 labels the same
// order.
bool GroupCodesBefore(const LabelCodes& a, bool aEmpty, const LabelCodes& b, bool bEmpty);
