/*
 * Checks how the media tree remembers where each list is placed, from loaded records through
 * decisions to the records written back. SetPlacements or LoadPlacements supplies the records, and
 * Decide looks one up by list identifier and also notes that the list was placed in this run.
 * Saving combines the records walked from the present tree with the loaded ones and with those now
 * in the file, and that note decides which absent lists are kept. Tests therefore call Decide
 * before they save or merge. Those that touch the disk work in a temporary folder, and some
 * collect the messages that would be shown.
 */
#include "tree/MediaTree.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/FileCause.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/TreeFixtures.h"

namespace {

using fixtures::ListId;

// Takes the parent type before the parent label, the reverse of MakeRecord. The fixed arguments
// make records built from the same values equal, so in the merge tests only the values given here
// can count as a change.
TreePlacement Record(int id, NodeKind parentType, const char* parent, NodeKind mode, bool expanded = false,
                     int selectedChild = -1) {
  return CMediaTree::MakeRecord("T", parent, parentType, mode, ListId(id), expanded, false, selectedChild);
}

// The default is outside a folder, grouped by album, collapsed and with -1 for no selected child.
// Records that cannot be used are expected to give the same values.
TEST(MediaTree, NoRecordGivesTheDefaultPlacement) {
  CMediaTree tree;
  const PlacementDecision decision = tree.Decide(ListId(1));
  EXPECT_FALSE(decision.inFolder);
  EXPECT_EQ(decision.groupMode, GROUP_ALBUM);
  EXPECT_FALSE(decision.expanded);
  EXPECT_EQ(decision.selectedChild, -1);
}

TEST(MediaTree, FirstRecordOfAnIdentifierWins) {
  CMediaTree tree;
  // The two records differ in folder, mode, expansion and selection, so a decision mixed from both
  // would fail.
  tree.SetPlacements({Record(1, NODE_MEDIA_FOLDER, "First", GROUP_ARTIST, true, 2),
                      Record(1, NODE_MEDIA_FOLDER, "Second", GROUP_GENRE, false, 5)});
  const PlacementDecision decision = tree.Decide(ListId(1));
  EXPECT_TRUE(decision.inFolder);
  EXPECT_EQ(decision.folderName, "First");
  EXPECT_EQ(decision.groupMode, GROUP_ARTIST);
  EXPECT_TRUE(decision.expanded);
  EXPECT_EQ(decision.selectedChild, 2);
}

TEST(MediaTree, ParentTypeRootIgnoresTheParentLabel) {
  CMediaTree tree;
  // Only the label is ignored; the group mode of the same record still counts.
  tree.SetPlacements({Record(1, NODE_ROOT, "Folder", GROUP_FOLDER)});
  const PlacementDecision decision = tree.Decide(ListId(1));
  EXPECT_FALSE(decision.inFolder);
  EXPECT_EQ(decision.groupMode, GROUP_FOLDER);
}

// Tree.DAT is outside input: what it cannot mean gives the default.
TEST(MediaTree, UnknownParentTypeOrModeGivesTheDefault) {
  // Apart from the one bad value each record is usable, expanded and with child 3 selected. The
  // checks below show that it is refused as a whole and not repaired field by field; GROUP_ARTIST
  // | 1, for instance, is not masked down to GROUP_ARTIST.
  struct Case {
    const char* name;
    NodeKind parentType;
    NodeKind mode;
  } cases[] = {
      {"parent type 2", NODE_GROUP, GROUP_ARTIST},
      {"parent type 99", 99, GROUP_ARTIST},
      {"mode 0", NODE_MEDIA_FOLDER, 0},
      {"mode 0x50000", NODE_MEDIA_FOLDER, 0x50000},
      {"mode with other bits", NODE_MEDIA_FOLDER, GROUP_ARTIST | 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMediaTree tree;
    tree.SetPlacements({Record(1, c.parentType, "F", c.mode, true, 3)});
    const PlacementDecision decision = tree.Decide(ListId(1));
    EXPECT_FALSE(decision.inFolder);
    EXPECT_EQ(decision.groupMode, GROUP_ALBUM);
    EXPECT_FALSE(decision.expanded);
    EXPECT_EQ(decision.selectedChild, -1);
  }
}

TEST(MediaTree, NegativeSelectedPositionMeansNone) {
  CMediaTree tree;
  tree.SetPlacements({Record(1, NODE_ROOT, "R", GROUP_ALBUM, false, -7)});
  // A stored -7 comes out as -1, so callers meet one value for no selection.
  EXPECT_EQ(tree.Decide(ListId(1)).selectedChild, -1);
}

TEST(MediaTree, OneSlotForTheRememberedSelection) {
  CMediaTree tree;
  CMediaTreeNode first, second;
  tree.RememberSelection(&first, 2);
  tree.RememberSelection(&second, -1);  // no position: the slot keeps the first
  EXPECT_EQ(tree.rememberedNode(), &first);
  // Position 0 is the first child and a real position, so it must replace what the slot holds.
  tree.RememberSelection(&second, 0);
  EXPECT_EQ(tree.rememberedNode(), &second);
  EXPECT_EQ(tree.rememberedPosition(), 0);
}

TEST(MediaTree, RecordsOfListsNotPlacedThisRunAreKept) {
  CMediaTree tree;
  tree.SetPlacements({Record(1, NODE_MEDIA_FOLDER, "Old", GROUP_ALBUM),
                      Record(2, NODE_MEDIA_FOLDER, "Away", GROUP_GENRE), Record(2, NODE_ROOT, "R", GROUP_ALBUM),
                      Record(3, NODE_ROOT, "R", GROUP_ARTIST)});
  tree.Decide(ListId(1));  // placed, now in another place
  tree.Decide(ListId(3));  // placed, and shows no groups now: no record
  // List 1 was placed and walked, so its new record counts. List 3 was placed but not walked, so
  // its record goes. List 2 was never placed, so its first loaded record stays, giving two.
  const std::vector<TreePlacement> saved = tree.RecordsToSave({Record(1, NODE_ROOT, "R", GROUP_ARTIST)});
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].listId, ListId(1));
  EXPECT_EQ(saved[0].groupMode, GROUP_ARTIST);
  EXPECT_EQ(saved[1].listId, ListId(2));
  EXPECT_STREQ(saved[1].parentLabel, "Away");  // the first record of the missing list
}

