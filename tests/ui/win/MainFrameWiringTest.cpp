// The frame with the real views: the hooks it gives them (busy state, as
// the commands' states and the playlist box meet it, the context menus,
// the file drag out, the tree's way out) and the commands it takes when no
// view does.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameFixtures.h"
#include "UiTest.h"
#include "base/TextField.h"
#include "platform/CodePage.h"
#include "res/Resource.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "ui/Text.h"

namespace {

// The real frame in a folder of its own: the tree writes Tree.DAT into
// the current folder, the list views their files into TEMP.
class MainFrameWiringTest : public testing::Test {
 protected:
  void SetUp() override {
    GetCurrentDirectoryW(MAX_PATH, before_);
    ASSERT_TRUE(SetCurrentDirectoryW(WideOf(folder.path()).c_str()));
    settings.record.mainWindow = {10, 20, 810, 620};
    CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, folder.path());
  }
  void TearDown() override {
    frame.reset();
    SetCurrentDirectoryW(before_);
  }
  CMainFrame& Open() {
    frame = std::make_unique<CMainFrame>(settings);
    EXPECT_TRUE(frame->LoadFrame());
    Pump();
    return *frame;
  }

  TempFolder folder;
  CSystemData settings;
  RecordingMessages messages;
  std::unique_ptr<CMainFrame> frame;

 private:
  wchar_t before_[MAX_PATH] = {};
};

// What a context menu was while it was tracked; a thread timer looks at it
// from inside the menu's own loop, then types keys into it (none: it is
// ended).
struct TrackedMenu {
  static TrackedMenu* current;
  CMainFrame* frame = nullptr;
  std::vector<UINT> commands;
  std::vector<UINT> states;  // GetMenuState of each command
  bool ownerDrawn = true;
  std::vector<WPARAM> keys;

  static void CALLBACK Look(HWND, UINT, UINT_PTR timer, DWORD) {
    TrackedMenu& self = *current;
    const COwnerDrawMenu* menu = self.frame->ContextMenu();
    if (!menu) return;
    KillTimer(nullptr, timer);
    HMENU handle = menu->Menu();
    for (int i = 0; i < GetMenuItemCount(handle); ++i) {
      self.commands.push_back(GetMenuItemID(handle, i));
      self.states.push_back(GetMenuState(handle, i, MF_BYPOSITION));
      if (!(GetMenuState(handle, i, MF_BYPOSITION) & MF_OWNERDRAW)) self.ownerDrawn = false;
    }
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (self.keys.empty() || !popup) {
      EndMenu();
      return;
    }
    for (WPARAM key : self.keys) PostMessageW(popup, WM_KEYDOWN, key, 0);
  }

  void Show(const std::function<void(POINT)>& show) {
    current = this;
    SetTimer(nullptr, 0, 20, Look);
    show(POINT{200, 200});
    Pump();
    current = nullptr;
  }
};
TrackedMenu* TrackedMenu::current = nullptr;

// The commands of a pop-up of the menu resource, separators as 0.
std::vector<UINT> PopUpCommands(int position) {
  std::vector<UINT> commands;
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  HMENU popup = GetSubMenu(menu, position);
  for (int i = 0; i < GetMenuItemCount(popup); ++i) commands.push_back(GetMenuItemID(popup, i));
  DestroyMenu(menu);
  return commands;
}

// A right click on a view, as its control tells its parent; the cursor
// stays off the tree's items, so the selection does not move.
void RightClick(HWND control) {
  RECT rect = {};
  GetWindowRect(control, &rect);
  SetCursorPos(rect.right + 5, rect.bottom + 5);
  NMHDR click = {control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), static_cast<UINT>(NM_RCLICK)};
  SendMessageW(GetParent(control), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
}

// A list view's enable rule, which asks its busy state.
bool Enabled(CMediaListView& view, int id) {
  ui::CommandState state;
  return view.OnUpdateCommand(id, &state) && state.enabled;
}

}  // namespace

TEST_F(MainFrameWiringTest, TheViewsAskTheFrameWhetherItIsBusy) {
  CMainFrame& main = Open();
  CMediaTreeView* tree = main.TreeView();
  EXPECT_FALSE(tree->IsBusy());
  {
    // Only the frame knows its working list.
    BusyList busy(main.WorkingList());
    EXPECT_TRUE(tree->IsBusy());
    EXPECT_FALSE(Enabled(*main.ListView(), ID_FAVOURITES_SEARCH));
    EXPECT_FALSE(Enabled(*main.PlayListView(), ID_FAVOURITES_SEARCH));
  }
  EXPECT_TRUE(Enabled(*main.ListView(), ID_FAVOURITES_SEARCH));
  EXPECT_EQ(main.ListView()->Partner(), main.PlayListView());
  EXPECT_EQ(main.PlayListView()->Partner(), main.ListView());
}

