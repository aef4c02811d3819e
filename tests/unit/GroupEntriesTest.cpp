/*
 * Checks how BuildGroups turns a media list into the groups of the tree. Each test fills a list
 * through the fixture with one item per album name given, builds the groups for one mode, and
 * compares their labels, kinds and item tables. Labels makes the comparison readable.
 */
#include "tree/GroupEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/MediaList.h"
#include "support/TreeFixtures.h"

namespace {

// Shows an empty label as "<empty>", so that it stands out in a failed comparison.
std::vector<std::string> Labels(const std::vector<GroupEntry>& groups) {
  std::vector<std::string> labels;
  for (const GroupEntry& group : groups) labels.push_back(group.label.empty() ? "<empty>" : std::string(group.label));
  return labels;
}

TEST(GroupEntries, NoEntryFirstThenLabelsWithoutCase) {
  CMediaList list;
  fixtures::FillTreeList(&list, "L", ListFlag::kFixed, 1, {"beta", "Alpha", "", "gamma", " Blank", "10", "2"});
  const std::vector<GroupEntry> groups = BuildGroups(list, GROUP_ALBUM);
  // Labels sort as text: the leading blank comes before the digits, and "10" before "2".
  EXPECT_EQ(Labels(groups), (std::vector<std::string>{"<empty>", " Blank", "10", "2", "Alpha", "beta", "gamma"}));
  for (const GroupEntry& group : groups) {
    // Compared as a whole value, which also rules out the NODE_UNPLAYABLE bit.
    EXPECT_EQ(group.kind, NODE_GROUP | GROUP_ALBUM);
    ASSERT_NE(group.table, nullptr);
    EXPECT_EQ(group.table->GetCount(), 1u);
  }
}

TEST(GroupEntries, FoldedKeysShareAGroupLabelledByTheFirstItem) {
  CMediaList list;
  // The key map folds case, width and spaces: one group, the first item's text.
  fixtures::FillTreeList(&list, "L", ListFlag::kFixed, 1, {"Blue Train", "BLUETRAIN", "blue train"});
  const std::vector<GroupEntry> groups = BuildGroups(list, GROUP_ALBUM);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(std::string(groups[0].label), "Blue Train");
  EXPECT_EQ(groups[0].table->GetCount(), 3u);
}

TEST(GroupEntries, UnplayableOnlyWhenNoItemIsPlayable) {
  CMediaList list;
  // All three items start as missing and not checked. Clearing the flags of the first leaves album
  // a with one playable item out of two and album b with none, so b alone gets the bit.
  fixtures::FillTreeList(&list, "L", ListFlag::kFixed, 1, {"a", "a", "b"}, ItemFlag::kMissing | ItemFlag::kNotChecked);
  ItemPosition first = list.items.GetHeadPosition();
  list.items.GetAt(first).record.flags = 0;  // one playable, checked item of album a
  const std::vector<GroupEntry> groups = BuildGroups(list, GROUP_ALBUM);
  ASSERT_EQ(Labels(groups), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(groups[0].kind, NODE_GROUP | GROUP_ALBUM);
  EXPECT_EQ(groups[1].kind, NODE_GROUP | GROUP_ALBUM | NODE_UNPLAYABLE);
}

TEST(GroupEntries, EachModeReadsItsMap) {
  CMediaList list;
  fixtures::FillTreeList(&list, "L", ListFlag::kFixed, 1, {"x", "y", "z"});
  EXPECT_EQ(BuildGroups(list, GROUP_ALBUM).size(), 3u);
  // The fixture numbers the artists but gives its items one folder and one genre, so the same
  // three items make three groups or one, depending on the mode.
  EXPECT_EQ(Labels(BuildGroups(list, GROUP_ARTIST)), (std::vector<std::string>{"Artist 0", "Artist 1", "Artist 2"}));
  EXPECT_EQ(Labels(BuildGroups(list, GROUP_FOLDER)), (std::vector<std::string>{"Album"}));
  EXPECT_EQ(Labels(BuildGroups(list, GROUP_GENRE)), (std::vector<std::string>{"Rock"}));
  // A value that is none of the four modes gives no groups at all, even for a filled list.
  EXPECT_TRUE(BuildGroups(list, 0x50000).empty());
  CMediaList empty;
  EXPECT_TRUE(BuildGroups(empty, GROUP_ALBUM).empty());
}

}  // namespace
