/*
 * Checks how a tree remembers where media lists stand between runs. Placement records come in
 * through SetPlacements or LoadPlacements, and Decide looks one up by list identifier, falling
 * back to a default placement. Decide also marks the list as placed, which RecordsToSave later
 * uses to tell lists seen in this run from absent ones, so it has to run before the records are
 * gathered. File failures come back as a result and are also shown as a message, which
 * RecordingMessages captures.
 */
#include "tree/MediaTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileCause.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/TreeFixtures.h"

namespace {

using fixtures::ListId;

// Takes the parent's type before its label, the reverse of MakeRecord. The defaults describe a
// collapsed list with no selected child.
TreePlacement Record(int id, NodeKind parentType, const char* parent, NodeKind mode, bool expanded = false,
                     int selectedChild = -1) {
  return CMediaTree::MakeRecord("T", parent, parentType, mode, ListId(id), expanded, false, selectedChild);
}

TEST(MediaTree, NoRecordGivesTheDefaultPlacement) {
  CMediaTree tree;
  const PlacementDecision decision = tree.Decide(ListId(1));
  EXPECT_FALSE(decision.inFolder);
  EXPECT_EQ(decision.groupMode, GROUP_ALBUM);
  EXPECT_FALSE(decision.expanded);
  EXPECT_EQ(decision.selectedChild, -1);
}

// The two records differ in parent label, mode, expansion and selected child, so a decision mixed
// from both would fail one of the checks.
TEST(MediaTree, FirstRecordOfAnIdentifierWins) {
  CMediaTree tree;
  tree.SetPlacements({Record(1, NODE_MEDIA_FOLDER, "First", GROUP_ARTIST, true, 2),
                      Record(1, NODE_MEDIA_FOLDER, "Second", GROUP_GENRE, false, 5)});
  const PlacementDecision decision = tree.Decide(ListId(1));
  EXPECT_TRUE(decision.inFolder);
  EXPECT_EQ(decision.folderName, "First");
  EXPECT_EQ(decision.groupMode, GROUP_ARTIST);
  EXPECT_TRUE(decision.expanded);
  EXPECT_EQ(decision.selectedChild, 2);
}

// The parent type alone decides whether the list goes into a folder. The rest of the record still
// counts, so the group mode is taken from it.
TEST(MediaTree, ParentTypeRootIgnoresTheParentLabel) {
  CMediaTree tree;
  tree.SetPlacements({Record(1, NODE_ROOT, "Folder", GROUP_FOLDER)});
  const PlacementDecision decision = tree.Decide(ListId(1));
  EXPECT_FALSE(decision.inFolder);
  EXPECT_EQ(decision.groupMode, GROUP_FOLDER);
}

// Tree.DAT is outside input: what it cannot mean gives the default.
TEST(MediaTree, UnknownParentTypeOrModeGivesTheDefault) {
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
  // Each record also asks for expansion and child 3, so the checks show that one bad field
  // discards the whole record and not just that field. The last mode, GROUP_ARTIST with bit 0 set,
  // shows that the mode must match exactly and is not masked first.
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
  EXPECT_EQ(tree.Decide(ListId(1)).selectedChild, -1);
}

TEST(MediaTree, OneSlotForTheRememberedSelection) {
  CMediaTree tree;
  CMediaTreeNode first, second;
  tree.RememberSelection(&first, 2);
  tree.RememberSelection(&second, -1);  // no position: the slot keeps the first
  EXPECT_EQ(tree.rememberedNode(), &first);
  // Position 0 is a real position, the first child, so it replaces the slot where -1 did not.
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
  // The new records come first, then the kept ones. List 2 was not decided in this run, so its old
  // record survives. Lists 1 and 3 were, so their old records go, and list 3 has no new one to
  // replace it.
  const std::vector<TreePlacement> saved = tree.RecordsToSave({Record(1, NODE_ROOT, "R", GROUP_ARTIST)});
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].listId, ListId(1));
  EXPECT_EQ(saved[0].groupMode, GROUP_ARTIST);
  EXPECT_EQ(saved[1].listId, ListId(2));
  EXPECT_STREQ(saved[1].parentLabel, "Away");  // the first record of the missing list
}

TEST(MediaTree, MissingFileShowsTheFileErrorAndGoesOn) {
  TempFolder folder;
  // Has to exist before the load, or the message would not be captured.
  RecordingMessages messages;
  CMediaTree tree;
  const std::string path = folder.Join("Tree.DAT");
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
  ASSERT_EQ(first.SavePlacements({Record(1, NODE_MEDIA_FOLDER, "音楽", GROUP_GENRE, true, 3)}, path.c_str()),
            platform::kFileOk);
  // A second tree starts without placements, so what it decides can only have come from the file.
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
  // The parent folder does not exist, so the file cannot be created there.
  const std::string path = folder.Join("no such folder\\Tree.DAT");
  EXPECT_NE(tree.SavePlacements({Record(1, NODE_ROOT, "R", GROUP_ALBUM)}, path.c_str()), platform::kFileOk);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find(path), std::string::npos);
}

}  // namespace
