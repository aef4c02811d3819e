/*
 * Checks how the media tree places lists, restores and saves its state, regroups, selects, draws
 * and reacts to failures. The usual path is to add lists, write placement records, call Start, act
 * through the control, a routed command or a notifier code, and then compare labels, image
 * numbers, selection and the notices the doubles recorded. The doubles' script functions play the
 * frame's and the list view's answers. The last two tests share g_treeProcedure, which must hold
 * the control's own procedure while RefusingInsertions is installed and is put back before the
 * window goes away.
 */
#include "tree/win/MediaTreeView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MediaTreeFixture.h"
#include "UiTest.h"
#include "ViewDoubles.h"
#include "catalogue/MediaListCollection.h"
#include "res/Resource.h"
#include "settings/SystemData.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/TreeFixtures.h"
#include "tree/TreeFile.h"
#include "ui/Text.h"

namespace {

TEST_F(MediaTreeViewTest, NoTreeFileShowsTheFileErrorAndPlacesEveryListUnderTheRoot) {
  AddList("Z", ListFlag::kFixed, 1, {"b", "a"});
  AddList("A", ListFlag::kRemovable, 2, {"x"});
  AddList("M", ListFlag::kNetwork, 3, {"y"});
  AddList("B", ListFlag::kFixed, 4, {"z"});
  Start();
  // The missing file is reported once and names its path; placement still goes on with defaults.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find(folder.Join("Tree.DAT")), std::string::npos);
  EXPECT_EQ(placeAnswers, (std::vector<LRESULT>{0, 0, 0, 0}));
  EXPECT_EQ(Text(Root()), "ﾒﾃﾞｨｱﾙｰﾄ");
  // Fixed disks first, then the CD-ROM titled A, then the network drive.
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"B", "Z", "A", "M"}));
  const HTREEITEM z = Find(Root(), "Z");
  EXPECT_EQ(ChildTexts(z), (std::vector<std::string>{"a", "b"}));
  for (HTREEITEM list : Children(Root())) EXPECT_FALSE(Expanded(list));
  // Without a record there is no remembered group, so start-up leaves nothing selected.
  EXPECT_EQ(TreeView_GetSelection(Tree()), nullptr);
  // The image tells the kind of node: 4 is a list on a fixed disk, 6 one on a removable drive, 12
  // a group in album mode.
  EXPECT_EQ(Image(z), 4);
  EXPECT_EQ(Image(Find(Root(), "A")), 6);
  EXPECT_EQ(Image(Children(z)[0]), 12);
}

TEST_F(MediaTreeViewTest, FirstRecordOfAnIdentifierCounts) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  // Both records carry identifier 1 but differ in folder and grouping, so the result shows which
  // one was taken. The folder "Second" must not appear at all.
  WriteTreeFile(
      {Record(1, NODE_MEDIA_FOLDER, "First", GROUP_ARTIST), Record(1, NODE_MEDIA_FOLDER, "Second", GROUP_ALBUM)});
  Start();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"First"});
  const HTREEITEM list = Find(Find(Root(), "First"), "L");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Image(Children(list)[0]), 15);  // artist groups
}

TEST_F(MediaTreeViewTest, FoldersMadeByRecordsAreMatchedExactly) {
  AddList("one", ListFlag::kFixed, 1, {"a"});
  AddList("two", ListFlag::kFixed, 2, {"a"});
  AddList("three", ListFlag::kFixed, 3, {"a"});
  AddList("four", ListFlag::kFixed, 4, {"a"});
  AddList("root", ListFlag::kFixed, 5, {"a"});
  WriteTreeFile({Record(1, NODE_MEDIA_FOLDER, "Music", GROUP_ALBUM), Record(2, NODE_MEDIA_FOLDER, "Music", GROUP_ALBUM),
                 Record(3, NODE_MEDIA_FOLDER, "music", GROUP_ALBUM), Record(4, NODE_MEDIA_FOLDER, "音楽", GROUP_ALBUM),
                 Record(5, NODE_ROOT, "Music", GROUP_ALBUM)});
  Start();
  // The second list joins the folder the first made; letter case makes
  // another; parent type 0 stays at the root whatever its label; the
  // lists come before the folders.
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"root", "Music", "music", "音楽"}));
  EXPECT_EQ(ChildTexts(Find(Root(), "Music")), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(ChildTexts(Find(Root(), "music")), std::vector<std::string>{"three"});
  // Folders have an image of their own, 2, unlike the lists' 4 and 6.
  EXPECT_EQ(Image(Find(Root(), "Music")), 2);
}