// The result points into the vector passed in and is good only while that vector lives unchanged;
// null means the list has no record.
const TreePlacement* RecordOf(const std::vector<TreePlacement>& records, int id) {
  for (const TreePlacement& record : records)
    if (record.listId == ListId(id)) return &record;
  return nullptr;
}

// The merge weighs three states of each list: as loaded, as walked here and as the file has it
// now. A list left as loaded follows the file, a changed one keeps the walked record, one placed
// but no longer walked is taken out, and one not placed in this run follows the file.
TEST(MediaTree, AFileWrittenByAnotherWindowKeepsTheListsThisOneDidNotChange) {
  // Loaded: 1 to 4; this run placed 1 to 3 (4's disc is missing).
  CMediaTree tree;
  tree.SetPlacements({Record(1, NODE_ROOT, "R", GROUP_ALBUM), Record(2, NODE_MEDIA_FOLDER, "F", GROUP_GENRE),
                      Record(3, NODE_ROOT, "R", GROUP_ARTIST), Record(4, NODE_MEDIA_FOLDER, "G", GROUP_ALBUM)});
  for (int id : {1, 2, 3}) tree.Decide(ListId(id));
  // Here: 1 as loaded, 2 moved, 3 no longer recorded, 5 new.
  const std::vector<TreePlacement> walked = {Record(1, NODE_ROOT, "R", GROUP_ALBUM),
                                             Record(2, NODE_MEDIA_FOLDER, "H", GROUP_GENRE),
                                             Record(5, NODE_ROOT, "R", GROUP_FOLDER)};
  // There: 1 expanded, 2 in artist groups, 3 as loaded, 4 in genre groups, 6 added.
  const std::vector<TreePlacement> theirs = {
      Record(6, NODE_MEDIA_FOLDER, "K", GROUP_ARTIST), Record(1, NODE_ROOT, "R", GROUP_ALBUM, true),
      Record(2, NODE_MEDIA_FOLDER, "F", GROUP_ARTIST), Record(3, NODE_ROOT, "R", GROUP_ARTIST),
      Record(4, NODE_MEDIA_FOLDER, "G", GROUP_GENRE)};
  std::vector<PlacementTexts> texts;
  // The texts run parallel to the merged records, one for each.
  const std::vector<TreePlacement> merged = tree.MergedRecords(walked, &texts, theirs, {});
  EXPECT_EQ(texts.size(), merged.size());
  struct Expected {
    int id;
    const char* parent;
    NodeKind mode;
    bool expanded;
  };
  // The order counts too: walked records come first in their own order, 1, 2, 5, then those found
  // only in the file in the file's order, 6, 4.
  const Expected expected[] = {
      {1, "R", GROUP_ALBUM, true},    // not changed here: the file's
      {2, "H", GROUP_GENRE, false},   // moved here: this window's, last writer
      {5, "R", GROUP_FOLDER, false},  // new here
      {6, "K", GROUP_ARTIST, false},  // added there
      {4, "G", GROUP_GENRE, false},   // not placed here: the file's
  };
  ASSERT_EQ(merged.size(), std::size(expected));
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ(merged[i].listId, ListId(e.id)) << i;
    EXPECT_STREQ(merged[i].parentLabel, e.parent) << e.id;
    EXPECT_EQ(merged[i].groupMode, e.mode) << e.id;
    EXPECT_EQ(merged[i].expanded != 0, e.expanded) << e.id;
  }
  EXPECT_EQ(RecordOf(merged, 3), nullptr) << "taken out here";

  // A list this window did not change that the file no longer records was
  // taken out there.
  std::vector<PlacementTexts> none;
  // The file is empty here. List 1 is walked as loaded and follows the file out, 2 and 3 are not
  // walked, and 4 was not placed and has no record in the file.
  const std::vector<TreePlacement> dropped =
      tree.MergedRecords({Record(1, NODE_ROOT, "R", GROUP_ALBUM)}, &none, {}, {});
  EXPECT_TRUE(dropped.empty());
}

