/*
 * Orders tree labels and sibling nodes. Compare walks two texts character by character, with or
 * without folding case, and both public label comparisons rest on it. CompareSiblings ranks by
 * node type and media class before it looks at labels, while GroupLabelBefore serves as the strict
 * ordering for sorting groups.
 */
#include "tree/TreeOrder.h"

#include <cstring>

#include "platform/CodePage.h"

namespace {

// The next character of text at *index, as its code; advances the index. A
// lead byte at the end of the text counts alone.
unsigned NextCharacter(std::string_view text, std::size_t* index) {
  // Through unsigned char, since a plain char may be signed and bytes from 0x80 up would turn
  // negative and sort first.
  const unsigned char first = static_cast<unsigned char>(text[*index]);
  ++*index;
  if (platform::IsLeadByte(first) && *index < text.size()) {
    const unsigned char second = static_cast<unsigned char>(text[*index]);
    ++*index;
    return (static_cast<unsigned>(first) << 8) | second;
  }
  return first;
}

unsigned FoldCase(unsigned c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  // The two ranges run in parallel: 0x8281 becomes 0x8260 and 0x829A becomes 0x8279.
  if (c >= 0x8281 && c <= 0x829A) return c - 0x8281 + 0x8260;  // ａ-ｚ to Ａ-Ｚ
  return c;
}

int Compare(std::string_view a, std::string_view b, bool foldCase) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned ca = NextCharacter(a, &i);
    unsigned cb = NextCharacter(b, &j);
    if (foldCase) {
      ca = FoldCase(ca);
      cb = FoldCase(cb);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // All shared characters were equal, so the longer text comes after: "ab" follows "a".
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int MediaRank(NodeKind kind) {
  switch (MediaClass(kind)) {
    case MEDIA_FIXED: return 0;
    case MEDIA_REMOVABLE: return 1;
    case MEDIA_NETWORK: return 2;
    // Other drives and a kind without a media class share the last rank.
    default: return 3;
  }
}

// The stored label, not the shown one: a node showing " No Entry" compares as an empty text.
std::string_view LabelOf(const CMediaTreeNode& node) { return {node.label, strnlen(node.label, sizeof node.label)}; }

}  // namespace

int CompareLabels(std::string_view a, std::string_view b) { return Compare(a, b, false); }
int CompareLabelsNoCase(std::string_view a, std::string_view b) { return Compare(a, b, true); }

// Across types the order is list, folder, group. Any pair with a root in it gives 0, which leaves
// their order open.
int CompareSiblings(const CMediaTreeNode& a, const CMediaTreeNode& b) {
  const NodeKind typeA = NodeType(a.kind);
  const NodeKind typeB = NodeType(b.kind);
  switch (typeA) {
    case NODE_MEDIA_LIST:
      if (typeB == NODE_MEDIA_LIST) {
        const int rankA = MediaRank(a.kind), rankB = MediaRank(b.kind);
        if (rankA != rankB) return rankA < rankB ? -1 : 1;
        return CompareLabels(LabelOf(a), LabelOf(b));
      }
      if (typeB == NODE_GROUP || typeB == NODE_MEDIA_FOLDER) return -1;
      return 0;
    case NODE_MEDIA_FOLDER:
      if (typeB == NODE_MEDIA_LIST) return 1;
      if (typeB == NODE_GROUP) return -1;
      if (typeB == NODE_MEDIA_FOLDER) return CompareLabels(LabelOf(a), LabelOf(b));
      return 0;
    case NODE_GROUP:
      if (typeB == NODE_MEDIA_LIST || typeB == NODE_MEDIA_FOLDER) return 1;
      if (typeB == NODE_GROUP) return CompareLabels(LabelOf(a), LabelOf(b));
      return 0;
    default: return 0;
  }
}

bool GroupLabelBefore(std::string_view a, bool aEmpty, std::string_view b, bool bEmpty) {
  if (aEmpty != bEmpty) return aEmpty;
  const int folded = CompareLabelsNoCase(a, b);
  // "abc" and "ABC" fold to the same text, so the exact comparison decides and "ABC" comes first.
  // Without it their order would be left to std::sort, which is not stable.
  if (folded != 0) return folded < 0;
  return CompareLabels(a, b) < 0;
}