TEST_F(MediaTreeViewTest, OnlyTheLastRememberedSelectionIsAppliedWithoutShowingIt) {
  AddList("first", ListFlag::kFixed, 1, {"a", "b"});
  AddList("second", ListFlag::kFixed, 2, {"c", "d", "e"});
  AddList("third", ListFlag::kFixed, 3, {"f"});
  // Position 0 in the first record would give "a", position 1 in the second gives "d". The third
  // record's -1 means no selection and must not wipe out the one before it.
  WriteTreeFile({Record(1, NODE_ROOT, "", GROUP_ALBUM, true, 0), Record(2, NODE_ROOT, "", GROUP_ALBUM, false, 1),
                 Record(3, NODE_ROOT, "", GROUP_ALBUM, false, -1)});
  Start();
  const HTREEITEM selected = TreeView_GetSelection(Tree());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(Text(selected), "d");
  EXPECT_EQ(TreeView_GetParent(Tree(), selected), Find(Root(), "second"));
  // Expansion is kept per list: the first list opens although its remembered group gives way to
  // the later one.
  EXPECT_TRUE(Expanded(Find(Root(), "first")));
  // Restoring a selection sends neither a presence check to the frame nor a table to the list
  // view, unlike a selection made later.
  EXPECT_TRUE(views.list.notices.empty());
  EXPECT_TRUE(views.frame.notices.empty());
}

TEST_F(MediaTreeViewTest, PositionBeyondTheLastGroupSelectsNothing) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  // The list has one group, at position 0. Position 5 is not clamped to it but dropped.
  WriteTreeFile({Record(1, NODE_ROOT, "", GROUP_ALBUM, false, 5)});
  Start();
  EXPECT_EQ(TreeView_GetSelection(Tree()), nullptr);
}

TEST_F(MediaTreeViewTest, AllMissingListShowsTheUnplayableImage) {
  AddList("gone", ListFlag::kRemovable, 1, {"a", "b"}, ItemFlag::kMissing);
  AddList("here", ListFlag::kRemovable, 2, {"a"});
  Start();
  // With its items missing the removable list changes from 6 to 7, and its group from 12 to 13.
  // The second list differs just in its flags and keeps 6.
  EXPECT_EQ(Image(Find(Root(), "gone")), 7);
  EXPECT_EQ(Image(Find(Root(), "here")), 6);
  EXPECT_EQ(Image(Children(Find(Root(), "gone"))[0]), 13);
}

// The first catalogue of a new user: start-up placed nothing, so the root
// stayed folded; the list the new-list command places after it is shown
// open and selected. Lists placed at start-up are not.
TEST_F(MediaTreeViewTest, AListPlacedAfterStartUpIsShownOpenAndSelected) {
  Start();
  EXPECT_FALSE(Expanded(Root()));
  CMediaList& list = AddList("First", ListFlag::kFixed, 1, {"a", "b"});
  // Placing goes through the same code as at start-up; what differs is that kFinishPlacement has
  // already been sent.
  MediaListRecord record{&list, nullptr};
  EXPECT_EQ(views.notifier.ToTree(ViewNotifyCode::kPlaceList, &record), ViewNotifyAnswer::kDone);
  const HTREEITEM item = Find(Root(), "First");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(Expanded(Root()));
  EXPECT_TRUE(Expanded(item));
  EXPECT_EQ(TreeView_GetSelection(Tree()), item);
  // TVM_GETITEMRECT takes the item handle in the first bytes of the rectangle it fills. It answers
  // FALSE for an item hidden under a folded parent, so TRUE shows that the path to the list is
  // open.
  RECT visible = {};
  *reinterpret_cast<HTREEITEM*>(&visible) = item;
  EXPECT_TRUE(SendMessageW(Tree(), TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&visible)));
  EXPECT_EQ(views.list.CountOf(ViewNotifyCode::kShowTable), 0);  // a list node shows no group
  // Writes the open state of "First" to Tree.DAT for the second half, and clears the recorded
  // notices.
  Stop();

  // The next start restores it open (Tree.DAT) and leaves a list without
  // a placement folded; a new list goes into its place among them and is
  // the one chosen.
  AddList("Zweite", ListFlag::kFixed, 2, {"c"});
  Start();
  EXPECT_TRUE(Expanded(Find(Root(), "First")));
  EXPECT_FALSE(Expanded(Find(Root(), "Zweite")));
  CMediaList& again = AddList("Another", ListFlag::kFixed, 3, {"d"});
  MediaListRecord another{&again, nullptr};
  views.notifier.ToTree(ViewNotifyCode::kPlaceList, &another);
  // The three are on fixed disks, so the title decides: the new list is inserted in front of the
  // others, not appended.
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"Another", "First", "Zweite"}));
  EXPECT_EQ(TreeView_GetSelection(Tree()), Find(Root(), "Another"));
  EXPECT_TRUE(Expanded(Find(Root(), "Another")));
  EXPECT_FALSE(Expanded(Find(Root(), "Zweite")));
}