TEST_F(MainFrameWiringTest, TheTreesContextMenuIsItsOwnerDrawnPopUpAndItsCommandsGoToTheTree) {
  CMainFrame& main = Open();
  CMediaTreeView* tree = main.TreeView();
  TrackedMenu tracked;
  tracked.frame = &main;
  // The second item, "新規ﾌｫﾙﾀﾞ(&F)", chosen with the keyboard.
  tracked.keys = {VK_DOWN, VK_DOWN, VK_RETURN};
  tracked.Show([tree](POINT) { RightClick(tree->hwnd()); });
  EXPECT_EQ(tracked.commands, PopUpCommands(1));
  EXPECT_TRUE(tracked.ownerDrawn);
  ASSERT_EQ(tracked.states.size(), tracked.commands.size());
  EXPECT_FALSE(tracked.states[0] & MF_GRAYED) << "the frame's routing set the states";
  EXPECT_TRUE(tracked.states[4] & MF_GRAYED) << "nothing to delete";
  EXPECT_EQ(main.ContextMenu(), nullptr);
  EXPECT_NE(tree->FindMediaFolder("新規ﾒﾃﾞｨｱﾌｫﾙﾀﾞ"), nullptr);
}

TEST_F(MainFrameWiringTest, TheListViewsContextMenuIsTheListPopUp) {
  CMainFrame& main = Open();
  for (CMediaListView* view : {main.ListView(), main.PlayListView()}) {
    TrackedMenu tracked;
    tracked.frame = &main;
    tracked.Show([view](POINT) { RightClick(view->hwnd()); });
    EXPECT_EQ(tracked.commands, PopUpCommands(2)) << view->ViewId();
    EXPECT_TRUE(tracked.ownerDrawn);
  }
  // The first start's note that there is no Tree.DAT aside, nothing is told.
  for (const RecordingMessages::Shown& shown : messages.shown)
    if (shown.text.find("Tree.DAT") == std::string::npos) ADD_FAILURE() << shown.text;
}

