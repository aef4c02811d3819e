#include "tree/TreeOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

CMediaTreeNode Node(NodeKind kind, const std::string& label) {
  CMediaTreeNode node;
  node.kind = kind;
  node.SetLabel(label.data(), label.size());
  return node;
}

struct LabelCase {
  const char* a;
  const char* b;
  int sensitive;
  int folded;
};

// Plain literals are code page 932 at run time.
const LabelCase kLabelCases[] = {
    {"abc", "abc", 0, 0},
    {"abc", "abd", -1, -1},
    {"abc", "ab", 1, 1},
    {"ABC", "abc", -1, 0},
    {"Zeta", "alpha", -1, 1},        // capitals first, unless the case is folded
    {"ｱ", "あ", -1, -1},             // half-width kana (0xB1) before a double-byte character (0x82A0)
    {"表", "表a", -1, -1},           // 0x95 0x5C: the trail byte is no separator nor a character
    {"ａｂｃ", "ＡＢＣ", 1, 0},      // full-width letters fold too
    {" No Entry", "Album", -1, -1},  // the leading blank sorts first
    {"2", "10", 1, 1},               // texts, not numbers
};

TEST(TreeOrder, LabelComparisonsByCharacter) {
  for (const LabelCase& c : kLabelCases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(CompareLabels(c.a, c.b), c.sensitive);
    EXPECT_EQ(CompareLabels(c.b, c.a), -c.sensitive);
    EXPECT_EQ(CompareLabelsNoCase(c.a, c.b), c.folded);
    EXPECT_EQ(CompareLabelsNoCase(c.b, c.a), -c.folded);
  }
}

TEST(TreeOrder, LeadByteAtTheEndCountsAlone) {
  const std::string cut("\x95", 1);
  EXPECT_EQ(CompareLabels(cut, "表"), -1);
  EXPECT_EQ(CompareLabels("表", cut), 1);
}

struct SiblingCase {
  NodeKind a;
  const char* labelA;
  NodeKind b;
  const char* labelB;
  int expected;
};

const SiblingCase kSiblingCases[] = {
    // A CD-ROM list titled A after a fixed-disk list titled Z: the class orders first.
    {NODE_MEDIA_LIST | MEDIA_REMOVABLE, "A", NODE_MEDIA_LIST | MEDIA_FIXED, "Z", 1},
    {NODE_MEDIA_LIST | MEDIA_FIXED, "Z", NODE_MEDIA_LIST | MEDIA_REMOVABLE, "A", -1},
    {NODE_MEDIA_LIST | MEDIA_NETWORK, "A", NODE_MEDIA_LIST | MEDIA_REMOVABLE, "Z", 1},
    {NODE_MEDIA_LIST | MEDIA_OTHER, "A", NODE_MEDIA_LIST | MEDIA_NETWORK, "Z", 1},
    {NODE_MEDIA_LIST | MEDIA_FIXED | NODE_UNPLAYABLE, "B", NODE_MEDIA_LIST | MEDIA_FIXED, "A", 1},
    {NODE_MEDIA_LIST | MEDIA_FIXED, "a", NODE_MEDIA_LIST | MEDIA_FIXED, "B", 1},  // case-sensitive
    {NODE_MEDIA_LIST | MEDIA_OTHER, "z", NODE_MEDIA_FOLDER, "A", -1},             // every folder after every list
    {NODE_MEDIA_FOLDER, "A", NODE_MEDIA_LIST | MEDIA_OTHER, "z", 1},
    {NODE_MEDIA_FOLDER, "b", NODE_MEDIA_FOLDER, "a", 1},
    {NODE_MEDIA_FOLDER, "Music", NODE_MEDIA_FOLDER, "music", -1},
    {NODE_MEDIA_FOLDER, "A", NODE_GROUP | GROUP_ALBUM, "A", -1},
    {NODE_GROUP | GROUP_ALBUM, "A", NODE_MEDIA_LIST | MEDIA_FIXED, "Z", 1},
    {NODE_GROUP | GROUP_ALBUM, "b", NODE_GROUP | GROUP_ALBUM, "a", 1},
    {NODE_MEDIA_LIST | MEDIA_FIXED, "A", NODE_ROOT, "A", 0},
    {NODE_ROOT, "A", NODE_MEDIA_FOLDER, "B", 0},
};

TEST(TreeOrder, SiblingOrderOfRootAndFolders) {
  for (const SiblingCase& c : kSiblingCases) {
    SCOPED_TRACE(std::string(c.labelA) + " | " + c.labelB);
    EXPECT_EQ(CompareSiblings(Node(c.a, c.labelA), Node(c.b, c.labelB)), c.expected);
  }
}

// The sort keys of labels order them as the comparison does, pair by pair:
// letter case and width, prefixes, half-width kana against double-byte
// characters, a lead byte left alone at the end, the empty label.
TEST(TreeOrder, GroupSortKeysOrderAsTheLabelComparison) {
  const std::vector<std::string> labels = {"",
                                           " ",
                                           "a",
                                           "A",
                                           "ab",
                                           "aB",
                                           "abc",
                                           "ABD",
                                           "b",
                                           "\x82\x81",
                                           "\x82\x60",
                                           "\xB1",
                                           "\x82\x81"
                                           "b",
                                           "\xB1\xB2",
                                           "x\x82",
                                           "x",
                                           "x ",
                                           "\x95\x5C"};
  auto key = [](const std::string& label) {
    std::string out;
    if (!label.empty()) AppendGroupSortKey(label, &out);
    return out;
  };
  for (const std::string& a : labels)
    for (const std::string& b : labels)
      EXPECT_EQ(key(a) < key(b), GroupLabelBefore(a, a.empty(), b, b.empty())) << "'" << a << "' '" << b << "'";
}

TEST(TreeOrder, EmptyGroupLabelFirstThenFoldedThenExact) {
  EXPECT_TRUE(GroupLabelBefore("", true, " ", false));
  EXPECT_FALSE(GroupLabelBefore(" ", false, "", true));
  EXPECT_TRUE(GroupLabelBefore("abc", false, "ABD", false));
  EXPECT_TRUE(GroupLabelBefore("ABC", false, "abc", false));
  EXPECT_FALSE(GroupLabelBefore("abc", false, "ABC", false));
}

}  // namespace