TEST_F(MediaTreeViewTest, NoEntryFirstAndLabelsInOrderWithoutCase) {
  // Five items make four groups. The empty album becomes " No Entry" and sorts first, while
  // "Alpha" and "alpha" fall together, shown with the spelling of the earlier item.
  AddList("L", ListFlag::kFixed, 1, {"beta", "", "Alpha", "alpha", "表"});
  Start();
  // "Alpha" and "alpha" are one key; the group shows the first item's text.
  EXPECT_EQ(ChildTexts(Find(Root(), "L")), (std::vector<std::string>{" No Entry", "Alpha", "beta", "表"}));
}

TEST_F(MediaTreeViewTest, ListWithoutGroupsGetsTheItemsMessageAndStays) {
  AddList("empty", ListFlag::kFixed, 1, {});
  AddList("none", ListFlag::kScanned, 2, {"a"});  // no drive kind
  Start();
  // Both placements answer 2, but for different reasons: "empty" has a drive kind and no items,
  // "none" has an item and no drive kind.
  EXPECT_EQ(placeAnswers, (std::vector<LRESULT>{2, 2}));
  std::vector<std::string> texts;
  for (const RecordingMessages::Shown& shown : messages.shown) texts.push_back(shown.text);
  ASSERT_EQ(texts.size(), 3u);  // no Tree.DAT, then the two lists
  EXPECT_EQ(texts[1], "ﾒﾃﾞｨｱｱｲﾃﾑの挿入に失敗しました。");
  EXPECT_EQ(texts[2], "ﾒﾃﾞｨｱﾀｲﾄﾙの挿入に失敗しました。");
  // The list without items keeps its node after the message, whereas the one without a drive kind
  // gets no node.
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"empty"});
}

TEST_F(MediaTreeViewTest, ModeCommandsRegroupKeepingExpansionAndShowTheirCheck) {
  AddList("open", ListFlag::kFixed, 1, {"a", "b", "c"});
  AddList("shut", ListFlag::kFixed, 2, {"a", "b"});
  // Position 1 selects group "b" of "open" at start-up. The commands therefore begin from a group,
  // not from the list node itself.
  WriteTreeFile({Record(1, NODE_ROOT, "", GROUP_ALBUM, true, 1)});
  Start();
  const ui::CommandState before = State(ID_TREE_SHOW_ARTIST);
  EXPECT_TRUE(before.enabled);  // a group of "open" is selected
  EXPECT_FALSE(before.checked);
  EXPECT_TRUE(State(ID_TREE_SHOW_ALBUM).checked);

  // The command acts on the list that owns the selected group. Its groups are built anew from the
  // artist key, three items giving three artists.
  EXPECT_TRUE(tree->OnCommandRouted(ID_TREE_SHOW_ARTIST));
  HTREEITEM open = Find(Root(), "open");
  EXPECT_TRUE(Expanded(open));
  EXPECT_EQ(ChildTexts(open), (std::vector<std::string>{"Artist 0", "Artist 1", "Artist 2"}));
  EXPECT_EQ(Image(Children(open)[0]), 15);
  // The group "b" is gone after regrouping, so the selection moves up to the list. The commands
  // still have a list to work on, which the two checks below rely on.
  EXPECT_EQ(TreeView_GetSelection(Tree()), open);  // no group is selected afterwards
  EXPECT_TRUE(State(ID_TREE_SHOW_ARTIST).checked);
  EXPECT_FALSE(State(ID_TREE_SHOW_ALBUM).checked);
  // Neither the restored selection nor the move to the list node sends a table to the list view.
  EXPECT_TRUE(views.list.notices.empty());

  HTREEITEM shut = Find(Root(), "shut");
  TreeView_SelectItem(Tree(), shut);
  EXPECT_FALSE(State(ID_TREE_SHOW_GENRE).checked);
  EXPECT_TRUE(tree->OnCommandRouted(ID_TREE_SHOW_GENRE));
  // Looked up again, so the checks below do not depend on the handle from before the regrouping.
  shut = Find(Root(), "shut");
  EXPECT_FALSE(Expanded(shut));
  EXPECT_EQ(ChildTexts(shut), std::vector<std::string>{"Rock"});
  EXPECT_TRUE(State(ID_TREE_SHOW_GENRE).checked);
  EXPECT_TRUE(tree->OnCommandRouted(ID_TREE_SHOW_FOLDER));
  EXPECT_EQ(ChildTexts(Find(Root(), "shut")), std::vector<std::string>{"Album"});
  // Grouping belongs to the single list: "open" still shows artists after "shut" went through
  // genre and folder.
  EXPECT_EQ(ChildTexts(Find(Root(), "open")), (std::vector<std::string>{"Artist 0", "Artist 1", "Artist 2"}));
}

