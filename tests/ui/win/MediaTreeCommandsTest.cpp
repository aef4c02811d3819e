/*
 * Runs the media tree's commands end to end against real Windows controls and dialogs, with
 * doubles recording what the tree sends to the list, play list and frame and what it shows in
 * messages, help, file dialogs and drags. A test first puts lists in the collection and, where
 * placement matters, writes a Tree.DAT, because the tree is built from both when it starts. It
 * then selects an item, queues the answers and dialog steps, and runs the command, which returns
 * only when its questions and dialogs are over. What is checked afterwards is the tree's texts and
 * item handles, the list data, the recorded notice codes and the files on disk. Two further
 * fixtures build on the first one, for the property dialog and for the CSV export.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "MediaTreeFixture.h"
#include "ShellToolDoubles.h"
#include "UiTest.h"
#include "base/TextField.h"
#include "export/CsvFields.h"
#include "export/MediaListCsv.h"
#include "export/win/SelectCSVFieldDlg.h"
#include "platform/File.h"
#include "res/HelpContext.h"
#include "res/Resource.h"
#include "support/WholeNameFixtures.h"
#include "support/win/ScreenShot.h"
#include "ui/ShellTools.h"

namespace {

using platform::MessageAnswer;
using platform::MessageKind;

// The name the new-folder command is expected to give. The first folder takes it bare and later
// ones add a number counted from 1, so three folders in a row end in nothing, "1" and "2".
const char* const kNewFolder = "新規ﾒﾃﾞｨｱﾌｫﾙﾀﾞ";

class MediaTreeCommandsTest : public MediaTreeViewTest {
 protected:
  // Starts with no message of its own: the placement's file message (no
  // Tree.DAT) is forgotten.
  void StartQuietly() {
    // An empty Tree.DAT is written only when the test has not written one, so placements a test
    // prepared are kept. Calling WriteTreeFile after StartQuietly would come too late to place
    // anything.
    if (!platform::FileExists(folder.Join("Tree.DAT").c_str())) WriteTreeFile({});
    Start();
    // Messages are counted from zero after this, which is why tests can ask for exactly one
    // message or index shown[0] for the first one their command caused.
    messages.shown.clear();
  }
  // Selecting can itself make the tree send notices, so those of the list and the frame are
  // forgotten here and a later Codes() holds what the command sent. The play list's notices and
  // the shown messages are not cleared; a test that selects between two commands has to clear the
  // messages itself.
  void Select(HTREEITEM item) {
    TreeView_SelectItem(Tree(), item);
    views.list.notices.clear();
    views.frame.notices.clear();
  }
  // Hands the command id straight to the tree, whatever State reports for it. That lets a test
  // give a command that is switched off and check that the tree refuses it by itself, as the busy
  // modify test does.
  bool Run(int command) { return tree->OnCommandRouted(command); }
  // Builds a fresh copy of the texts in the order they were shown. A dialog step can therefore
  // keep the result as a snapshot while later steps add more messages, which the CSV field test
  // relies on to tell the first refusal from the second.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const RecordingMessages::Shown& shown : messages.shown) texts.push_back(shown.text);
    return texts;
  }
  CMediaTreeNode* Node(HTREEITEM item) const { return tree->NodeOf(item); }

  // Declared before the three references below because members are initialised in the order of
  // declaration and the references bind to parts of this object. They are aliases: setting
  // saveDialog.answers sets what the tools object will answer.
  ShellToolDoubles tools;
  FileDialogsDouble& saveDialog = tools.fileDialogs;
  HelpDouble& help = tools.help;
  FileDragDouble& drags = tools.fileDrag;
};

// ---- New folder

TEST_F(MediaTreeCommandsTest, NewFoldersTakeTheFirstFreeNumberAndSortAfterTheLists) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  StartQuietly();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Run(ID_TREE_NEW_FOLDER));
  EXPECT_EQ(ChildTexts(Root()),
            (std::vector<std::string>{"L", kNewFolder, std::string(kNewFolder) + "1", std::string(kNewFolder) + "2"}));
  EXPECT_EQ(TreeView_GetSelection(Tree()), nullptr);  // neither selected nor edited
  EXPECT_EQ(TreeView_GetEditControl(Tree()), nullptr);
  EXPECT_EQ(Image(Find(Root(), kNewFolder)), 2);
  EXPECT_TRUE(State(ID_TREE_NEW_FOLDER).enabled);
}

TEST_F(MediaTreeCommandsTest, NewFolderNamesStayDistinctPastTenFolders) {
  StartQuietly();
  // "…10" sorts before "…2": one pass alone would hand out "…10" twice.
  for (int i = 0; i < 12; ++i) Run(ID_TREE_NEW_FOLDER);
  std::vector<std::string> names = ChildTexts(Root());
  ASSERT_EQ(names.size(), 12u);
  // std::unique compares neighbours, so the names have to be sorted first; it returns end() when
  // no two are equal. Twelve runs give the bare name and the numbers 1 to 11, which is why the
  // last check looks for "11" and not "12".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_NE(Find(Root(), std::string(kNewFolder) + "11"), nullptr);
}

// ---- Delete

TEST_F(MediaTreeCommandsTest, FolderHoldingAListIsDeletedOnlyAfterTheListWentToTheRoot) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  // The record's first argument is the id given to AddList, so list 1 starts inside F instead of
  // at the root. F exists at the start only because this record names it.
  WriteTreeFile({Record(1, NODE_MEDIA_FOLDER, "F", GROUP_ALBUM)});
  StartQuietly();
  const HTREEITEM folderItem = Find(Root(), "F");
  Select(folderItem);
  EXPECT_TRUE(State(ID_TREE_DELETE).enabled);
  // Yes is queued to show that even a user who agrees is refused: the message is of the
  // information kind, not a question, and F stays with its list.
  messages.answers = {MessageAnswer::kYes};
  Run(ID_TREE_DELETE);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, MessageKind::kInformation);
  EXPECT_EQ(messages.shown[0].text, "ﾒﾃﾞｨｱﾘｽﾄが格納されています。すべて別の場所へ移動してから削除してください。");
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"F"});
  // With nothing queued, the next question counts as answered No. Leaving the Yes in place could
  // let the first attempt further down delete the folder at once.
  messages.answers.clear();

  EXPECT_TRUE(tree->DropListNode(Node(Find(folderItem, "L")), Root()));
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"L", "F"}));
  messages.shown.clear();
  // The message count starts again here and F is looked up anew, now holding no list. The same
  // command therefore takes the other path and asks its question instead of giving the refusal.
  Select(Find(Root(), "F"));
  Run(ID_TREE_DELETE);  // answered No
  EXPECT_EQ(Shown(), std::vector<std::string>{"F\n\tを削除しますが、よろしいですか?"});
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"L", "F"}));
  messages.answers = {MessageAnswer::kYes};
  Run(ID_TREE_DELETE);
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"L"});
  // A folder lives in the tree alone. Deleting it takes no list out of the collection and sends
  // the list view nothing, not even the capture and restore that go with deleting a list.
  EXPECT_EQ(collection.lists().size(), 1u);
  EXPECT_TRUE(views.list.notices.empty());
}

TEST_F(MediaTreeCommandsTest, DeletingAListDropsItsRowsInBothViewsThenRestoresThem) {
  CMediaList& gone = AddList("gone", ListFlag::kFixed, 1, {"a", "b"});
  CMediaList& kept = AddList("kept", ListFlag::kFixed, 2, {"c"});
  folder.WriteFile("gone.MLF", "list");
  folder.WriteFile("kept.MLF", "list");
  // The delete command finds the file through the header's savePath, so both lists get a path to a
  // real file. The neighbour's file is there to show that the deletion touches the selected list's
  // file and no other.
  CopyText(gone.items.header.savePath, sizeof gone.items.header.savePath, folder.Join("gone.MLF"));
  CopyText(kept.items.header.savePath, sizeof kept.items.header.savePath, folder.Join("kept.MLF"));
  StartQuietly();
  // The record lives only while the code is sent: each view reads it then.
  std::vector<CMediaList*> dropped;
  // One script serves both doubles and copies the list pointer out while the notice is being
  // handled, since the record it arrives in is gone afterwards.
  auto record = [&dropped](int code, LPARAM lParam) -> LRESULT {
    if (code == ViewNotifyCode::kDropList) dropped.push_back(reinterpret_cast<MediaListRecord*>(lParam)->dropped);
    return 0;
  };
  views.list.script = record;
  views.playList.script = record;
  Select(Children(Find(Root(), "gone"))[0]);  // a group: not a list
  EXPECT_FALSE(State(ID_TREE_DELETE).enabled);
  Select(Find(Root(), "gone"));
  messages.answers = {MessageAnswer::kYes};
  Run(ID_TREE_DELETE);
  EXPECT_EQ(Shown(), std::vector<std::string>{"gone\n\tを削除しますが、よろしいですか?"});
  // The list's address stands here twice, once from the list view and once from the play list. By
  // now the list has left the collection, so the address is compared and must not be followed.
  EXPECT_EQ(dropped, (std::vector<CMediaList*>{&gone, &gone}));
  // Comparing the whole vector fixes the order and forbids extra notices: each view captures its
  // state, drops the rows of the list, then restores. A drop sent before the capture or after the
  // restore would fail here.
  EXPECT_EQ(views.list.Codes(),
            (std::vector<int>{ViewNotifyCode::kCapture, ViewNotifyCode::kDropList, ViewNotifyCode::kRestore}));
  EXPECT_EQ(views.playList.Codes(),
            (std::vector<int>{ViewNotifyCode::kCapture, ViewNotifyCode::kDropList, ViewNotifyCode::kRestore}));
  EXPECT_TRUE(views.frame.notices.empty());
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"kept"});
  ASSERT_EQ(collection.lists().size(), 1u);
  // Compared by address, not by content: the surviving list must not move in memory when its
  // neighbour is erased, since the tree looks lists up by pointer, as FindListNode does.
  EXPECT_EQ(&collection.lists().front(), &kept);
  EXPECT_FALSE(platform::FileExists(folder.Join("gone.MLF").c_str()));
  EXPECT_EQ(folder.ReadFile("kept.MLF"), "list");
}

TEST_F(MediaTreeCommandsTest, ListWhoseFileCannotBeDeletedLeavesAllTheSameAndNothingElse) {
  CMediaList& gone = AddList("gone", ListFlag::kFixed, 1, {"a"});
  AddList("kept", ListFlag::kFixed, 2, {"c"});
  // No file of this name is ever written, so the file deletion fails. The question is then
  // shown[0] and the failure shown[1], while the node and the list go just as they do on success.
  CopyText(gone.items.header.savePath, sizeof gone.items.header.savePath, folder.Join("missing.MLF"));
  StartQuietly();
  Select(Find(Root(), "gone"));
  messages.answers = {MessageAnswer::kYes};
  Run(ID_TREE_DELETE);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].text, "ﾒﾃﾞｨｱﾘｽﾄﾌｧｲﾙの削除に失敗しました。");
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"kept"});
  ASSERT_EQ(collection.lists().size(), 1u);
  EXPECT_EQ(ChildTexts(Find(Root(), "kept")), std::vector<std::string>{"c"});
  EXPECT_EQ(views.list.Codes(),
            (std::vector<int>{ViewNotifyCode::kCapture, ViewNotifyCode::kDropList, ViewNotifyCode::kRestore}));
}

TEST_F(MediaTreeCommandsTest, DeleteConfirmedWhileAJobStartedDoesNothing) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  StartQuietly();
  Select(Find(Root(), "L"));
  int asked = 0;
  // The counter answers false on the first call (0 > 0) and true from the second on (1 > 0). The
  // command thus passes its opening check, asks, and meets the busy frame only after the Yes. It
  // is installed after Start and Select, so that calls made by those cannot use up the one false
  // answer.
  views.frame.busy = [&asked] { return asked++ > 0; };  // busy from the question on
  messages.answers = {MessageAnswer::kYes};
  Run(ID_TREE_DELETE);
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"L"});
  EXPECT_EQ(collection.lists().size(), 1u);
  EXPECT_TRUE(views.list.notices.empty());
}

// ---- Rename

TEST_F(MediaTreeCommandsTest, FolderRenamesAreRefusedForAnyExistingNameItsOwnIncluded) {
  CMediaList& first = AddList("L1", ListFlag::kFixed, 1, {"a"});
  AddList("L2", ListFlag::kFixed, 2, {"a"});
  WriteTreeFile({Record(1, NODE_MEDIA_FOLDER, "B", GROUP_ALBUM), Record(2, NODE_MEDIA_FOLDER, "C", GROUP_ALBUM)});
  StartQuietly();
  struct Case {
    const char* text;
    bool taken;
    std::vector<std::string> after;
  };
  // The cases run on one tree, each starting from what the last one left: B is refused its own
  // name and C's, an empty text is refused too, then B becomes D and sorts after C, and D becomes
  // A and sorts before it. Reordering the cases changes the expected lists.
  const Case cases[] = {
      {"B", false, {"B", "C"}},                                                    // its own name
      {"C", false, {"B", "C"}}, {"", false, {"B", "C"}}, {"D", true, {"C", "D"}},  // sorted again
      {"A", true, {"A", "C"}},
  };
  for (const Case& c : cases) {
    messages.shown.clear();
    // The folder is reached through the node of the list it holds, because its own label changes
    // from case to case and an accepted rename sorts it to another place. A handle or node kept
    // from an earlier round is not relied on.
    CMediaTreeNode* folderNode = Node(static_cast<HTREEITEM>(tree->FindListNode(&first)->parentItem));
    EXPECT_EQ(tree->Rename(folderNode, c.text), c.taken) << c.text;
    EXPECT_EQ(ChildTexts(Root()), c.after) << c.text;
    // An empty text is refused without a word, whereas a name in use brings the message. Testing
    // the first character tells the two refusals apart: for "" it is the ending zero, so no
    // message is expected.
    const bool duplicate = *c.text && !c.taken;
    EXPECT_EQ(Shown(),
              duplicate ? std::vector<std::string>{"同じ名前のﾒﾃﾞｨｱﾌｫﾙﾀﾞが存在します。"} : std::vector<std::string>{})
        << c.text;
  }
  EXPECT_EQ(ChildTexts(Find(Root(), "A")), std::vector<std::string>{"L1"});
}

// While the frame is busy (a recheck's copy-back may be on its way) a
// list's title stays: no edit starts, and one begun before ends unused.
// Folders live in the tree alone and are still renamed.
TEST_F(MediaTreeCommandsTest, WhileBusyAListIsNotRenamed) {
  CMediaList& list = AddList("b", ListFlag::kFixed, 1, {"x"});
  StartQuietly();
  ASSERT_TRUE(Run(ID_TREE_NEW_FOLDER));
  bool busy = false;
  views.frame.busy = [&busy] { return busy; };
  // A tree view starts a label edit only while it has the keyboard focus, so without this call
  // TreeView_EditLabel would return null for the wrong reason.
  SetFocus(Tree());
  const HWND edit = TreeView_EditLabel(Tree(), Find(Root(), "b"));
  ASSERT_NE(edit, nullptr);
  // Switched while the edit is open. The edit was allowed to begin because the frame was idle
  // then, so it is the end of the edit that meets the busy frame and has to throw "z" away.
  busy = true;
  SetWindowTextW(edit, L"z");
  // FALSE ends the edit by taking over the typed text, TRUE cancels it. The tree is thus really
  // offered "z" and turns it down, which a cancelled edit would not show.
  TreeView_EndEditLabelNow(Tree(), FALSE);
  Pump();
  // Null is what the control returns when its owner refuses the start of an edit. Together with
  // the direct Rename below, both ways to a new title are shown closed while the frame is busy.
  EXPECT_EQ(TreeView_EditLabel(Tree(), Find(Root(), "b")), nullptr);
  EXPECT_FALSE(tree->Rename(Node(Find(Root(), "b")), "y"));
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"b", kNewFolder}));
  EXPECT_EQ(FieldText(list.items.header.title, sizeof list.items.header.title), "b");
  EXPECT_FALSE(list.items.IsModified());

  const HWND folder = TreeView_EditLabel(Tree(), Find(Root(), kNewFolder));
  EXPECT_NE(folder, nullptr);
  TreeView_EndEditLabelNow(Tree(), TRUE);
  EXPECT_TRUE(tree->Rename(Node(Find(Root(), kNewFolder)), "F"));
  busy = false;
  // The same call that failed above now succeeds with nothing changed but the flag, which shows
  // that the busy state alone caused the refusal.
  EXPECT_TRUE(tree->Rename(Node(Find(Root(), "b")), "y"));
}

TEST_F(MediaTreeCommandsTest, LabelEditRenamesAListItsTitleAndMarksItModified) {
  CMediaList& list = AddList("b", ListFlag::kFixed, 1, {"x"});
  CMediaList& other = AddList("c", ListFlag::kFixed, 2, {"y"});
  StartQuietly();
  SetFocus(Tree());
  const HWND edit = TreeView_EditLabel(Tree(), Find(Root(), "b"));
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, WideOf("z曲").c_str());
  TreeView_EndEditLabelNow(Tree(), FALSE);
  Pump();
  // The renamed list has moved from first to last, because "z" sorts after "c". The title in the
  // list's header must follow the label, since that header is what gets saved.
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"c", "z曲"}));
  EXPECT_EQ(FieldText(list.items.header.title, sizeof list.items.header.title), "z曲");
  EXPECT_TRUE(list.items.IsModified());

  // The root and groups are not edited; Esc changes nothing.
  EXPECT_EQ(TreeView_EditLabel(Tree(), Root()), nullptr);
  EXPECT_EQ(TreeView_EditLabel(Tree(), Children(Find(Root(), "c"))[0]), nullptr);
  const HWND again = TreeView_EditLabel(Tree(), Find(Root(), "c"));
  ASSERT_NE(again, nullptr);
  SetWindowTextW(again, L"q");
  // Escape goes to the edit control itself, where a typed key would arrive. The text "q" is
  // already in it, so the unchanged label, title and modified flag show that the typed text was
  // dropped and not merely missing.
  SendMessageW(again, WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"c", "z曲"}));
  EXPECT_EQ(FieldText(other.items.header.title, sizeof other.items.header.title), "c");
  EXPECT_FALSE(other.items.IsModified());
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"c", "z曲"}));
}

TEST_F(MediaTreeCommandsTest, TypedNamesAreCutToTheirFieldsOnAWholeCharacter) {
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a"});
  StartQuietly();
  Run(ID_TREE_NEW_FOLDER);
  std::string longText = "a";
  for (int i = 0; i < 200; ++i) longText += "曲";  // 1 + 400 bytes: a cut inside a character would split one
  EXPECT_TRUE(tree->Rename(Node(Find(Root(), kNewFolder)), longText));
  EXPECT_TRUE(tree->Rename(Node(Find(Root(), "L")), longText));
  const std::vector<std::string> texts = ChildTexts(Root());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], longText.substr(0, 255));  // the list: 1 + 127 characters
  // After the one-byte "a" every character takes two bytes, so characters end at odd byte counts:
  // 127 bytes are the "a" and 63 characters, 255 bytes the "a" and 127. The list comes first in
  // the tree because lists sort before folders, whatever their texts.
  EXPECT_EQ(texts[1], longText.substr(0, 127));  // the folder: what a Tree.DAT record holds
  EXPECT_EQ(FieldText(list.items.header.title, sizeof list.items.header.title), longText.substr(0, 255));
}

// Whole texts named outside the test macros, which would spell them in code
// page 932.
const std::string kSigurRos = u8"Sigur Rós";
const std::string kMusica = u8"Música";
const std::string kIu = u8"아이유";
const std::string kGoodDay = u8"좋은날";
const std::string kBjorkJoga = u8"Björk – Jóga";
const std::string kIuSongs = u8"아이유의 노래";
// The line break makes this the text that shows a comment of more than one line coming back from
// its edit control unchanged.
const std::string kGoodDayLight = u8"좋은 날\r\n光";

// ---- Whole texts

// A list of the seven songs: each item's album its title, its artist,
// genre and folder its artist, all whole.
CMediaList& AddWholeList(MediaTreeCommandsTest* test, CMediaListCollection& collection, int id) {
  (void)test;
  collection.lists().emplace_back();
  CMediaList& list = collection.lists().back();
  fixtures::FillTreeList(&list, "x", ListFlag::kFixed, id, {});
  list.items.SetWholeTitle(kSigurRos);
  // Starting at a thousand times the list's id keeps the items of different lists apart as long as
  // a list has fewer than a thousand of them.
  int seed = id * 1000;
  for (const wholenames::Song& song : wholenames::SevenSongs()) {
    CMediaItem item = fixtures::MakeItem(seed++);
    item.record.listId = ListId(id);
    // The seed has already moved on by the increment above: the first item of list 1 is made from
    // seed 1000 and gets 1001 here. The list's id goes into the second part, so two lists cannot
    // share an item id.
    item.record.itemId.data1 = static_cast<std::uint32_t>(seed);
    item.record.itemId.data2 = static_cast<std::uint16_t>(id);
    item.SetWholeText(WholeField::kAlbum, song.title);
    item.SetWholeText(WholeField::kArtist, song.artist);
    item.SetWholeText(WholeField::kGenreName, song.artist);
    item.SetWholeText(WholeField::kFolderName, song.artist);
    list.items.AddTail(item);
  }
  // Called once the items are in, as the restart test also does after Load. The maps are filled
  // from the items, so an item added later would be missing from them.
  list.BuildKeyMaps();
  return list;
}

// Takes its argument by value and sorts that copy byte by byte. It serves comparisons where the
// set of labels matters and the order is left to the tree.
std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

TEST_F(MediaTreeCommandsTest, LabelsOfListsFoldersAndEveryGroupingShowTheirWholeTexts) {
  CMediaList& list = AddWholeList(this, collection, 1);
  // Placed in a folder of a whole name, grouped by artist.
  const TreePlacement record = Record(1, NODE_MEDIA_FOLDER, "M?sica", GROUP_ARTIST, true);
  // The record can hold no more than the code page 932 form, in which the accented letter has
  // become a question mark. The whole name travels beside it in this second vector, with one entry
  // for the one record.
  const std::vector<PlacementTexts> texts = {CMediaTree::MakeTexts(record, "", kMusica)};
  folder.WriteFile("Tree.DAT", TreeFileBytes({record}, &texts));
  StartQuietly();
  EXPECT_EQ(WholeChildTexts(Root()), std::vector<std::string>{kMusica});
  const HTREEITEM folderItem = FindWhole(Root(), kMusica);
  ASSERT_NE(folderItem, nullptr);
  EXPECT_EQ(WholeChildTexts(folderItem), std::vector<std::string>{kSigurRos});
  // The code page 932 side keeps the fallbacks.
  EXPECT_EQ(Text(FindWhole(folderItem, kSigurRos)), FieldText(list.items.header.title, 256));

  std::vector<std::string> artists, albums;
  for (const wholenames::Song& song : wholenames::SevenSongs()) {
    // Songs by one artist share a group, so a repeated artist is expected once. Titles go in
    // unfiltered, which works because each of the seven gives a group of its own.
    if (std::find(artists.begin(), artists.end(), song.artist) == artists.end()) artists.push_back(song.artist);
    albums.push_back(song.title);
  }
  struct Case {
    int command;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {0, artists}, {ID_TREE_SHOW_ALBUM, albums}, {ID_TREE_SHOW_GENRE, artists}, {ID_TREE_SHOW_FOLDER, artists}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Looked up in every round and again after the command, because a change of grouping may
    // replace the list's item and leave an old handle pointing at nothing. Command 0 stands for
    // the grouping the tree started with, by artist as Tree.DAT says.
    const HTREEITEM listItem = FindWhole(folderItem, kSigurRos);
    ASSERT_NE(listItem, nullptr);
    if (c.command) {
      Select(listItem);
      ASSERT_TRUE(Run(c.command));
    }
    const HTREEITEM shown = FindWhole(folderItem, kSigurRos);
    EXPECT_EQ(Sorted(WholeChildTexts(shown)), Sorted(c.labels));
  }
  // A question about the list names it as it shows.
  Select(FindWhole(folderItem, kSigurRos));
  messages.answers.push_back(MessageAnswer::kNo);
  Run(ID_TREE_RESET_COUNTERS);
  ASSERT_EQ(messages.shown.size(), 1u);
  // The rest of the message is the fixed wording of the question, so the comparison stops at the
  // length of the title, counted in UTF-8 bytes.
  EXPECT_EQ(messages.shown[0].whole.substr(0, kSigurRos.size()), kSigurRos);
}

// A list renamed in place to a title code page 932 cannot hold keeps it
// across a restart: the list file keeps the whole title beside its
// fallback, Tree.DAT the whole label; a folder's whole name goes there too.
TEST_F(MediaTreeCommandsTest, ARenameToAWholeTitleKeepsItAcrossARestart) {
  CMediaList& list = AddList("b", ListFlag::kFixed, 1, {"x"});
  StartQuietly();
  ASSERT_TRUE(Run(ID_TREE_NEW_FOLDER));
  EXPECT_TRUE(tree->RenameWhole(Node(Find(Root(), kNewFolder)), kMusica));
  SetFocus(Tree());
  const HWND edit = TreeView_EditLabel(Tree(), Find(Root(), "b"));
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, ui::WideOfUtf8(kSigurRos).c_str());
  TreeView_EndEditLabelNow(Tree(), FALSE);
  Pump();
  EXPECT_EQ(WholeChildTexts(Root()), (std::vector<std::string>{kSigurRos, kMusica}));
  EXPECT_EQ(list.items.WholeTitle(), kSigurRos);
  EXPECT_TRUE(list.items.KeepsWholeTitle());
  // The code page 932 field must have been rewritten as well. If the old "b" stayed beside the new
  // whole title, a reader of the field alone would show a name the list no longer has.
  EXPECT_NE(FieldText(list.items.header.title, sizeof list.items.header.title), "b");
  EXPECT_TRUE(list.items.IsModified());
  EXPECT_TRUE(tree->DropListNode(Node(FindWhole(Root(), kSigurRos)), FindWhole(Root(), kMusica)));

  // The list file and Tree.DAT written as at the end, read back as at the
  // next start.
  const std::string path = folder.Join("L.MLF");
  ASSERT_EQ(list.items.Save(path.c_str()), 0);
  // Stopping the tree is what writes Tree.DAT, so this has to come after the move into the folder
  // and before the file is read below. The list file is saved by hand first, as nothing in this
  // test does it otherwise.
  Stop();
  std::vector<TreePlacement> records;
  std::vector<PlacementTexts> kept;
  ASSERT_EQ(ReadTreeFile(folder.Join("Tree.DAT").c_str(), &records, &kept), 0);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].label.text, kSigurRos);
  EXPECT_EQ(kept[0].parentLabel.text, kMusica);
  // From here on the reference list is dead, since the object it named goes with the collection.
  // The reloaded list is found again inside its folder because its id came back with the file and
  // matches the placement record.
  collection.lists().clear();
  collection.lists().emplace_back();
  CMediaList& loaded = collection.lists().back();
  ASSERT_EQ(loaded.items.Load(path.c_str()), 0);
  loaded.BuildKeyMaps();
  EXPECT_EQ(loaded.items.WholeTitle(), kSigurRos);
  StartQuietly();
  EXPECT_EQ(WholeChildTexts(Root()), std::vector<std::string>{kMusica});
  EXPECT_EQ(WholeChildTexts(FindWhole(Root(), kMusica)), std::vector<std::string>{kSigurRos});
}

// Two folder names that code page 932 turns into one fallback ("???") are
// two names; the same whole name again is refused.
TEST_F(MediaTreeCommandsTest, FolderNamesAreComparedWhole) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  StartQuietly();
  ASSERT_TRUE(Run(ID_TREE_NEW_FOLDER));
  ASSERT_TRUE(Run(ID_TREE_NEW_FOLDER));
  // Both handles are taken before the renames, while the labels still differ. Afterwards the two
  // folders have the same code page 932 text, and Find could no longer tell one from the other.
  const std::vector<HTREEITEM> folders = {Find(Root(), kNewFolder), Find(Root(), std::string(kNewFolder) + "1")};
  ASSERT_NE(folders[0], nullptr);
  ASSERT_NE(folders[1], nullptr);
  EXPECT_TRUE(tree->RenameWhole(Node(folders[0]), kIu));
  EXPECT_TRUE(tree->RenameWhole(Node(folders[1]), kGoodDay));
  EXPECT_EQ(Text(folders[0]), Text(folders[1]));  // one fallback
  EXPECT_EQ(Sorted(WholeChildTexts(Root())), Sorted({"L", kIu, kGoodDay}));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(tree->RenameWhole(Node(FindWhole(Root(), kGoodDay)), kIu));
  EXPECT_EQ(Shown(), std::vector<std::string>{"同じ名前のﾒﾃﾞｨｱﾌｫﾙﾀﾞが存在します。"});
}

// ---- Dragging a media list

TEST_F(MediaTreeCommandsTest, DropsOntoItsGroupItsFolderOrAnotherListDoNothing) {
  AddList("L", ListFlag::kFixed, 1, {"a", "b"});
  AddList("M", ListFlag::kFixed, 2, {"c"});
  WriteTreeFile({Record(1, NODE_MEDIA_FOLDER, "F", GROUP_ALBUM, true)});
  StartQuietly();
  const HTREEITEM folderItem = Find(Root(), "F");
  const HTREEITEM list = Find(folderItem, "L");
  CMediaTreeNode* node = Node(list);
  // The targets in turn are one of L's own groups, the folder L is in, another list, L itself and
  // a group of the other list. M is at the root, so the refusals also show that a drop on a list
  // is not taken as a drop into the place where that list lies.
  for (HTREEITEM target : {Children(list)[0], folderItem, Find(Root(), "M"), list, Children(Find(Root(), "M"))[0]}) {
    EXPECT_FALSE(tree->DropListNode(node, target));
  }
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Find(folderItem, "L"), list);  // the same item, untouched
  EXPECT_EQ(ChildTexts(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"M", "F"}));
}

TEST_F(MediaTreeCommandsTest, MovedListShowsAlbumGroupsCollapsedAndUnselected) {
  AddList("L", ListFlag::kFixed, 1, {"a", "b"});
  AddList("M", ListFlag::kFixed, 2, {"c"});
  // L begins grouped by artist, opened and with one of its groups selected, so that the move has
  // all three to lose. M is already in F, which lets the test see L sorted in beside it.
  WriteTreeFile({Record(1, NODE_ROOT, "", GROUP_ARTIST, true, 1), Record(2, NODE_MEDIA_FOLDER, "F", GROUP_ALBUM)});
  StartQuietly();
  ASSERT_EQ(Image(Children(Find(Root(), "L"))[0]), 15);
  ASSERT_EQ(TreeView_GetParent(Tree(), TreeView_GetSelection(Tree())), Find(Root(), "L"));
  EXPECT_TRUE(tree->DropListNode(Node(Find(Root(), "L")), Find(Root(), "F")));
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"F"});
  const HTREEITEM moved = Find(Find(Root(), "F"), "L");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(ChildTexts(Find(Root(), "F")), (std::vector<std::string>{"L", "M"}));
  EXPECT_EQ(ChildTexts(moved), (std::vector<std::string>{"a", "b"}));
  // The same group had image 15 before the move and has 12 now: the image follows the grouping, so
  // this is the sign that artist groups were replaced by album groups.
  EXPECT_EQ(Image(Children(moved)[0]), 12);
  EXPECT_FALSE(Expanded(moved));
  const HTREEITEM selected = TreeView_GetSelection(Tree());
  EXPECT_TRUE(selected != moved && TreeView_GetParent(Tree(), selected) != moved);
  EXPECT_TRUE(views.list.notices.empty());   // the selection moved quietly
  EXPECT_TRUE(views.frame.notices.empty());  // no presence check
}

TEST_F(MediaTreeCommandsTest, MoveThatYieldsNoGroupIsUndone) {
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {});  // an empty list yields no group
  StartQuietly();
  Run(ID_TREE_NEW_FOLDER);
  EXPECT_FALSE(tree->DropListNode(Node(Find(Root(), "L")), Find(Root(), kNewFolder)));
  EXPECT_EQ(Shown(), std::vector<std::string>{"ﾒﾃﾞｨｱｱｲﾃﾑの挿入に失敗しました。"});
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"L", kNewFolder}));
  EXPECT_TRUE(Children(Find(Root(), kNewFolder)).empty());
  // Undoing the move must also restore the way from the list to its node. A link left on the
  // removed node would break whatever looks the list up by its address next.
  EXPECT_EQ(tree->FindListNode(&list), Node(Find(Root(), "L")));
}

TEST_F(MediaTreeCommandsTest, DraggingWithTheMouseMovesTheListOntoTheFolderUnderTheCursor) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  AddList("M", ListFlag::kFixed, 2, {"c"});
  WriteTreeFile({Record(2, NODE_MEDIA_FOLDER, "F", GROUP_ALBUM)});
  StartQuietly();
  const HTREEITEM list = Find(Root(), "L");
  // Filled in and sent to the host by hand, as the control would send it to its parent once the
  // mouse had moved far enough with the button down. The test then needs no real mouse movement to
  // begin the drag.
  NMTREEVIEWW begin = {};
  begin.hdr.hwndFrom = Tree();
  begin.hdr.idFrom = 1;
  begin.hdr.code = TVN_BEGINDRAGW;
  begin.itemNew.hItem = list;
  begin.itemNew.lParam = reinterpret_cast<LPARAM>(Node(list));
  SendMessageW(host.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&begin));
  EXPECT_EQ(GetCapture(), Tree());
  RECT rect = {};
  TreeView_GetItemRect(Tree(), Find(Root(), "F"), &rect, TRUE);
  // Mouse messages carry client coordinates, which is also what TreeView_GetItemRect gives, so no
  // conversion is needed. The move and the release use the same point, the middle of F's label, so
  // the folder highlighted is the one that gets the list.
  const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  SendMessageW(Tree(), WM_MOUSEMOVE, MK_LBUTTON, at);
  EXPECT_EQ(TreeView_GetDropHilight(Tree()), Find(Root(), "F"));
  SendMessageW(Tree(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(TreeView_GetItemState(Tree(), Find(Root(), "F"), TVIS_DROPHILITED), 0u);
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"F"});
  EXPECT_EQ(ChildTexts(Find(Root(), "F")), (std::vector<std::string>{"L", "M"}));
}

TEST_F(MediaTreeCommandsTest, DraggingAGroupOffersItsPlayableFilesOnly) {
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a", "a", "a", "b"});
  auto position = list.items.GetHeadPosition();
  // GetNext returns the item at the position and then moves the position on, so this marks the
  // first of the three "a" items as missing and leaves the rest playable.
  list.items.GetNext(position).record.flags = ItemFlag::kMissing;
  StartQuietly();
  for (const char* group : {"a", "b"}) {
    const HTREEITEM item = Find(Find(Root(), "L"), group);
    NMTREEVIEWW begin = {};
    begin.hdr.hwndFrom = Tree();
    begin.hdr.code = TVN_BEGINDRAGW;
    begin.itemNew.hItem = item;
    SendMessageW(host.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&begin));
  }
  ASSERT_EQ(drags.drags.size(), 2u);
  std::vector<std::string> expected;
  position = list.items.GetHeadPosition();
  for (int i = 0; i < 4; ++i) {
    const CMediaItem& item = list.items.GetNext(position);
    // Item 0 is the missing one and is skipped, so the paths of items 1, 2 and 3 become
    // expected[0] to expected[2]. The group "a" must offer the first two of them and "b" the
    // third.
    if (i > 0) expected.push_back(std::string(FieldText(item.record.fullPath, sizeof item.record.fullPath)));
  }
  EXPECT_EQ(drags.drags[0], (std::vector<std::string>{expected[0], expected[1]}));
  EXPECT_EQ(drags.drags[1], std::vector<std::string>{expected[2]});
  // Nothing takes a group's drag back: it goes out as files or not at all.
  for (const ui::FileDragStart& start : drags.starts) {
    EXPECT_EQ(start.button, static_cast<DWORD>(MK_LBUTTON));
    EXPECT_EQ(start.handBack, nullptr);
  }
  EXPECT_EQ(GetCapture(), nullptr);  // no move drag began
}

// ---- Modify and recheck

TEST_F(MediaTreeCommandsTest, ModifyAsksCapturesRunsTheJobRebuildsAndRestores) {
  AddList("L", ListFlag::kFixed, 1, {"a", "b"});
  WriteTreeFile({Record(1, NODE_ROOT, "", GROUP_ARTIST, true)});
  StartQuietly();
  const HTREEITEM before = Find(Root(), "L");
  Select(before);
  EXPECT_TRUE(State(ID_TREE_MODIFY).enabled);
  EXPECT_TRUE(State(ID_TREE_FORCED_MODIFY).enabled);
  CMediaList* sent = nullptr;
  views.frame.script = [&sent](int code, LPARAM lParam) -> LRESULT {
    if (code == ViewNotifyCode::kForcedRecheck) sent = reinterpret_cast<ItemsRecord*>(lParam)->list;
    return 0;
  };
  // Answers are used up one per question. This Yes serves the forced run; the plain modify further
  // down finds none left and counts as answered No.
  messages.answers = {MessageAnswer::kYes};
  Run(ID_TREE_FORCED_MODIFY);
  EXPECT_EQ(Shown(), std::vector<std::string>{"L を強制修正しますがよろしいですか?\n(すべてのﾌｧｲﾙが再読込されます。)"});
  EXPECT_EQ(sent, &collection.lists().front());
  EXPECT_EQ(views.frame.Codes(), std::vector<int>{ViewNotifyCode::kForcedRecheck});
  EXPECT_EQ(views.list.Codes(), (std::vector<int>{ViewNotifyCode::kCapture, ViewNotifyCode::kRestore}));
  EXPECT_EQ(views.playList.Codes(), (std::vector<int>{ViewNotifyCode::kCapture, ViewNotifyCode::kRestore}));
  const HTREEITEM after = Find(Root(), "L");
  EXPECT_NE(after, before);  // rebuilt in its place, grouping and expansion kept
  EXPECT_TRUE(Expanded(after));
  EXPECT_EQ(Image(Children(after)[0]), 15);

  messages.shown.clear();
  views.frame.notices.clear();
  Run(ID_TREE_MODIFY);  // answered No
  EXPECT_EQ(Shown(), std::vector<std::string>{"L を修正しますがよろしいですか?"});
  EXPECT_TRUE(views.frame.notices.empty());
}

TEST_F(MediaTreeCommandsTest, ModifyTheFrameRefusesAsBusyLeavesTheTreeUnchanged) {
  AddList("L", ListFlag::kFixed, 1, {"a", "b"});
  StartQuietly();
  const HTREEITEM list = Find(Root(), "L");
  const std::vector<HTREEITEM> groups = Children(list);
  Select(groups[1]);
  // The refusal comes as the answer to the recheck notice and not from the busy query, so the
  // question has already been put and answered Yes by then. The tree has to look at that answer
  // before it rebuilds anything.
  views.frame.script = [](int, LPARAM) -> LRESULT { return ViewNotifyAnswer::kBusy; };
  messages.answers = {MessageAnswer::kYes};
  Select(list);
  Run(ID_TREE_MODIFY);
  EXPECT_EQ(views.frame.Codes(), std::vector<int>{ViewNotifyCode::kRecheck});
  EXPECT_EQ(Find(Root(), "L"), list);
  // Handles are compared, not texts. A rebuild would give the same labels under new items, so
  // equal handles are what proves that the list and its groups were left standing.
  EXPECT_EQ(Children(list), groups);
  EXPECT_EQ(views.list.CountOf(ViewNotifyCode::kRestore), 0);

  // Busy already: the command is off, and given anyway it asks nothing.
  views.frame.busy = [] { return true; };
  EXPECT_FALSE(State(ID_TREE_MODIFY).enabled);
  messages.shown.clear();
  Run(ID_TREE_MODIFY);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MediaTreeCommandsTest, RecheckMarksEveryItemUncheckedAndRebuildsTheList) {
  // The flags mix kMissing with other bits so that the exact comparison below can show the rule:
  // kMissing goes, kNotChecked is set and 0x20 is carried through. A recheck that simply overwrote
  // the flags would lose 0x20 and fail.
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a", "b"}, ItemFlag::kMissing | 0x00010000 | 0x20);
  StartQuietly();
  ASSERT_EQ(Image(Find(Root(), "L")), 5);
  Select(Find(Root(), "L"));
  Run(ID_TREE_RECHECK);
  // No step in the loop head, because GetNext in the body moves the position on. A second
  // increment would skip every other item.
  for (auto position = list.items.GetHeadPosition(); !list.items.IsEnd(position);) {
    EXPECT_EQ(list.items.GetNext(position).record.flags, ItemFlag::kNotChecked | 0x20u);
  }
  EXPECT_EQ(Image(Find(Root(), "L")), 4);  // playable again, until the check says otherwise
  EXPECT_EQ(views.list.Codes(), (std::vector<int>{ViewNotifyCode::kCapture, ViewNotifyCode::kRestore}));
  EXPECT_EQ(views.playList.Codes(), (std::vector<int>{ViewNotifyCode::kCapture, ViewNotifyCode::kRestore}));
  EXPECT_TRUE(views.frame.notices.empty());
}

TEST_F(MediaTreeCommandsTest, CdRomRecheckLeavesFixedAndNetworkListsAlone) {
  CMediaList& fixed = AddList("fixed", ListFlag::kFixed, 1, {"a"});
  CMediaList& disc = AddList("disc", ListFlag::kRemovable, 2, {"b"});
  CMediaList& net = AddList("net", ListFlag::kNetwork, 3, {"c"});
  CMediaList& inFolder = AddList("disc2", ListFlag::kRemovable, 4, {"d"});
  WriteTreeFile({Record(4, NODE_MEDIA_FOLDER, "F", GROUP_ALBUM)});
  StartQuietly();
  const HTREEITEM fixedItem = Find(Root(), "fixed");
  const HTREEITEM netItem = Find(Root(), "net");
  const HTREEITEM discItem = Find(Root(), "disc");
  const std::vector<HTREEITEM> fixedGroups = Children(fixedItem);
  EXPECT_TRUE(State(ID_TREE_CDROM_RECHECK).enabled);  // with nothing selected
  Run(ID_TREE_CDROM_RECHECK);
  // Reads the first item's flags, which is enough because every list in this test has one item.
  // They started at 0, so a value of 0 afterwards means the check left that item alone.
  auto flagsOf = [](CMediaList& list) { return list.items.GetAt(list.items.GetHeadPosition()).record.flags; };
  EXPECT_EQ(flagsOf(fixed), 0u);
  EXPECT_EQ(flagsOf(net), 0u);
  EXPECT_EQ(Find(Root(), "fixed"), fixedItem);
  EXPECT_EQ(Find(Root(), "net"), netItem);
  EXPECT_EQ(Children(fixedItem), fixedGroups);
  // The discs are in no drive: their items are marked missing, their
  // nodes rebuilt with the unplayable image; the one in a folder too.
  EXPECT_NE(flagsOf(disc) & ItemFlag::kMissing, 0u);
  EXPECT_NE(flagsOf(inFolder) & ItemFlag::kMissing, 0u);
  EXPECT_NE(Find(Root(), "disc"), discItem);
  EXPECT_EQ(Image(Find(Root(), "disc")), 7);
  EXPECT_EQ(Image(Find(Find(Root(), "F"), "disc2")), 7);
  // The rebuilt disc stands between the other two again. Putting a rebuilt node at the end, or
  // sorting by text alone, would give another order.
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"fixed", "disc", "net", "F"}));
  // Two lists were rebuilt, yet each view gets a single capture and a single restore: the pair
  // encloses the whole run and is not repeated for every list.
  EXPECT_EQ(views.list.Codes(), (std::vector<int>{ViewNotifyCode::kCapture, ViewNotifyCode::kRestore}));
  EXPECT_EQ(views.playList.Codes(), (std::vector<int>{ViewNotifyCode::kCapture, ViewNotifyCode::kRestore}));
}

// ---- Counters

TEST_F(MediaTreeCommandsTest, CounterResetZeroesEveryPlayCountAndMarksTheListModified) {
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a", "b", "b"});
  // The three items get counts 3, 4 and 5, none of them zero, so an item the reset missed would
  // show. After the No, the first item must still read 3.
  int count = 3;
  for (auto position = list.items.GetHeadPosition(); !list.items.IsEnd(position);) {
    CMediaItem& item = list.items.GetNext(position);
    item.record.playCount = static_cast<std::uint32_t>(count++);
    item.record.lastPlayed = 1000000;
  }
  StartQuietly();
  Select(Find(Find(Root(), "L"), "b"));
  EXPECT_FALSE(State(ID_TREE_RESET_COUNTERS).enabled);  // a group
  Select(Find(Root(), "L"));
  Run(ID_TREE_RESET_COUNTERS);  // No
  EXPECT_EQ(Shown(), std::vector<std::string>{"L の参照ｶｳﾝﾀを全て初期化しますが、よろしいですか?"});
  EXPECT_EQ(list.items.GetAt(list.items.GetHeadPosition()).record.playCount, 3u);
  EXPECT_FALSE(list.items.IsModified());
  messages.answers = {MessageAnswer::kYes};
  Run(ID_TREE_RESET_COUNTERS);
  for (auto position = list.items.GetHeadPosition(); !list.items.IsEnd(position);) {
    const CMediaItem& item = list.items.GetNext(position);
    EXPECT_EQ(item.record.playCount, 0u);
    EXPECT_EQ(item.record.lastPlayed, 0);
  }
  EXPECT_TRUE(list.items.IsModified());
}

// ---- Context menu

TEST_F(MediaTreeCommandsTest, RightClickSelectsTheItemQuietlyAndAsksTheFrameForTheMenu) {
  AddList("L", ListFlag::kFixed, 1, {"a", "b"});
  StartQuietly();
  // A tree view gives a rectangle only for an item that is visible, so the list has to be opened
  // before the position of its group can be asked for.
  TreeView_Expand(Tree(), Find(Root(), "L"), TVE_EXPAND);
  const HTREEITEM group = Find(Find(Root(), "L"), "b");
  RECT rect = {};
  TreeView_GetItemRect(Tree(), group, &rect, TRUE);
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(Tree(), &point);
  // The right-click notice has no room for a position, so the tree must work it out from the
  // cursor. The real cursor is therefore put on the group, in screen coordinates, which is also
  // the form in which the menu's position is expected back.
  ASSERT_TRUE(SetCursorPos(point.x, point.y));
  std::vector<ContextMenuRecord> shown;
  views.frame.script = [&shown](int code, LPARAM record) -> LRESULT {
    if (code == ViewNotifyCode::kContextMenu) shown.push_back(*reinterpret_cast<ContextMenuRecord*>(record));
    return ViewNotifyAnswer::kDone;
  };
  NMHDR click = {Tree(), 1, static_cast<UINT>(NM_RCLICK)};
  SendMessageW(host.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&click));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].menu, 1);  // "ﾒﾃﾞｨｱﾂﾘｰ(&R)"
  EXPECT_EQ(shown[0].x, point.x);
  EXPECT_EQ(shown[0].y, point.y);
  EXPECT_EQ(TreeView_GetSelection(Tree()), group);
  EXPECT_TRUE(views.list.notices.empty());
  EXPECT_EQ(views.frame.Codes(), std::vector<int>{ViewNotifyCode::kContextMenu});
}

// ---- Properties

// Saves the dialog as the screen shows it, for a person to look at, when
// VEL_SCREENSHOTS names a folder.
void SaveShot(HWND dialog, const char* name) {
  const char* folderName = std::getenv("VEL_SCREENSHOTS");
  if (!folderName) return;
  // Forces the dialog and its controls to paint at once. A dialog step may run before the pending
  // paint messages have been handled, and the picture would then show unfinished controls.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  shots::WriteWindowArea(dialog, ui::Wide((std::string(folderName) + "\\" + name).c_str()));
}

class MediaListPropertyTest : public MediaTreeCommandsTest {
 protected:
  // Gives each header field the dialog shows a known and distinct value, so a text that lands in
  // the wrong control is noticed. The tests call this before the tree starts and find the list's
  // node by its title.
  CMediaList& AddDescribedList() {
    CMediaList& list = AddList("タイトル", ListFlag::kFixed, 1, {"a"});
    MediaListHeader& header = list.items.header;
    CopyText(header.comment, sizeof header.comment, "ｺﾒﾝﾄ");
    CopyText(header.searchFolder, sizeof header.searchFolder, "C:\\音楽\\");
    CopyText(header.savePath, sizeof header.savePath, "C:\\data\\20261218.MLF");
    // Shown as 1234ABCD-9ABC-0DEF-0123-456789ABCDEF: the first three parts print as numbers, the
    // first two of the eight bytes make the fourth group and the other six the last.
    header.listId = platform::Guid{0x1234ABCD, 0x9ABC, 0x0DEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    // The dialog shows this value as 2.005: the byte 02, a point, then the lowest byte 05 written
    // with three digits. The 03 between them does not appear.
    header.version = 0x00020305;  // the minor number is the lowest byte
    return list;
  }
};

TEST_F(MediaListPropertyTest, ShowsTheListAndUpdateWritesTitleAndCommentCut) {
  CMediaList& list = AddDescribedList();
  AddList("b", ListFlag::kFixed, 2, {"a"});
  StartQuietly();
  Select(Find(Root(), "タイトル"));
  EXPECT_TRUE(State(ID_TREE_PROPERTIES).enabled);
  std::string longTitle = "z";
  // One byte and 150 characters of two bytes make 301, well past what the title field holds. The
  // expected cut of 255 bytes falls on a whole character, as 1 + 127 * 2 = 255.
  for (int i = 0; i < 150; ++i) longTitle += "題";
  std::vector<std::string> seen;
  DialogDriver driver;
  // The step is queued before the command because Run does not return until the dialog is closed;
  // nothing placed after Run could still act on it. The step has to end by pressing a button that
  // closes the dialog, or the test would wait.
  driver.Then([&](HWND dialog) {
    seen = {ui::WindowText(dialog),
            DialogDriver::Text(dialog, IDE_PROP_TITLE),
            DialogDriver::Text(dialog, IDE_PROP_COMMENT),
            DialogDriver::Text(dialog, IDE_PROP_FOLDER),
            DialogDriver::Text(dialog, IDE_PROP_FILE),
            DialogDriver::Text(dialog, IDE_PROP_IDENTIFIER),
            DialogDriver::Text(dialog, IDE_PROP_VERSION)};
    SendMessageW(dialog, WM_HELP, 0, 0);
    SaveShot(dialog, "properties.bmp");
    // The edits stop typing near the field's size; a text set from outside
    // is not limited, so the cut on reading back is what counts.
    SendDlgItemMessageW(dialog, IDE_PROP_TITLE, EM_LIMITTEXT, 0, 0);
    SendDlgItemMessageW(dialog, IDE_PROP_COMMENT, EM_LIMITTEXT, 0, 0);
    DialogDriver::SetText(dialog, IDE_PROP_TITLE, longTitle);
    DialogDriver::SetText(dialog, IDE_PROP_COMMENT, "新しい\r\nｺﾒﾝﾄ");
    DialogDriver::Press(dialog, IDB_PROP_UPDATE);
  });
  Run(ID_TREE_PROPERTIES);
  EXPECT_TRUE(driver.done());
  EXPECT_EQ(seen,
            (std::vector<std::string>{"ﾒﾃﾞｨｱﾘｽﾄのﾌﾟﾛﾊﾟﾃｨｰ", "タイトル", "ｺﾒﾝﾄ", "C:\\音楽\\", "C:\\data\\20261218.MLF",
                                      "1234ABCD-9ABC-0DEF-0123-456789ABCDEF", "2.005"}));
  ASSERT_EQ(help.calls.size(), 1u);
  EXPECT_EQ(help.calls[0].file, "velmodex.CHM");
  EXPECT_EQ(help.calls[0].command, ui::HelpCommand::kContext);
  EXPECT_EQ(help.calls[0].context, static_cast<DWORD>(IDH_PROPERTIES));
  const std::string cut = longTitle.substr(0, 255);  // "z" and 127 characters of two bytes
  EXPECT_EQ(FieldText(list.items.header.title, sizeof list.items.header.title), cut);
  EXPECT_EQ(FieldText(list.items.header.comment, sizeof list.items.header.comment), "新しい\r\nｺﾒﾝﾄ");
  EXPECT_TRUE(list.items.IsModified());
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"b", cut}));  // renamed and sorted
}

TEST_F(MediaListPropertyTest, CloseEnterAndEscChangeNothing) {
  CMediaList& list = AddDescribedList();
  StartQuietly();
  Select(Find(Root(), "タイトル"));
  // 0: Enter typed in the title field, which presses the default button.
  for (int button : {IDB_PROP_CLOSE, IDOK, IDCANCEL, 0}) {
    DialogDriver driver;
    driver.Then([button](HWND dialog) {
      DialogDriver::SetText(dialog, IDE_PROP_TITLE, "別");
      DialogDriver::SetText(dialog, IDE_PROP_COMMENT, "別");
      if (button) {
        DialogDriver::Press(dialog, button);
        return;
      }
      const HWND title = GetDlgItem(dialog, IDE_PROP_TITLE);
      SetFocus(title);
      // Posted, not sent: turning Enter into a press of the default button is done by the dialog's
      // message loop, which sees only messages taken from the queue. A sent message would go
      // straight to the edit control and leave the dialog open.
      PostMessageW(title, WM_KEYDOWN, VK_RETURN, 0);
    });
    Run(ID_TREE_PROPERTIES);
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(FieldText(list.items.header.title, sizeof list.items.header.title), "タイトル") << button;
    EXPECT_EQ(FieldText(list.items.header.comment, sizeof list.items.header.comment), "ｺﾒﾝﾄ") << button;
    EXPECT_FALSE(list.items.IsModified()) << button;
  }
  EXPECT_EQ(ChildTexts(Root()), std::vector<std::string>{"タイトル"});
}

TEST_F(MediaListPropertyTest, AChangedCommentAloneMarksTheListButKeepsTheNode) {
  CMediaList& list = AddDescribedList();
  StartQuietly();
  const HTREEITEM item = Find(Root(), "タイトル");
  Select(item);
  DialogDriver driver;
  driver.Then([](HWND dialog) {
    DialogDriver::SetText(dialog, IDE_PROP_COMMENT, "ｺﾒﾝﾄ2");
    DialogDriver::Press(dialog, IDB_PROP_UPDATE);
  });
  Run(ID_TREE_PROPERTIES);
  EXPECT_EQ(FieldText(list.items.header.comment, sizeof list.items.header.comment), "ｺﾒﾝﾄ2");
  EXPECT_TRUE(list.items.IsModified());
  // The handle is the one taken before the dialog opened. With the title unchanged there is no
  // reason to rename or sort the node, so selection and opened groups are not disturbed.
  EXPECT_EQ(Find(Root(), "タイトル"), item);
}

// The dialog shows the list's whole title and comment and takes whole ones
// back: the list keeps them beside their fallbacks, the node shows the title.
TEST_F(MediaListPropertyTest, TitleAndCommentAreShownAndTakenWhole) {
  CMediaList& list = AddDescribedList();
  // Set after the code page 932 fields and before the start, so the tree takes its first label
  // from the whole title. That is why the node is looked up with FindWhole.
  list.items.SetWholeTitle(kSigurRos);
  list.items.SetWholeComment(kIuSongs);
  StartQuietly();
  Select(FindWhole(Root(), kSigurRos));
  std::vector<std::string> seen;
  DialogDriver driver;
  driver.Then([&](HWND dialog) {
    seen = {ui::WholeWindowText(GetDlgItem(dialog, IDE_PROP_TITLE)),
            ui::WholeWindowText(GetDlgItem(dialog, IDE_PROP_COMMENT))};
    SaveShot(dialog, "properties-whole.bmp");
    ui::SetWholeWindowText(GetDlgItem(dialog, IDE_PROP_TITLE), kBjorkJoga);
    ui::SetWholeWindowText(GetDlgItem(dialog, IDE_PROP_COMMENT), kGoodDayLight);
    DialogDriver::Press(dialog, IDB_PROP_UPDATE);
  });
  Run(ID_TREE_PROPERTIES);
  EXPECT_TRUE(driver.done());
  EXPECT_EQ(seen, (std::vector<std::string>{kSigurRos, kIuSongs}));
  EXPECT_EQ(list.items.WholeTitle(), kBjorkJoga);
  EXPECT_EQ(list.items.WholeComment(), kGoodDayLight);
  EXPECT_TRUE(list.items.IsModified());
  EXPECT_EQ(WholeChildTexts(Root()), std::vector<std::string>{kBjorkJoga});
}

// ---- CSV export

class CsvExportTest : public MediaTreeCommandsTest {
 protected:
  // Lets a test name the leading slots only. {3, 17} becomes title, end and sixteen slots of
  // kNumber. That filler is a real field, so the end code has to stand before it; the slots after
  // the end play no part in the output.
  void SetSlots(std::vector<std::int32_t> codes) {
    codes.resize(kCsvSlotCount, CsvField::kNumber);
    std::copy(codes.begin(), codes.end(), settings.record.csvFields);
  }
  std::vector<std::int32_t> Slots() const {
    return std::vector<std::int32_t>(settings.record.csvFields, settings.record.csvFields + kCsvSlotCount);
  }
  // A box lists the fields in the order of their codes, so the code serves as the index to select.
  // CB_SETCURSEL tells the dialog nothing about the change, so these tests also rely on the dialog
  // reading its boxes when OK is pressed.
  static void Choose(HWND dialog, std::size_t slot, int code) {
    SendDlgItemMessageW(dialog, CSelectCSVFieldDlg::ControlOf(slot), CB_SETCURSEL, static_cast<WPARAM>(code), 0);
  }
  static std::string Shows(HWND dialog, std::size_t slot) {
    const HWND box = GetDlgItem(dialog, CSelectCSVFieldDlg::ControlOf(slot));
    const LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
    // A box with nothing selected gives an empty text, so it shows up as a wrong name in a
    // comparison instead of sending an invalid index on to CB_GETLBTEXT.
    if (index == CB_ERR) return "";
    wchar_t text[64] = {};
    SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return ui::Narrow(text);
  }
};

TEST_F(CsvExportTest, FieldDialogRefusesNoFieldAndNoEndAndCancelKeepsTheSettings) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  SetSlots({3, 1, 16, 17});
  StartQuietly();
  Select(Find(Root(), "L"));
  EXPECT_TRUE(State(ID_TREE_CSV_EXPORT).enabled);
  std::vector<std::string> shows;
  int items = 0;
  std::vector<std::string> afterFirst, afterSecond;
  DialogDriver driver;
  driver.Then([&](HWND dialog) {
    for (std::size_t slot = 0; slot < 4; ++slot) shows.push_back(Shows(dialog, slot));
    items = static_cast<int>(SendDlgItemMessageW(dialog, CSelectCSVFieldDlg::ControlOf(17), CB_GETCOUNT, 0, 0));
    SendMessageW(dialog, WM_HELP, 0, 0);
    // With the end in the first slot no field stands before it, so OK is refused with a message.
    // The dialog stays open, and the next queued step works on the same boxes with the changes
    // made here.
    Choose(dialog, 0, CsvField::kEnd);
    DialogDriver::Press(dialog, IDOK);
    afterFirst = Shown();
  });
  driver.Then([&](HWND dialog) {
    Choose(dialog, 0, CsvField::kTitle);
    // Slot 3 held the only end code: the slots behind it were filled up with kNumber. Replacing it
    // leaves eighteen fields and no end, the second case that OK refuses.
    Choose(dialog, 3, CsvField::kYear);  // no slot holds the end now
    DialogDriver::Press(dialog, IDOK);
    afterSecond = Shown();
  });
  driver.Then([&](HWND dialog) { DialogDriver::Press(dialog, IDCANCEL); });
  Run(ID_TREE_CSV_EXPORT);
  EXPECT_TRUE(driver.done());
  EXPECT_EQ(shows, (std::vector<std::string>{"ﾄﾗｯｸ名", "ｱｰﾃｨｽﾄ名", "演奏時間", "終端"}));
  EXPECT_EQ(items, 18);
  ASSERT_EQ(help.calls.size(), 1u);
  EXPECT_EQ(help.calls[0].context, static_cast<DWORD>(IDH_CSV_FIELDS));
  EXPECT_EQ(afterFirst, std::vector<std::string>{"有効なﾌｨｰﾙﾄﾞがありません。"});
  EXPECT_EQ(afterSecond, (std::vector<std::string>{"有効なﾌｨｰﾙﾄﾞがありません。", "「終端」を必ず設定してください。"}));
  // The settings still hold the codes from SetSlots although the boxes were changed twice. Choices
  // reach the settings through an accepted OK, so a refused one followed by Cancel leaves no
  // trace.
  EXPECT_EQ(Slots()[0], 3);
  EXPECT_EQ(Slots()[3], 17);
  EXPECT_TRUE(saveDialog.requests.empty());
}

// The ids of the template's eighteen drop-down lists, slot 1 first, as the
// resource script numbers them.
constexpr int kCsvSlotBoxes[kCsvSlotCount] = {1027, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036,
                                              1037, 1038, 1039, 1040, 1041, 1042, 1043, 1046, 1047};

// The number printed on a label of the dialog and the label's place in screen coordinates, the
// same coordinates the boxes are measured in, so the two can be compared directly.
struct NumberLabel {
  int number;
  RECT rect;
};
// EnumChildWindows callback that adds to the vector passed through the second argument. A child
// counts when it is a static control whose text is made of digits alone, which also keeps
// std::stoi away from text it cannot read.
BOOL CALLBACK CollectNumberLabels(HWND child, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  const std::string text = ui::WindowText(child);
  if (lstrcmpiW(name, L"Static") == 0 && !text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    RECT rect;
    GetWindowRect(child, &rect);
    reinterpret_cast<std::vector<NumberLabel>*>(found)->push_back({std::stoi(text), rect});
  }
  // TRUE asks for the next child window; returning FALSE would end the search at the first one.
  return TRUE;
}

// Each slot has a box of its own: the one the template puts beside the
// slot's number, which shows the slot's field and gives back the field
// chosen in it. Shown and read through the template's ids, so a slot that
// another slot's box stood for shows as a wrong field in both directions.
TEST_F(CsvExportTest, EachOfTheEighteenSlotsHasItsOwnBoxBesideItsNumber) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  std::vector<std::int32_t> codes;  // slot i shows field i; slot 18 the end
  for (int code = 0; code < static_cast<int>(kCsvSlotCount); ++code) codes.push_back(code);
  SetSlots(codes);
  StartQuietly();
  Select(Find(Root(), "L"));
  // The save dialog is cancelled, so no file is written. The slots are stored all the same once
  // the field dialog is accepted, and they are all this test looks at.
  saveDialog.answers.clear();
  std::vector<std::string> shown;
  std::vector<NumberLabel> labels;
  std::vector<RECT> boxes;
  DialogDriver driver;
  driver.Then([&](HWND dialog) {
    EnumChildWindows(dialog, &CollectNumberLabels, reinterpret_cast<LPARAM>(&labels));
    for (std::size_t slot = 0; slot < kCsvSlotCount; ++slot) {
      const HWND box = GetDlgItem(dialog, kCsvSlotBoxes[slot]);
      RECT rect = {};
      GetWindowRect(box, &rect);
      boxes.push_back(rect);
      wchar_t text[64] = {};
      const LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
      if (index != CB_ERR) SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
      shown.push_back(ui::Narrow(text));
      // Each slot the next field: slot 17 the end, slot 18 field 0.
      SendMessageW(box, CB_SETCURSEL, (slot + 1) % kCsvSlotCount, 0);
    }
    DialogDriver::Press(dialog, IDOK);
  });
  Run(ID_TREE_CSV_EXPORT);
  ASSERT_TRUE(driver.done());
  for (std::size_t slot = 0; slot < kCsvSlotCount; ++slot) {
    SCOPED_TRACE(slot + 1);
    EXPECT_EQ(shown[slot], CsvFieldName(static_cast<std::int32_t>(slot)));
    // Every box was moved on by one, so each slot must now hold a code other than the one it
    // showed: index 0 holds 1, index 16 holds 17, the end, and index 17 wraps round to 0. A box
    // bound to the wrong slot gives a number that does not fit.
    EXPECT_EQ(Slots()[slot], static_cast<std::int32_t>((slot + 1) % kCsvSlotCount));
    // The box stands to the right of its number's label, on its line.
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](const NumberLabel& l) { return l.number == static_cast<int>(slot + 1); });
    ASSERT_NE(label, labels.end());
    EXPECT_GE(boxes[slot].left, label->rect.right);
    EXPECT_LT(boxes[slot].left - label->rect.right, 20);
    // The middle of the label has to lie between the top and bottom edges of the box, which allows
    // for the two having different heights while still ruling out a box of the line above or
    // below.
    const LONG middle = (label->rect.top + label->rect.bottom) / 2;
    EXPECT_TRUE(middle > boxes[slot].top && middle < boxes[slot].bottom) << middle;
  }
  EXPECT_EQ(labels.size(), kCsvSlotCount);
}

TEST_F(CsvExportTest, ExportWritesWhatTheWriterWritesWithTheChosenFields) {
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a", "b", "c"});
  CopyText(list.items.GetAt(list.items.GetHeadPosition()).record.title, MediaItemRecord::kTextSize, "say \"hi\"");
  SetSlots({3, 1, 16, 17});
  StartQuietly();
  Select(Children(Find(Root(), "L"))[0]);
  EXPECT_FALSE(State(ID_TREE_CSV_EXPORT).enabled);  // a group is not a list
  Select(Find(Root(), "L"));
  saveDialog.answers = {Whole(folder.Join("out.csv"))};
  DialogDriver driver;
  driver.Then([](HWND dialog) {
    // Two of the four leading slots are changed in the dialog, so the codes go from 3, 1, 16, 17
    // to 3, 0, 4, 17. The file is then expected with the new choice, not with the settings the
    // dialog opened with.
    Choose(dialog, 1, CsvField::kNumber);
    Choose(dialog, 2, CsvField::kTrackNumber);
    SaveShot(dialog, "csv-fields.bmp");
    DialogDriver::Press(dialog, IDOK);
  });
  Run(ID_TREE_CSV_EXPORT);
  EXPECT_TRUE(driver.done());
  const std::vector<std::int32_t> slots = Slots();
  EXPECT_EQ(std::vector<std::int32_t>(slots.begin(), slots.begin() + 4), (std::vector<std::int32_t>{3, 0, 4, 17}));
  ASSERT_EQ(saveDialog.requests.size(), 1u);
  const ui::FileDialogRequest& request = saveDialog.requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "CSV形式でﾘｽﾄの一覧を出力します。");
  EXPECT_EQ(request.filter, "CSV files(*.csv)|*.csv|All files(*.*)|*.*||");
  EXPECT_EQ(request.defaultExtension, "csv");
  EXPECT_TRUE(request.fileName.empty());
  EXPECT_TRUE(request.initialFolder.empty());
  EXPECT_TRUE(request.overwritePrompt);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "成功しました。");
  EXPECT_EQ(messages.shown[0].kind, MessageKind::kInformation);
  // The expected file comes from the same writer, given the list and the settings as the dialog
  // left them. The comparison thus shows that the command passes on the right list and fields; the
  // format itself is pinned by the line at the end.
  ASSERT_EQ(WriteCSV(list, folder.Join("expected.csv").c_str(), settings.record.csvFields), kResultOk);
  const std::string written = folder.ReadFile("out.csv");
  EXPECT_EQ(written, folder.ReadFile("expected.csv"));
  // Searching backwards from position 0 can match nowhere but at the start, so this asks whether
  // the file begins with the text. That text is the title in quotes, its inner quotes left as they
  // are, then 0 for the number field of the first row.
  EXPECT_EQ(written.rfind("\"say \"hi\"\",0,", 0), 0u) << written;  // fields as chosen, the quote kept
}

TEST_F(CsvExportTest, TheUtf8ChoiceWritesTheWholeTextsAndIsOffUntilTicked) {
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a", "b"});
  auto first = list.items.GetHeadPosition();
  const std::string bjork = u8"Björk", iu = u8"아이유";
  first->SetWholeText(WholeField::kArtist, bjork);
  auto second = first;
  ++second;
  second->SetWholeText(WholeField::kArtist, iu);
  SetSlots({1, 17});
  StartQuietly();
  Select(Find(Root(), "L"));
  struct Case {
    bool tick;
    CsvTexts texts;
  };
  for (const Case c : {Case{false, CsvTexts::kCodePage932}, Case{true, CsvTexts::kWholeUtf8}}) {
    SCOPED_TRACE(c.tick);
    messages.shown.clear();
    saveDialog.answers = {Whole(folder.Join("out.csv"))};
    // Starts as true so that a dialog step that never ran, or never read the box, fails the check
    // below instead of passing by chance.
    bool shownTicked = true;
    DialogDriver driver;
    driver.Then([&](HWND dialog) {
      shownTicked = IsDlgButtonChecked(dialog, IDX_CSV_UTF8) == BST_CHECKED;
      if (c.tick) SendDlgItemMessageW(dialog, IDX_CSV_UTF8, BM_CLICK, 0, 0);
      DialogDriver::Press(dialog, IDOK);
    });
    Run(ID_TREE_CSV_EXPORT);
    EXPECT_TRUE(driver.done());
    EXPECT_FALSE(shownTicked) << "code page 932 unless the user asks";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "成功しました。");
    std::string expected;
    // The expected bytes are built in the same text form the round chose, so a tick that was
    // ignored, or a code page 932 export turned into UTF-8, gives different bytes for these two
    // artists.
    ASSERT_EQ(CsvText(list, settings.record.csvFields, &expected, c.texts), kResultOk);
    EXPECT_EQ(folder.ReadFile("out.csv"), expected);
  }
  // Both rounds write to the same path, so the file now holds the second one, in UTF-8. Comparing
  // it as a whole also shows that no byte order mark and no heading row come before the first
  // artist.
  const std::string utf8 = folder.ReadFile("out.csv");
  // RFC 4180: a text quoted only where it must be, no separator at the end.
  EXPECT_EQ(utf8, bjork + "\r\n" + iu + "\r\n");
}

// The whole file of a whole path, read through the W API; empty when none.
std::string ReadWholeFile(const std::string& utf8Path) {
  const HANDLE file = CreateFileW(platform::win::WideOfWhole({utf8Path}).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  // One read into 65536 bytes, cut afterwards to what arrived. That is ample for the two short
  // rows written here; a longer file would come back without its end.
  std::string bytes(1 << 16, '\0');
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

// The names of a folder's entries, whole.
std::vector<std::string> WholeNamesIn(const std::string& utf8Folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(platform::win::WideOfWhole({utf8Folder + "\\*"}).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already delivered an entry, so the body runs before the next one is asked
  // for. The folder's own "." and ".." are part of what it lists and are left out.
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(ui::Utf8OfWide(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// A file chosen by a name code page 932 lacks (in a folder whose name it may
// lack too) is written by that name, in either text form, and nothing else
// is left beside it; a name code page 932 holds is written as always.
TEST_F(CsvExportTest, AFileOfAnyNameIsWrittenByItsWholeName) {
  CMediaList& list = AddList("L", ListFlag::kFixed, 1, {"a", "b"});
  list.items.GetHeadPosition()->SetWholeText(WholeField::kArtist, u8"Björk");
  SetSlots({1, 17});
  StartQuietly();
  Select(Find(Root(), "L"));
  // The fixture's path is in code page 932, while the save dialog's answer and the helpers above
  // take UTF-8, so it is converted once before any name is added to it.
  const std::string base = platform::Cp932ToUtf8(folder.path());
  struct Case {
    std::string folder, name;
    bool utf8;
  };
  // The first name fits code page 932 and the second does not, both in the plain text form; the
  // third is a foreign name with the UTF-8 form, and the last has a folder name outside the code
  // page as well. Only that last folder has to be created.
  const Case cases[] = {{base, u8"曲の表.csv", false},
                        {base, u8"Björk.csv", false},
                        {base, u8"Björk 2.csv", true},
                        {base + u8"\\Sigur Rós", u8"아이유.csv", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    if (c.folder != base) {
      ASSERT_TRUE(CreateDirectoryW(platform::win::WideOfWhole({c.folder}).c_str(), nullptr));
    }
    const std::string path = c.folder + "\\" + c.name;
    saveDialog.answers = {platform::WholePath{path}};
    DialogDriver driver;
    driver.Then([&](HWND dialog) {
      if (c.utf8) SendDlgItemMessageW(dialog, IDX_CSV_UTF8, BM_CLICK, 0, 0);
      DialogDriver::Press(dialog, IDOK);
    });
    Run(ID_TREE_CSV_EXPORT);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "成功しました。");
    std::string expected;
    ASSERT_EQ(
        CsvText(list, settings.record.csvFields, &expected, c.utf8 ? CsvTexts::kWholeUtf8 : CsvTexts::kCodePage932),
        kResultOk);
    EXPECT_EQ(ReadWholeFile(path), expected);
    if (c.folder != base) {
      EXPECT_EQ(WholeNamesIn(c.folder), std::vector<std::string>{c.name}) << "no temporary file left";
      // The file goes first, because RemoveDirectoryW removes only an empty folder.
      DeleteFileW(platform::win::WideOfWhole({path}).c_str());
      RemoveDirectoryW(platform::win::WideOfWhole({c.folder}).c_str());
    }
  }
  // The test's main folder holds other files too, such as Tree.DAT, so its contents cannot be
  // compared as a whole. It is enough that no name begins with "~vel", again asked with a backward
  // search from position 0.
  for (const std::string& name : WholeNamesIn(base)) EXPECT_NE(name.rfind("~vel", 0), 0u) << name;
  // Removes the exported files by their whole names. For the last case the file and its folder are
  // already gone, and the call simply fails.
  for (const Case& c : cases) DeleteFileW(platform::win::WideOfWhole({c.folder + "\\" + c.name}).c_str());
}

TEST_F(CsvExportTest, CancelInTheSaveDialogWritesNothingButKeepsTheFieldChoice) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  SetSlots({3, 17});
  StartQuietly();
  Select(Find(Root(), "L"));
  saveDialog.answers.clear();  // cancelled
  DialogDriver driver;
  driver.Then([](HWND dialog) {
    Choose(dialog, 1, CsvField::kArtist);
    Choose(dialog, 2, CsvField::kEnd);
    DialogDriver::Press(dialog, IDOK);
  });
  Run(ID_TREE_CSV_EXPORT);
  EXPECT_EQ(saveDialog.requests.size(), 1u);
  const std::vector<std::int32_t> slots = Slots();
  // Slot 1 turned from the end into the artist and slot 2 from filler into the end. Both are
  // stored when the field dialog is accepted, before the save dialog appears, so cancelling the
  // latter does not take the choice back.
  EXPECT_EQ(std::vector<std::int32_t>(slots.begin(), slots.begin() + 3), (std::vector<std::int32_t>{3, 1, 17}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CsvExportTest, WriterFailuresShowTheirMessagesWithoutIcon) {
  AddList("L", ListFlag::kFixed, 1, {"a"});
  SetSlots({3, 17});
  StartQuietly();
  Select(Find(Root(), "L"));
  // The folder in this path does not exist, so the file cannot be created and the writer reports
  // an error. The field dialog is accepted unchanged, which leaves the path as the one cause of
  // the failure.
  saveDialog.answers = {Whole(folder.Join("no such folder\\out.csv"))};
  DialogDriver driver;
  driver.Then([](HWND dialog) { DialogDriver::Press(dialog, IDOK); });
  Run(ID_TREE_CSV_EXPORT);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "ﾌｧｲﾙ操作のｴﾗｰが発生しました。。");
  EXPECT_EQ(messages.shown[0].kind, MessageKind::kPlain);
}

}  // namespace