// A playlist file chosen in the pane's box while a job runs: the list says
// it is busy, and the entry stays for a later choice; once the job is over
// it loads and goes to the top, and a file that cannot load leaves the box.
TEST_F(MainFrameWiringTest, AHistoryEntryChosenWhileAJobRunsStaysInTheBox) {
  TempFolder music;
  music.WriteFile("a.mp3", Mp3File("一"));
  music.WriteFile("b.mp3", Mp3File("二"));
  CMediaList scanned;
  ASSERT_TRUE(ScanFolder(scanned, music.path()));
  ASSERT_EQ(scanned.items.Save(folder.Join("a.MLF").c_str()), kResultOk);
  CRefTable items;
  scanned.ReferToAll(&items);
  const std::string good = folder.Join("good.rt");
  const std::string other = folder.Join("other.rt");
  const std::string gone = folder.Join("gone.rt");
  ASSERT_EQ(items.SaveFile(good.c_str()), kResultOk);
  ASSERT_EQ(items.SaveFile(other.c_str()), kResultOk);
  CMainFrame& main = Open();
  CPlayListBaseView& pane = *main.PlayListPane();
  const HWND combo = pane.Combo().hwnd();
  for (const std::string& path : {gone, good, other}) {
    const std::string whole = platform::Cp932ToUtf8(path);
    main.Notifier().ToPlayListCombo(ViewNotifyCode::kAddHistory, reinterpret_cast<LPARAM>(whole.c_str()));
  }
  auto choose = [&](const std::string& path) {
    SendMessageW(combo, CB_SETCURSEL, pane.Combo().History().IndexOf(path), 0);
    SendMessageW(pane.hwnd(), WM_COMMAND, MAKEWPARAM(CPlayListBaseView::kComboId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
  };
  auto entries = [&] { return pane.Combo().History().Entries(); };
  messages.shown.clear();
  {
    BusyList busy(main.WorkingList());
    choose(good);
    EXPECT_EQ(entries(), (std::vector<std::string>{other, good, gone}));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(main.PlayListView()->Rows().empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "他の動作でｽﾚｯﾄﾞが動作中なためﾌｧｲﾙﾁｪｯｸに失敗しました。\nﾘｽﾄの復帰に失敗しました。");
  }
  choose(good);
  EXPECT_EQ(entries(), (std::vector<std::string>{good, other, gone}));
  EXPECT_EQ(main.PlayListView()->Rows().size(), 2u);
  choose(gone);
  EXPECT_EQ(entries(), (std::vector<std::string>{good, other}));
  EXPECT_EQ(main.PlayListView()->Rows().size(), 2u);
}

// Enter, Ctrl+Enter or a double-click on rows whose files are all missing
// (the file check found them gone) says that there is nothing to play.
TEST_F(MainFrameWiringTest, PlayingRowsWhoseFilesAreAllMissingSaysThereIsNothingToPlay) {
  TempFolder music;
  music.WriteFile("a.mp3", Mp3File("一"));
  music.WriteFile("b.mp3", Mp3File("二"));
  CMediaList scanned;
  ASSERT_TRUE(ScanFolder(scanned, music.path()));
  ASSERT_EQ(scanned.items.Save(folder.Join("a.MLF").c_str()), kResultOk);
  CRefTable items;
  scanned.ReferToAll(&items);
  ASSERT_EQ(items.SaveFile(folder.Join("both.rt").c_str()), kResultOk);
  ASSERT_TRUE(DeleteFileW(WideOf(music.Join("a.mp3")).c_str()));
  ASSERT_TRUE(DeleteFileW(WideOf(music.Join("b.mp3")).c_str()));
  CMainFrame& main = Open();
  CMediaListView& view = *main.PlayListView();
  ASSERT_EQ(view.LoadReferenceFile(folder.Join("both.rt")), ViewNotifyAnswer::kDone);
  ASSERT_EQ(view.Rows().size(), 2u);
  for (const ListRow& row : view.Rows()) EXPECT_FALSE(row.Playable());
  LVITEMW state = {};
  state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(view.hwnd(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  messages.shown.clear();

  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  RECT row = {LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(SendMessageW(view.hwnd(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
  const LPARAM at = MAKELPARAM(row.left + 40, (row.top + row.bottom) / 2);
  SendMessageW(view.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(view.hwnd(), WM_LBUTTONUP, 0, at);
  Pump();
  ASSERT_EQ(messages.shown.size(), 3u);
  for (const RecordingMessages::Shown& shown : messages.shown) {
    EXPECT_EQ(shown.text, "再生するｱｲﾃﾑがありません。");
    EXPECT_EQ(shown.kind, platform::MessageKind::kError);
  }
}

// The tree's Delete follows the frame's busy state, which the tree asks
// through code 20: greyed in the menu and off on the toolbar while a job
// runs on the frame's working list, for a list and for an empty folder, and
// on again once it is over.
TEST_F(MainFrameWiringTest, TheTreesDeleteIsOffWhileAJobRuns) {
  TempFolder music;
  music.WriteFile("a.mp3", Mp3File("一"));
  CMediaList scanned;
  ASSERT_TRUE(ScanFolder(scanned, music.path()));
  ASSERT_EQ(scanned.items.Save(folder.Join("a.MLF").c_str()), kResultOk);
  CMainFrame& main = Open();
  CMediaTreeView& tree = *main.TreeView();
  tree.OnCommandRouted(ID_TREE_NEW_FOLDER);
  const CMediaTreeNode* folderNode = tree.FindMediaFolder("新規ﾒﾃﾞｨｱﾌｫﾙﾀﾞ");
  const CMediaTreeNode* listNode = tree.FindListNode(&main.Collection().lists().front());
  ASSERT_NE(folderNode, nullptr);
  ASSERT_NE(listNode, nullptr);
  HMENU menu = GetSubMenu(GetMenu(main.hwnd()), 1);
  auto inMenu = [&] {
    SendMessageW(main.hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 1);
    return !(GetMenuState(menu, ID_TREE_DELETE, MF_BYCOMMAND) & MF_GRAYED);
  };
  auto onToolBar = [&] {
    main.UpdateToolBarStates();
    return SendMessageW(main.MainToolBar()->hwnd(), TB_ISBUTTONENABLED, ID_TREE_DELETE, 0) != 0;
  };
  for (const CMediaTreeNode* node : {listNode, folderNode}) {
    SCOPED_TRACE(node->label);
    TreeView_SelectItem(tree.hwnd(), static_cast<HTREEITEM>(node->item));
    Pump();
    EXPECT_TRUE(inMenu());
    EXPECT_TRUE(onToolBar());
    {
      BusyList busy(main.WorkingList());
      EXPECT_FALSE(inMenu());
      EXPECT_FALSE(onToolBar());
      // Ctrl+Delete gives the command all the same: it asks nothing.
      messages.shown.clear();
      SendMessageW(main.hwnd(), WM_COMMAND, ID_TREE_DELETE, 0);
      EXPECT_TRUE(messages.shown.empty());
    }
    EXPECT_TRUE(inMenu());
    EXPECT_TRUE(onToolBar());
  }
  EXPECT_EQ(main.Collection().lists().size(), 1u);
}