TEST_F(MediaTreeViewTest, ModeCommandsNeedAListOrGroupSelected) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  Start();
  // Nothing is selected after a start without Tree.DAT, so there is no list for the command to act
  // on. The root below counts as no list either.
  EXPECT_FALSE(State(ID_TREE_SHOW_ALBUM).enabled);
  TreeView_SelectItem(Tree(), Root());
  EXPECT_FALSE(State(ID_TREE_SHOW_ALBUM).enabled);
  EXPECT_FALSE(State(ID_TREE_SHOW_ALBUM).checked);
  // The handler checks its rule itself: nothing changes.
  EXPECT_TRUE(tree->OnCommandRouted(ID_TREE_SHOW_ARTIST));
  EXPECT_EQ(ChildTexts(Find(Root(), "L")), std::vector<std::string>{"a"});
  ui::CommandState other;
  // False tells the router that this command is not the tree's, leaving it to another handler.
  EXPECT_FALSE(tree->OnUpdateCommand(ID_TREE_NEW_LIST, &other));
  EXPECT_FALSE(tree->OnCommandRouted(ID_TREE_NEW_LIST));
}

// The frame's presence check, as scripted: every item of the group is
// checked, and those of album "gone" are found missing.
LRESULT CheckGroup(int code, LPARAM lParam) {
  // Other codes are answered with 0 and leave the items alone.
  if (code != ViewNotifyCode::kPresenceCheck) return 0;
  auto* record = reinterpret_cast<ItemsRecord*>(lParam);
  for (ItemRef& ref : *record->items) {
    // Writes through the reference into the list's own record. The tree reads the same flags after
    // the call returns, which is how it learns the outcome.
    std::uint32_t& flags = ref.position->record.flags;
    flags &= ~ItemFlag::kNotChecked;
    if (std::strcmp(ref.position->record.album, "gone") == 0) flags |= ItemFlag::kMissing;
  }
  return 0;
}

TEST_F(MediaTreeViewTest, SelectingAGroupTwiceRunsTheCheckOnce) {
  AddList("L", ListFlag::kFixed, 1, {"gone", "gone", "kept"}, ItemFlag::kNotChecked);
  views.frame.script = CheckGroup;
  Start();
  const HTREEITEM listItem = Find(Root(), "L");
  const HTREEITEM gone = Find(listItem, "gone");
  // Unchecked items still show the normal group image; 13 appears when they are found missing.
  EXPECT_EQ(Image(gone), 12);
  TreeView_SelectItem(Tree(), gone);
  // Leaves the group, so that the next call is a real change of selection; selecting the item that
  // is already selected notifies nobody.
  TreeView_SelectItem(Tree(), listItem);
  TreeView_SelectItem(Tree(), gone);
  // The first visit clears kNotChecked on both "gone" items, so the second finds nothing to ask
  // the frame about. The table is sent on both visits, hence two codes for the list view.
  ASSERT_EQ(views.frame.CountOf(ViewNotifyCode::kPresenceCheck), 1);
  ASSERT_EQ(views.list.Codes(), (std::vector<int>{ViewNotifyCode::kShowTable, ViewNotifyCode::kShowTable}));
  EXPECT_EQ(Image(gone), 13);                    // found missing: unplayable
  EXPECT_EQ(Image(listItem), 4);                 // the list's own image stays
  EXPECT_EQ(Image(Find(listItem, "kept")), 12);  // not checked yet
}

TEST_F(MediaTreeViewTest, ShowTableCarriesTheGroupsTableSorted) {
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a", "a"});
  // Starts as null, so the ASSERT after the selection shows that the notice really came.
  const CRefTable* table = nullptr;
  views.list.script = [&](int code, LPARAM lParam) -> LRESULT {
    if (code == ViewNotifyCode::kShowTable) {
      const auto* record = reinterpret_cast<ShowTableRecord*>(lParam);
      table = record->table;
      EXPECT_EQ(record->value, 1);
    }
    return 0;
  };
  Start();
  TreeView_SelectItem(Tree(), Find(Find(Root(), "L"), "a"));
  ASSERT_NE(table, nullptr);
  // Compares addresses, not contents: the list view receives the table inside the list's own key
  // map. With a single album, begin() is that group.
  EXPECT_EQ(table, &list.keyMaps[CMediaList::kAlbumKey].begin()->second);
  EXPECT_EQ(views.frame.CountOf(ViewNotifyCode::kPresenceCheck), 0);  // nothing waits for the check
}