TEST(MediaTree, TwoWindowsSavingInEitherOrderKeepEachOthersPlacements) {
  const std::string whole = u8"Música";
  // Runs both orders of saving, so neither window's changes survive merely because it wrote last.
  for (const bool firstLast : {true, false}) {
    TempFolder folder;
    RecordingMessages messages;
    const std::string path = folder.Join("Tree.DAT");
    // "M?sica" is the label with a fallback character; its whole form travels beside the record in
    // startTexts, which has one entry for each record.
    const std::vector<TreePlacement> start = {Record(1, NODE_ROOT, "R", GROUP_ALBUM),
                                              Record(2, NODE_MEDIA_FOLDER, "M?sica", GROUP_GENRE),
                                              Record(3, NODE_ROOT, "R", GROUP_ARTIST)};
    const std::vector<PlacementTexts> startTexts = {{}, CMediaTree::MakeTexts(start[1], "", whole), {}};
    ASSERT_EQ(WriteTreeFile(path.c_str(), start, &startTexts), platform::kFileOk);
    CMediaTree first, second;
    // Both trees load before either saves, so each compares its changes with the same starting
    // records.
    ASSERT_EQ(first.LoadPlacements(path.c_str()), platform::kFileOk);
    ASSERT_EQ(second.LoadPlacements(path.c_str()), platform::kFileOk);
    // Marks all three lists as placed in both trees; a list without this would count as absent and
    // follow the file instead of the walk.
    for (CMediaTree* tree : {&first, &second})
      for (int id : {1, 2, 3}) tree->Decide(ListId(id));
    // The first moves 1 into a folder; the second shows 2 by album; both
    // expand 3 with another group selected.
    std::vector<TreePlacement> firstWalk = start, secondWalk = start;
    firstWalk[0] = Record(1, NODE_MEDIA_FOLDER, "New", GROUP_ALBUM);
    secondWalk[1].groupMode = GROUP_ALBUM;
    firstWalk[2] = Record(3, NODE_ROOT, "R", GROUP_ARTIST, true, 1);
    secondWalk[2] = Record(3, NODE_ROOT, "R", GROUP_ARTIST, true, 2);
    CMediaTree& earlier = firstLast ? second : first;
    CMediaTree& later = firstLast ? first : second;
    const std::vector<TreePlacement>& earlierWalk = firstLast ? secondWalk : firstWalk;
    const std::vector<TreePlacement>& laterWalk = firstLast ? firstWalk : secondWalk;
    ASSERT_EQ(earlier.SavePlacements(earlierWalk, startTexts, path.c_str()), platform::kFileOk);
    // The later tree loaded before the earlier one saved, so it can only learn of the other's
    // changes by reading the file again during this save.
    ASSERT_EQ(later.SavePlacements(laterWalk, startTexts, path.c_str()), platform::kFileOk);

    CMediaTree back;
    ASSERT_EQ(back.LoadPlacements(path.c_str()), platform::kFileOk);
    ASSERT_EQ(back.placements().size(), 3u) << firstLast;
    const PlacementDecision one = back.Decide(ListId(1)), two = back.Decide(ListId(2)), three = back.Decide(ListId(3));
    EXPECT_TRUE(one.inFolder) << firstLast;
    EXPECT_EQ(one.folderName, "New");
    EXPECT_EQ(two.groupMode, GROUP_ALBUM) << firstLast;
    EXPECT_EQ(two.wholeFolderName, whole) << "the whole label goes with the record";
    EXPECT_TRUE(three.expanded);
    // When the first tree saves last its child 1 stays, otherwise the second's child 2. A list
    // changed on both sides is taken whole from the last writer.
    EXPECT_EQ(three.selectedChild, firstLast ? 1 : 2) << "changed by both: the last writer's";
    EXPECT_TRUE(messages.shown.empty());
  }
}

