/*
 * Checks what a tree node shows and how that follows from its kind, a set of bits joining a node
 * type, a media or group class and an unplayable mark. Class, images and colours are worked out
 * from flags or kind bits alone and are tested with plain tables of cases. Labels are set on a
 * node and read back through the functions that give the shown text. The tests of waiting groups
 * and list kinds need real lists, because their answers depend on the flags of the items at the
 * time of the call.
 */
#include "tree/MediaTreeNode.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/MediaList.h"
#include "support/TreeFixtures.h"

namespace {

// The drive flag alone decides the class: kScanned beside kFixed changes nothing, and flags
// without a drive kind give 0.
TEST(MediaTreeNode, MediaClassFromTheScannedDriveKind) {
  EXPECT_EQ(MediaClassOfList(ListFlag::kFixed | ListFlag::kScanned), MEDIA_FIXED);
  EXPECT_EQ(MediaClassOfList(ListFlag::kRemovable), MEDIA_REMOVABLE);
  EXPECT_EQ(MediaClassOfList(ListFlag::kNetwork), MEDIA_NETWORK);
  EXPECT_EQ(MediaClassOfList(ListFlag::kRamDisk), MEDIA_OTHER);
  EXPECT_EQ(MediaClassOfList(ListFlag::kOtherDrive), MEDIA_OTHER);
  EXPECT_EQ(MediaClassOfList(ListFlag::kScanned | ListFlag::kModified), 0u);
}

struct ImageCase {
  NodeKind kind;
  int image;
  int selected;
};

// Only the root and the folder have a separate selected image. An unplayable kind uses the image
// after the playable one, as with 4 and 5 or 12 and 13. Group class 0x50000 stands for one without
// images of its own and falls back to 10 and 11.
const ImageCase kImageCases[] = {
    {NODE_ROOT, 0, 1},
    {NODE_MEDIA_FOLDER, 2, 3},
    {NODE_MEDIA_LIST | MEDIA_FIXED, 4, 4},
    {NODE_MEDIA_LIST | MEDIA_FIXED | NODE_UNPLAYABLE, 5, 5},
    {NODE_MEDIA_LIST | MEDIA_REMOVABLE, 6, 6},
    {NODE_MEDIA_LIST | MEDIA_NETWORK | NODE_UNPLAYABLE, 9, 9},
    {NODE_MEDIA_LIST | MEDIA_OTHER, 10, 10},
    {NODE_GROUP | GROUP_ALBUM, 12, 12},
    {NODE_GROUP | GROUP_ALBUM | NODE_UNPLAYABLE, 13, 13},
    {NODE_GROUP | GROUP_ARTIST, 15, 15},
    {NODE_GROUP | GROUP_FOLDER | NODE_UNPLAYABLE, 19, 19},
    {NODE_GROUP | GROUP_GENRE, 21, 21},
    {NODE_GROUP | 0x50000, 10, 10},
    {NODE_GROUP | 0x50000 | NODE_UNPLAYABLE, 11, 11},
};

TEST(MediaTreeNode, ImagesOfEveryKind) {
  for (const ImageCase& c : kImageCases) {
    SCOPED_TRACE(c.kind);
    const NodeImages images = ImagesOf(c.kind);
    EXPECT_EQ(images.image, c.image);
    EXPECT_EQ(images.selected, c.selected);
  }
}

TEST(MediaTreeNode, EmptyTextShowsNoEntry) {
  CMediaTreeNode node;
  node.SetLabel("", 0);
  // The placeholder belongs to the display only: label stays empty and emptyLabel records that, so
  // the stored text never becomes " No Entry".
  EXPECT_TRUE(node.emptyLabel);
  EXPECT_STREQ(node.label, "");
  EXPECT_STREQ(node.shownLabel(), " No Entry");
  node.SetLabel("Album", 5);
  EXPECT_FALSE(node.emptyLabel);
  EXPECT_STREQ(node.shownLabel(), "Album");
}

TEST(MediaTreeNode, LongLabelIsCutOnAWholeCharacter) {
  std::string text(254, 'a');
  text += "表";  // bytes 254 and 255: no room for both with the zero
  CMediaTreeNode node;
  // A cut that counted bytes alone would keep the first half of the last character; the label has
  // to stop after the 254 letters.
  node.SetLabel(text.data(), text.size());
  EXPECT_EQ(std::string(node.label), std::string(254, 'a'));
}

// A whole label code page 932 lacks is kept beside its fallback and shown;
// one it holds is the label alone, and SetLabel drops a whole label.
TEST(MediaTreeNode, AWholeLabelIsKeptBesideItsFallbackOnlyWhereItDoesNotFit) {
  // The u8 texts are UTF-8, while label holds code page 932 bytes, so the two forms are compared
  // with different literals.
  const std::string korean = u8"아이유", japanese = u8"宇多田ヒカル";
  CMediaTreeNode node;
  node.SetWholeLabel(korean);
  EXPECT_EQ(node.wholeLabel, korean);
  EXPECT_EQ(node.ShownWholeLabel(), korean);
  // Only asks for some fallback, without fixing how it is spelled.
  EXPECT_STRNE(node.label, "");
  node.SetWholeLabel(japanese);
  EXPECT_EQ(node.wholeLabel, "");
  EXPECT_STREQ(node.label, "宇多田ヒカル");
  // No whole label is stored now, so this text must come from label, turned back into UTF-8.
  EXPECT_EQ(node.ShownWholeLabel(), japanese);
  node.SetWholeLabel(korean);
  node.SetLabel("Album", 5);
  EXPECT_EQ(node.ShownWholeLabel(), "Album");
  node.SetWholeLabel("");
  EXPECT_EQ(node.ShownWholeLabel(), " No Entry");
}

TEST(MediaTreeNode, ColoursUnplayableFirstThenBeforeSearch) {
  // Each colour equals its index, so the expected values read as indices. Pairs start at 0 for
  // normal, 4 for unplayable and 8 for before search; selection adds 2, and the background follows
  // its text. An unplayable, unchecked, selected group gives 4 + 2 = 6 and 7.
  const std::uint32_t colors[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  struct Case {
    NodeKind kind;
    bool unchecked;
    bool selected;
    std::uint32_t text, background;
  } cases[] = {
      {NODE_GROUP | GROUP_ALBUM, false, false, 0, 1},
      {NODE_GROUP | GROUP_ALBUM, false, true, 2, 3},
      {NODE_GROUP | GROUP_ALBUM | NODE_UNPLAYABLE, true, false, 4, 5},
      {NODE_GROUP | GROUP_ALBUM | NODE_UNPLAYABLE, true, true, 6, 7},
      {NODE_GROUP | GROUP_ALBUM, true, false, 8, 9},
      {NODE_GROUP | GROUP_ALBUM, true, true, 10, 11},
      {NODE_MEDIA_LIST | MEDIA_FIXED, true, false, 0, 1},  // only groups wait for the check
  };
  for (const Case& c : cases) {
    const NodeColors got = ColorsOf(colors, c.kind, c.unchecked, c.selected);
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.background, c.background);
  }
}

// A group's "before search" state follows its items as the check clears
// their marks one by one, whichever item is left last.
TEST(MediaTreeNode, AGroupWaitsForTheCheckWhileAnyOfItsItemsIsUnchecked) {
  for (std::size_t last = 0; last < 3; ++last) {
    SCOPED_TRACE(last);
    CMediaList list;
    // Three equal texts put all the items under one album key, so a single table holds the whole
    // group.
    fixtures::FillTreeList(&list, "L", ListFlag::kFixed, 1, {"a", "a", "a"}, ItemFlag::kNotChecked);
    CMediaTreeNode group;
    group.kind = NODE_GROUP | GROUP_ALBUM;
    // The node points at the table inside the list's map, so the list must stay alive, and its
    // maps unbuilt anew, while the node is in use.
    group.groupItems = &list.keyMaps[CMediaList::kAlbumKey].begin()->second;
    ASSERT_EQ(group.groupItems->GetCount(), 3u);
    EXPECT_TRUE(group.WaitsForCheck());
    for (std::size_t i = 0; i < 3; ++i) {
      // Clears the mark in the list's own record through the reference. The node isn't told, so
      // WaitsForCheck has to look at the items' present flags.
      if (i != last) (*group.groupItems)[i].position->record.flags &= ~ItemFlag::kNotChecked;
    }
    EXPECT_TRUE(group.WaitsForCheck());
    EXPECT_TRUE(group.WaitsForCheck());  // asking again changes nothing
    (*group.groupItems)[last].position->record.flags &= ~ItemFlag::kNotChecked;
    EXPECT_FALSE(group.WaitsForCheck());
    EXPECT_FALSE(group.WaitsForCheck());
  }
  CMediaTreeNode list;
  list.kind = NODE_MEDIA_LIST | MEDIA_FIXED;
  EXPECT_FALSE(list.WaitsForCheck());  // nodes without a group's table never wait
}

TEST(MediaTreeNode, ListKindCarriesTheUnplayableBit) {
  CMediaList list;
  fixtures::FillTreeList(&list, "L", ListFlag::kRemovable, 1, {"a", "b"}, ItemFlag::kMissing);
  EXPECT_EQ(MediaListKind(list), NODE_MEDIA_LIST | MEDIA_REMOVABLE | NODE_UNPLAYABLE);
  // One of the two items is now playable, and that is enough to take the unplayable bit off the
  // list.
  list.items.GetAt(list.items.GetHeadPosition()).record.flags = 0;
  EXPECT_EQ(MediaListKind(list), NODE_MEDIA_LIST | MEDIA_REMOVABLE);
  // Leaves no drive flag, so the kind is 0 as a whole and not a bare NODE_MEDIA_LIST.
  list.items.header.listFlags = ListFlag::kScanned;
  EXPECT_EQ(MediaListKind(list), 0u);
}

}  // namespace