TEST_F(MediaTreeViewTest, PresenceCheckAnswers) {
  // Busy shows no table and stays silent, a failure shows no table but one message, and done shows
  // the table.
  struct Case {
    LRESULT answer;
    int shows;
    std::size_t messages;
  } cases[] = {{ViewNotifyAnswer::kBusy, 0, 0}, {ViewNotifyAnswer::kFailed, 0, 1}, {ViewNotifyAnswer::kDone, 1, 0}};
  AddList("L", ListFlag::kFixed, 1, {"a"}, ItemFlag::kNotChecked);
  Start();
  // Drops the message about the missing Tree.DAT, which is not part of the cases.
  messages.shown.clear();
  const HTREEITEM listItem = Find(Root(), "L");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // This script leaves the flags untouched, so the item stays unchecked and each case asks the
    // frame again.
    views.frame.script = [&](int, LPARAM) { return c.answer; };
    views.list.notices.clear();
    messages.shown.clear();
    TreeView_SelectItem(Tree(), Find(listItem, "a"));
    EXPECT_EQ(views.list.CountOf(ViewNotifyCode::kShowTable), c.shows);
    ASSERT_EQ(messages.shown.size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(messages.shown[0].text, "ﾌｧｲﾙﾁｪｯｸに失敗しました。");
    }
    // Moves the selection off the group; without this the next case would select the same item and
    // send nothing.
    TreeView_SelectItem(Tree(), listItem);
  }
}

TEST_F(MediaTreeViewTest, SelectGroupOfItemExpandsOnlyItsList) {
  AddList("one", ListFlag::kFixed, 1, {"a", "b"});
  CMediaList& two = AddList("two", ListFlag::kFixed, 2, {"c", "d"});
  AddList("three", ListFlag::kFixed, 3, {"e"});
  // "one" and "three" start expanded and "two" folded inside F, the reverse of what the request
  // should leave behind.
  WriteTreeFile({Record(1, NODE_ROOT, "", GROUP_ALBUM, true), Record(2, NODE_MEDIA_FOLDER, "F", GROUP_ALBUM),
                 Record(3, NODE_MEDIA_FOLDER, "G", GROUP_ALBUM, true)});
  Start();
  // Opens folder G by hand, so that its folding below is a visible change.
  TreeView_Expand(Tree(), Find(Root(), "G"), TVE_EXPAND);
  // References the second item of "two", album "d". The tree has to find the list, the folder
  // above it and the group from this one item.
  ItemRef ref = two.RefTo(std::next(two.items.GetHeadPosition()));  // album "d"
  SelectGroupRecord record{0, &ref};
  EXPECT_EQ(views.notifier.ToTree(ViewNotifyCode::kSelectGroup, &record), 0);
  const HTREEITEM selected = TreeView_GetSelection(Tree());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(Text(selected), "d");
  EXPECT_TRUE(Expanded(Find(Find(Root(), "F"), "two")));
  EXPECT_FALSE(Expanded(Find(Root(), "one")));
  // The folding reaches folders as well as lists: G and the list inside it both close, while F has
  // to be open for "two" to show.
  EXPECT_FALSE(Expanded(Find(Root(), "G")));
  EXPECT_FALSE(Expanded(Find(Find(Root(), "G"), "three")));
  EXPECT_TRUE(views.list.notices.empty());  // the list view is not reloaded
  // An item no group holds changes nothing.
  ItemRef stranger = ref;
  stranger.itemId.data1 = 0xDEAD;
  record.ref = &stranger;
  // The altered identifier matches no item, so the earlier selection stays as it is.
  views.notifier.ToTree(ViewNotifyCode::kSelectGroup, &record);
  EXPECT_EQ(TreeView_GetSelection(Tree()), selected);
}