TEST(MediaTree, MissingFileShowsTheFileErrorAndGoesOn) {
  TempFolder folder;
  RecordingMessages messages;
  CMediaTree tree;
  const std::string path = folder.Join("Tree.DAT");
  // The load reports the failure both ways, as a result for the caller and as one message naming
  // the path, and leaves the tree usable with default placements.
  EXPECT_EQ(tree.LoadPlacements(path.c_str()), platform::kFileNotFound);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kError);
  EXPECT_NE(messages.shown[0].text.find(path), std::string::npos);
  EXPECT_TRUE(tree.placements().empty());
  EXPECT_FALSE(tree.Decide(ListId(1)).inFolder);
}

TEST(MediaTree, SaveThenLoadGivesTheSamePlacements) {
  TempFolder folder;
  const std::string path = folder.Join("Tree.DAT");
  CMediaTree first;
  // There is no file at this path yet, and saving must accept that as having no earlier records to
  // merge.
  ASSERT_EQ(first.SavePlacements({Record(1, NODE_MEDIA_FOLDER, "音楽", GROUP_GENRE, true, 3)}, path.c_str()),
            platform::kFileOk);
  // A second tree does the loading, so the values compared can only have come from the disk.
  CMediaTree second;
  ASSERT_EQ(second.LoadPlacements(path.c_str()), platform::kFileOk);
  const PlacementDecision decision = second.Decide(ListId(1));
  EXPECT_TRUE(decision.inFolder);
  EXPECT_EQ(decision.folderName, "音楽");
  EXPECT_EQ(decision.groupMode, GROUP_GENRE);
  EXPECT_TRUE(decision.expanded);
  EXPECT_EQ(decision.selectedChild, 3);
}

TEST(MediaTree, FailedSaveIsReported) {
  TempFolder folder;
  RecordingMessages messages;
  CMediaTree tree;
  // The parent folder doesn't exist, so the file cannot be created. The test asks only for some
  // failure and a message naming the path, not for a particular cause.
  const std::string path = folder.Join("no such folder\\Tree.DAT");
  EXPECT_NE(tree.SavePlacements({Record(1, NODE_ROOT, "R", GROUP_ALBUM)}, path.c_str()), platform::kFileOk);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find(path), std::string::npos);
}

}  // namespace
