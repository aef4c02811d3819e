/*
 * Puts the nodes and labels of the media tree in order. Code page 932 text is read through
 * NextCharacter, which turns one or two bytes into one character code, and the comparisons, the
 * packed sort key and the code vectors are all built on those codes, so they agree with one
 * another. Siblings are ranked by node type, then by media for lists, then by label. Groups
 * compare by folded codes first and by exact codes to break a tie.
 */
#include "tree/TreeOrder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/WholeFold.h"
#include "platform/CodePage.h"

namespace {

// The next character of text at *index, as its code; advances the index. A
// lead byte at the end of the text counts alone.
unsigned NextCharacter(std::string_view text, std::size_t* index) {
  // Read as unsigned: where char is signed, a byte from 0x80 up would turn negative and spoil both
  // the lead byte test and the combined code.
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
  // Both runs hold 26 letters in the same order, so the distance carries over: 0x829A is 25 past
  // 0x8281 and becomes 0x8279.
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
  // All shared characters were equal, so the text with something left over is the longer one and
  // comes second: "AB" sorts before "ABC".
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int MediaRank(NodeKind kind) {
  switch (MediaClass(kind)) {
    case MEDIA_FIXED: return 0;
    case MEDIA_REMOVABLE: return 1;
    case MEDIA_NETWORK: return 2;
    default: return 3;
  }
}

std::string_view LabelOf(const CMediaTreeNode& node) { return {node.label, strnlen(node.label, sizeof node.label)}; }

}  // namespace

int CompareLabels(std::string_view a, std::string_view b) { return Compare(a, b, false); }
int CompareLabelsNoCase(std::string_view a, std::string_view b) { return Compare(a, b, true); }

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
      // Any other type compares as equal, so no order between the two nodes follows from it.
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
  // Labels that differ in case alone fall through to the exact comparison; identical ones end in
  // false both ways round, as a sort's strict ordering needs.
  if (folded != 0) return folded < 0;
  return CompareLabels(a, b) < 0;
}

void AppendGroupSortKey(std::string_view label, std::string* out) {
  auto append = [&](bool foldCase) {
    for (std::size_t i = 0; i < label.size();) {
      const unsigned c = foldCase ? FoldCase(NextCharacter(label, &i)) : NextCharacter(label, &i);
      // A code fits in 16 bits, so two bytes hold it whole. The label "ab" gives 00 41 00 42, then
      // 00 00, then 00 61 00 62.
      out->push_back(static_cast<char>(c >> 8));
      out->push_back(static_cast<char>(c & 0xFF));
    }
  };
  append(true);
  // The zero pair sorts below every nonzero code, so the folded part of "A" ends before that of
  // "AB" goes on, and the exact part cannot outweigh a folded difference.
  out->append(2, '\0');
  append(false);
}

LabelCodes CodesOfLabel(std::string_view cp932) {
  LabelCodes codes;
  for (std::size_t i = 0; i < cp932.size();) {
    const unsigned c = NextCharacter(cp932, &i);
    codes.exact.push_back(c);
    codes.folded.push_back(FoldCase(c));
  }
  return codes;
}

namespace {

// Above every code page 932 character code.
constexpr std::uint32_t kBeyondCp932 = 0x10000;

// The code of c as CompareLabels reads it when code page 932 holds c, else
// 0 (or for U+0000, which no label holds).
std::uint32_t Cp932Code(char32_t c) {
  // ASCII needs no conversion; U+0000 yields 0 here, which the caller takes as not held.
  if (c < 0x80) return c;
  std::string one;
  platform::AppendUtf8(c, &one);
  std::string narrow;
  if (!platform::Utf8ToCp932Fits(one, &narrow) || narrow.empty()) return 0;
  std::size_t i = 0;
  return NextCharacter(narrow, &i);
}

}  // namespace

LabelCodes CodesOfWholeLabel(std::string_view utf8) {
  LabelCodes codes;
  for (const char32_t c : DecodeUtf8(utf8)) {
    const std::uint32_t exact = Cp932Code(c);
    // The offset keeps such characters apart from real codes and in code point order: U+00F6,
    // where the code page lacks it, becomes 0x100F6.
    codes.exact.push_back(exact ? exact : kBeyondCp932 + c);
    const char32_t base = BaseLetter(c);
    const std::uint32_t folded = Cp932Code(base);
    // The base letter is looked up anew, so a letter missing from the code page can still fold to
    // one it holds and sort among those.
    codes.folded.push_back(folded ? FoldCase(folded) : kBeyondCp932 + UpperLetter(base));
  }
  return codes;
}

bool GroupCodesBefore(const LabelCodes& a, bool aEmpty, const LabelCodes& b, bool bEmpty) {
  if (aEmpty != bEmpty) return aEmpty;
  if (a.folded != b.folded)
    return std::lexicographical_compare(a.folded.begin(), a.folded.end(), b.folded.begin(), b.folded.end());
  return std::lexicographical_compare(a.exact.begin(), a.exact.end(), b.exact.begin(), b.exact.end());
}