TEST_F(MediaTreeViewTest, PlacementRoundTripsThroughTreeFile) {
  AddList("fixed", ListFlag::kFixed, 1, {"a", "b"});
  AddList("disc", ListFlag::kRemovable, 2, {"c", "d", "e"});
  // Only the disc has a record; "fixed" takes the defaults and must stay folded through the runs.
  WriteTreeFile({Record(2, NODE_MEDIA_FOLDER, "CDs", GROUP_ALBUM)});
  Start();
  // The user regroups the disc by artist, expands it and picks its second
  // group.
  HTREEITEM disc = Find(Find(Root(), "CDs"), "disc");
  TreeView_SelectItem(Tree(), disc);
  // Regroups the selected list, which is why the disc is selected first. Expansion and the choice
  // of group come afterwards, as regrouping replaces the groups.
  tree->OnCommandRouted(ID_TREE_SHOW_ARTIST);
  disc = Find(Find(Root(), "CDs"), "disc");
  TreeView_Expand(Tree(), disc, TVE_EXPAND);
  TreeView_SelectItem(Tree(), Children(disc)[1]);
  Stop();

  // The next start restores grouping, expansion and the selected group.
  Start();
  disc = Find(Find(Root(), "CDs"), "disc");
  ASSERT_NE(disc, nullptr);
  EXPECT_TRUE(Expanded(disc));
  // 15 is the artist group image, so the grouping came from the written file and not from the
  // album default.
  EXPECT_EQ(Image(Children(disc)[0]), 15);
  const HTREEITEM selected = TreeView_GetSelection(Tree());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(TreeView_GetParent(Tree(), selected), disc);
  EXPECT_EQ(Text(selected), Text(Children(disc)[1]));
  EXPECT_FALSE(Expanded(Find(Root(), "fixed")));
  Stop();

  // A run without the disc keeps its record; the one after finds it again.
  collection.lists().pop_back();
  Start();
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"fixed"});
  Stop();
  // The same identifier, 2, ties the new list to the record kept from the earlier run; a different
  // one would place it at the root.
  AddList("disc", ListFlag::kRemovable, 2, {"c", "d", "e"});
  Start();
  disc = Find(Find(Root(), "CDs"), "disc");
  ASSERT_NE(disc, nullptr);
  // Folder and artist grouping both survived a run in which the disc was absent and the file was
  // written again.
  EXPECT_EQ(Image(Children(disc)[0]), 15);
}

TEST_F(MediaTreeViewTest, DamagedTreeFileGivesWhatItHoldsAndDefaults) {
  AddList("one", ListFlag::kFixed, 1, {"a"});
  AddList("two", ListFlag::kFixed, 2, {"a"});
  AddList("three", ListFlag::kFixed, 3, {"a"});
  // 77 is not a parent type the tree knows. The artist grouping and expansion in this record make
  // it visible whether the rest of it is used.
  TreePlacement odd = Record(2, 77, "Nowhere", GROUP_ARTIST, true);
  std::string bytes = TreeFileBytes(
      {Record(1, NODE_MEDIA_FOLDER, "F", GROUP_ARTIST), odd, Record(3, NODE_MEDIA_FOLDER, "G", GROUP_ALBUM)});
  bytes[0] = 100;                    // the count says more than the file holds
  bytes.resize(bytes.size() - 150);  // the last record is cut short
  folder.WriteFile("Tree.DAT", bytes);
  Start();
  EXPECT_TRUE(messages.shown.empty());
  // "F" comes from the one record that is whole and valid. "two" has the odd parent type and
  // "three" the cut record, so both go to the root, in title order ahead of the folder.
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"three", "two", "F"}));
  EXPECT_FALSE(Expanded(Find(Root(), "two")));
  // 12 instead of 15, and folded above: the odd record is ignored as a whole, not just its parent.
  EXPECT_EQ(Image(Children(Find(Root(), "two"))[0]), 12);
}

// The colours the tree's custom draw gives item in the given state.
NodeColors DrawnColours(const CMediaTreeView& tree, HWND host, HTREEITEM item, UINT state = 0) {
  NMTVCUSTOMDRAW draw = {};
  // The 1 is the control identifier that Start gave the tree, as in a notice from the control
  // itself.
  draw.nmcd.hdr = {tree.hwnd(), 1, static_cast<UINT>(NM_CUSTOMDRAW)};
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
  draw.nmcd.uItemState = state;
  // A real notice carries the item's own lParam here; a hand-made one has to supply the node
  // itself.
  draw.nmcd.lItemlParam = reinterpret_cast<LPARAM>(tree.NodeOf(item));
  // Sent to the host, not to the tree, so the way back from parent to tree is tested too.
  // CDRF_NEWFONT tells the control that the colours were changed.
  EXPECT_EQ(SendMessageW(host, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&draw)), CDRF_NEWFONT);
  return {draw.clrText, draw.clrTextBk};
}

// The items of a group checked by something else than the group's own
// selection (a search's check, the list view's): the group is drawn by
// what its items say now, before and after it is selected.
TEST_F(MediaTreeViewTest, AGroupWhoseItemsWereCheckedElsewhereLosesItsBeforeSearchColours) {
  // Each value gives away its index: 0x108 is entry 8. Text and background lie side by side, with
  // the selected pair right after the normal one.
  for (std::uint32_t i = 0; i < 12; ++i) settings.record.treeColors[i] = 0x100 + i;
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a", "a", "b"}, ItemFlag::kNotChecked);
  Start();
  const HTREEITEM listItem = Find(Root(), "L");
  const HTREEITEM a = Find(listItem, "a");
  EXPECT_EQ(DrawnColours(*tree, host.hwnd(), a).text, 0x108u);
  CRefTable& items = list.keyMaps[CMediaList::kAlbumKey].begin()->second;
  ASSERT_EQ(items.GetCount(), 2u);
  // Changes the flags behind the tree's back, with no notice sent. The group can only follow if it
  // looks at its items when it is drawn.
  items[0].position->record.flags = 0;
  // A single unchecked item is enough to keep the before-search colours, entry 8; both must be
  // checked before entry 0 applies.
  EXPECT_EQ(DrawnColours(*tree, host.hwnd(), a).text, 0x108u);  // one is still unchecked
  items[1].position->record.flags = 0;
  EXPECT_EQ(DrawnColours(*tree, host.hwnd(), a).text, 0x100u);
  EXPECT_EQ(DrawnColours(*tree, host.hwnd(), a).background, 0x101u);
  EXPECT_EQ(DrawnColours(*tree, host.hwnd(), Find(listItem, "b")).text, 0x108u);  // not checked

  TreeView_SelectItem(Tree(), a);
  // The table still goes to the list view although the frame is not asked.
  EXPECT_EQ(views.frame.CountOf(ViewNotifyCode::kPresenceCheck), 0);  // nothing is left to check
  EXPECT_EQ(views.list.CountOf(ViewNotifyCode::kShowTable), 1);
  const NodeColors selected = DrawnColours(*tree, host.hwnd(), a, CDIS_SELECTED);
  EXPECT_EQ(selected.text, 0x102u);
  EXPECT_EQ(selected.background, 0x103u);
}

TEST_F(MediaTreeViewTest, CustomDrawColoursFromTheSettings) {
  for (std::uint32_t i = 0; i < 12; ++i) settings.record.treeColors[i] = 0x100 + i;
  AddList("L", ListFlag::kFixed, 1, {"gone", "new"}, ItemFlag::kNotChecked);
  // Done before Start: "gone" loses kNotChecked and gets kMissing, so the two groups stand for two
  // different states.
  collection.lists().back().items.GetAt(collection.lists().back().items.GetHeadPosition()).record.flags =
      ItemFlag::kMissing;
  Start();
  const HTREEITEM listItem = Find(Root(), "L");
  struct Case {
    const char* text;
    UINT state;
    COLORREF textColor, background;
  } cases[] = {
      {"gone", 0, 0x104, 0x105},  // unplayable first
      {"gone", CDIS_SELECTED, 0x106, 0x107},
      {"new", 0, 0x108, 0x109},  // before search
      {"new", CDIS_FOCUS, 0x10A, 0x10B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + std::to_string(c.state));
    const HTREEITEM item = Find(listItem, c.text);
    NMTVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = Tree();
    draw.nmcd.hdr.idFrom = 1;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
    draw.nmcd.uItemState = c.state;
    draw.nmcd.lItemlParam = reinterpret_cast<LPARAM>(tree->NodeOf(item));
    EXPECT_EQ(SendMessageW(host.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&draw)), CDRF_NEWFONT);
    EXPECT_EQ(draw.clrText, c.textColor);
    EXPECT_EQ(draw.clrTextBk, c.background);
  }
  NMTVCUSTOMDRAW draw = {};
  draw.nmcd.hdr = {Tree(), 1, static_cast<UINT>(NM_CUSTOMDRAW)};
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  // This answer asks the control for a notice per item; without it the item stage tested above
  // would not be reached in real drawing.
  EXPECT_EQ(SendMessageW(host.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&draw)), CDRF_NOTIFYITEMDRAW);
  // The normal colours: the list node.
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(listItem);
  draw.nmcd.lItemlParam = reinterpret_cast<LPARAM>(tree->NodeOf(listItem));
  SendMessageW(host.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&draw));
  // A list node keeps the normal entries 0 and 1, even with one missing and one unchecked group
  // below it.
  EXPECT_EQ(draw.clrText, 0x100u);
  EXPECT_EQ(draw.clrTextBk, 0x101u);
}

TEST_F(MediaTreeViewTest, InfoTipShowsTheListsCommentWhenTheOptionIsOn) {
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a"});
  CopyText(list.items.header.comment, sizeof list.items.header.comment, "ﾗｲﾌﾞ録音");
  Start();
  const HTREEITEM listItem = Find(Root(), "L");
  auto tipOf = [&](HTREEITEM item) {
    // Filled beforehand, so an empty result proves that the handler cleared the buffer instead of
    // leaving it alone.
    wchar_t buffer[80] = L"stale";
    NMTVGETINFOTIPW tip = {};
    tip.hdr = {Tree(), 1, static_cast<UINT>(TVN_GETINFOTIPW)};
    tip.pszText = buffer;
    tip.cchTextMax = 80;
    tip.hItem = item;
    tip.lParam = reinterpret_cast<LPARAM>(tree->NodeOf(item));
    SendMessageW(host.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&tip));
    return ui::Narrow(buffer);
  };
  EXPECT_EQ(tipOf(listItem), "");
  // Switched on after Start and effective at once: the option is read when a tip is requested.
  settings.record.optionFlags |= OptionFlag::kTreeCommentTips;
  EXPECT_EQ(tipOf(listItem), "ﾗｲﾌﾞ録音");
  // The comment belongs to the list node; its groups and the root answer with an empty tip even
  // when the option is on.
  EXPECT_EQ(tipOf(Children(listItem)[0]), "");
  EXPECT_EQ(tipOf(Root()), "");
  // A comment code page 932 cannot hold shows whole.
  const std::string whole = u8"Live in Reykjavík, 아이유";
  // The header still holds the earlier comment, so this also shows that the whole text takes
  // precedence over it.
  list.items.SetWholeComment(whole);
  wchar_t buffer[80] = L"stale";
  NMTVGETINFOTIPW tip = {};
  tip.hdr = {Tree(), 1, static_cast<UINT>(TVN_GETINFOTIPW)};
  tip.pszText = buffer;
  tip.cchTextMax = 80;
  tip.hItem = listItem;
  tip.lParam = reinterpret_cast<LPARAM>(tree->NodeOf(listItem));
  SendMessageW(host.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&tip));
  // Compared as UTF-8, since narrowing the buffer would lose the characters this case is about.
  EXPECT_EQ(ui::Utf8OfWide(buffer), whole);
}

// A control that refuses every insertion from now on.
WNDPROC g_treeProcedure = nullptr;
LRESULT CALLBACK RefusingInsertions(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null item handle is how the control reports a failed insertion; other messages pass on to
  // the saved procedure.
  if (message == TVM_INSERTITEMW) return 0;
  return CallWindowProcW(g_treeProcedure, hwnd, message, wParam, lParam);
}

TEST_F(MediaTreeViewTest, RefusedInsertionEndsTheProgramAfterTheFrameSavedTheLists) {
  struct Case {
    const char* name;
    std::vector<TreePlacement> records;
    const char* message;
  } cases[] = {
      {"media list", {}, "ﾒﾃﾞｨｱﾂﾘｰの要素追加に失敗しました。\n強制終了します。"},
      {"media folder",
       {Record(1, NODE_MEDIA_FOLDER, "F", GROUP_ALBUM)},
       "CreateMediaFolder : ﾒﾃﾞｨｱﾂﾘｰの要素追加に失敗しました。\n強制終了します。"},
  };
  AddList("one", ListFlag::kFixed, 1, {"a"});
  AddList("two", ListFlag::kFixed, 2, {"a"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTreeFile(c.records);
    Start([&] {
      g_treeProcedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(Tree(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusingInsertions)));
      // Leaves just the messages that come after the refusals begin, so the count below is exact.
      messages.shown.clear();
    });
    // The tree stops at the first refusal: one message, one call to the
    // frame, and the next list is not tried.
    EXPECT_EQ(placeAnswers, (std::vector<LRESULT>{2, 2}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, c.message);
    EXPECT_EQ(views.frame.CountOf(ViewNotifyCode::kFatalFailure), 1);
    // Put back before Stop destroys the window, so that the control ends its life under its own
    // procedure.
    SetWindowLongPtrW(Tree(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_treeProcedure));
    Stop();
  }
}

TEST_F(MediaTreeViewTest, RefusedInsertionWithoutTheFrameSavesModifiedListsItself) {
  CMediaList& list = AddList("one", ListFlag::kFixed, 1, {"a"});
  const std::string path = folder.Join("one.MLF");
  // The tree saves to the path in the list's header, so the list needs one inside the temporary
  // folder.
  CopyText(list.items.header.savePath, sizeof list.items.header.savePath, path);
  // The list must count as modified, or there would be nothing to save and the cleared mark below
  // would prove nothing.
  list.items.SetModified();
  // Without a frame window there is no one to hand the saving to. This precedes Start because the
  // refusal happens during placement.
  views.notifier.SetWindow(CViewNotifier::kFrame, nullptr);
  Start([&] {
    g_treeProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Tree(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusingInsertions)));
  });
  // A cleared mark together with an existing file shows that the save went through.
  EXPECT_FALSE(list.items.IsModified());
  EXPECT_EQ(GetFileAttributesW(ui::Wide(path.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES, true);
  MSG quit;
  // PM_REMOVE also takes the quit message out of this thread's queue, where it could end a message
  // loop of a later test.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // the loop would end
  // The fixture destroys the view after the test body, so the control's own procedure has to be
  // back by then.
  SetWindowLongPtrW(Tree(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_treeProcedure));
}

}  // namespace
