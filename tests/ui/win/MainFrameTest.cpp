/*
 * Opens a real main window from a settings record and checks its controls, menus, messages and
 * status bar, and what it writes back to the record when it is destroyed. Most tests fill
 * `settings.record`, call `Open`, act on the window through Win32 messages and read the controls
 * back. The order matters at both ends: the record is read while the frame loads, and layout and
 * search history are in it only after DestroyWindow. Two later tests use the frame with its real
 * views and so work in a temporary current folder.
 */
#include "app/win/MainFrame.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "FrameFixtures.h"
#include "UiTest.h"
#include "base/TextField.h"
#include "catalogue/MediaList.h"
#include "platform/CodePage.h"
#include "res/Resource.h"
#include "support/ListFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "ui/Text.h"

namespace {

// Holds the settings record as a member, so it outlives the frames that the tests build on it and
// can still be read after a window is destroyed.
class MainFrameTest : public testing::Test {
 protected:
  // Left, top, right, bottom: a window of 800 by 600 at (10, 20). The test for minimised windows
  // relies on these numbers coming back unchanged.
  void SetUp() override { settings.record.mainWindow = {10, 20, 810, 620}; }
  // Loads the frame and then handles the messages waiting in the queue, so a test starts with a
  // settled window. It uses EXPECT because gtest's ASSERT macros need a function that returns
  // void.
  std::unique_ptr<CMainFrame> Open() {
    auto frame = std::make_unique<TestFrame>(settings);
    EXPECT_TRUE(frame->LoadFrame());
    Pump();
    return frame;
  }
  CSystemData settings;
};

// Screen coordinates of the whole window including its border, the same terms as the saved
// rectangle, so the two can be compared directly.
RECT WindowRectOf(HWND hwnd) {
  RECT rect;
  GetWindowRect(hwnd, &rect);
  return rect;
}

}  // namespace

TEST_F(MainFrameTest, SavedRectangleIsCorrectedBeforeTheWindowOpens) {
  // Each side is corrected by itself. In the third row only the corner moves while right and
  // bottom stay, so a saved 430 by 305 becomes 400 by 300. In the last row the height is left
  // alone and just the width grows, from 70 to 170.
  struct Case {
    WindowRect saved;
    RECT expected;
  } cases[] = {
      {{10, 20, 810, 620}, {10, 20, 810, 620}},
      {{10, 20, 810, 20}, {10, 20, 810, 120}},   // zero height: 100 pixels high
      {{-30, -5, 400, 300}, {0, 0, 400, 300}},   // negative corner moved to 0
      {{50, 60, 120, 400}, {50, 60, 220, 400}},  // 70 wide: 100 added
  };
  for (const Case& c : cases) {
    // Set again for each case and before `Open`, since the frame takes its place from the record
    // when the window is made.
    settings.record.mainWindow = c.saved;
    auto frame = Open();
    const RECT rect = WindowRectOf(frame->hwnd());
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right, c.expected.right);
    EXPECT_EQ(rect.bottom, c.expected.bottom);
  }
}

// Needs no window or settings, hence plain TEST. For 1280 by 1024, four fifths are 1024 by 819;
// half of what remains is 128 and 102, which gives {128, 102, 1152, 921}. In the last row the area
// is 1920 by 1040, the window 1536 by 832, and the margins 192 and 104 are added to the area's own
// corner (100, 40), not to zero.
TEST(MainFrameFirstPlace, CentredFourFifthsOfTheWorkAreaButAtLeastTheDemosSizeWhereItFits) {
  struct Case {
    RECT area, expected;
  } cases[] = {
      {{0, 0, 1280, 1024}, {128, 102, 1152, 921}},
      {{0, 0, 1100, 760}, {50, 30, 1050, 730}},        // four fifths are less than 1000 by 700
      {{0, 0, 800, 600}, {0, 0, 800, 600}},            // nor does that fit: the whole work area
      {{100, 40, 2020, 1080}, {292, 144, 1828, 976}},  // a task bar left and on top
  };
  for (const Case& c : cases) {
    const RECT got = FirstWindowPlace(c.area);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.right, c.expected.right);
    EXPECT_EQ(got.bottom, c.expected.bottom);
  }
}

// Settings from no file: the window opens in the work area, while the
// record keeps its default rectangle until the window stores its own.
TEST_F(MainFrameTest, WithoutASettingsFileTheWindowOpensInTheWorkArea) {
  // Replaces the rectangle from SetUp with the defaults, whose right and bottom are 200 as checked
  // at the end.
  settings.SetDefaults();
  RECT area = {};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
  const RECT expected = FirstWindowPlace(area);
  // Built by hand, not through `Open`, because `placeInWorkArea` has to be set between
  // construction and LoadFrame.
  auto frame = std::make_unique<TestFrame>(settings);
  frame->placeInWorkArea = true;
  ASSERT_TRUE(frame->LoadFrame());
  const RECT rect = WindowRectOf(frame->hwnd());
  EXPECT_EQ(rect.left, expected.left);
  EXPECT_EQ(rect.top, expected.top);
  EXPECT_EQ(rect.right, expected.right);
  EXPECT_EQ(rect.bottom, expected.bottom);
  // Opening the window somewhere else must not write to the record; it is compared while the
  // window still exists.
  EXPECT_EQ(settings.record.mainWindow.right, 200);
  EXPECT_EQ(settings.record.mainWindow.bottom, 200);
}

TEST_F(MainFrameTest, FurnitureIsBuiltFromTheResourcesAndTheSettings) {
  // These values go in before the frame is made: the toolbar's boxes are filled from the record
  // during loading.
  settings.record.searchField = 5;
  settings.record.searchHistoryCount = 2;
  CopyText(settings.record.searchHistory[0], 128, "ﾋﾞｰﾄﾙｽﾞ");
  CopyText(settings.record.searchHistory[1], 128, "jazz");
  CopyText(settings.record.searchText, 128, "検索語");
  auto frame = Open();
  wchar_t caption[64] = {};
  GetWindowTextW(frame->hwnd(), caption, 64);
  EXPECT_STREQ(caption, L"Velmorandine Ver2.012 (beta)");
  EXPECT_EQ(GetWindowLongW(frame->hwnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(GetWindowLongW(frame->hwnd(), GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  // Without its option the player toolbar is not made at all, and the accessor gives null.
  EXPECT_EQ(frame->PlayerToolBar(), nullptr);

  HWND field = frame->SearchFieldBox();
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(SendMessageW(field, CB_GETCOUNT, 0, 0), 8);
  EXPECT_EQ(SendMessageW(field, CB_GETCURSEL, 0, 0), 5);
  wchar_t entry[32] = {};
  // Index 7 is the last of the eight search fields, the one for searching everywhere.
  SendMessageW(field, CB_GETLBTEXT, 7, reinterpret_cast<LPARAM>(entry));
  EXPECT_EQ(ui::Narrow(entry), "全て");

  CToolBarComboBox* text = frame->SearchTextBox();
  ASSERT_NE(text, nullptr);
  // The limit of ten applies to the box, while the count below is the two entries taken from the
  // record.
  EXPECT_EQ(text->HistoryLimit(), 10);
  ASSERT_EQ(text->Count(), 2);
  EXPECT_EQ(text->Entry(0), "ﾋﾞｰﾄﾙｽﾞ");
  EXPECT_EQ(ui::WindowText(text->hwnd()), "検索語");

  EXPECT_EQ(ui::Narrow(frame->StatusBar().Text(0).c_str()), "ﾚﾃﾞｨ");
  // Reads the control's own style bit; IsWindowVisible would also depend on whether its parent
  // windows are shown.
  EXPECT_TRUE(GetWindowLongW(frame->StatusBar().Progress(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(frame->Menu().Items().size(), 45u);
  EXPECT_EQ(frame->OuterSplitter().FirstSize(), 100);
  EXPECT_EQ(GetDlgCtrlID(frame->OuterSplitter().hwnd()), IDW_PANE_FIRST);
  EXPECT_TRUE(GetWindowLongW(frame->InnerSplitter().hwnd(), GWL_STYLE) & WS_BORDER);
}

TEST_F(MainFrameTest, PlayerToolBarOnlyWithItsOption) {
  // Added with |= so that the other option bits stay as they are, and before `Open`, because the
  // toolbar is created along with the frame.
  settings.record.optionFlags |= OptionFlag::kPlayerToolbar;
  auto frame = Open();
  CControlToolBar* player = frame->PlayerToolBar();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->ButtonCount(), 14);
  EXPECT_NE(player->FindControl(CControlToolBar::kToolBarComboBox, IDC_PLAYER_PLAYLIST), nullptr);
  EXPECT_NE(player->FindControl(CControlToolBar::kSlider, IDS_PLAYER_POSITION), nullptr);
  CHostedControl* time = player->FindControl(CControlToolBar::kStaticText, IDT_PLAYER_TIME);
  ASSERT_NE(time, nullptr);
  // The text the control starts with, before the first refresh; the timer message further down
  // changes it to dashes when no player is found.
  EXPECT_EQ(ui::WindowText(time->hwnd()), "0:00");
  // Above the main toolbar.
  EXPECT_LT(WindowRectOf(player->hwnd()).top, WindowRectOf(frame->MainToolBar()->hwnd()).top);

  // The timer's refresh reaches the controls: no Winamp runs here.
  SendMessageW(frame->hwnd(), WM_TIMER, CMainFrame::kPlayerTimer, 0);
  EXPECT_EQ(ui::WindowText(time->hwnd()), "-- : --");
  // The player choice is routed to the toolbar's controller.
  std::strcpy(settings.record.scmpxPath, "C:\\SCMPX\\scmpx.exe");
  EXPECT_TRUE(frame->QueryCommand(ID_PLAYER_SCMPX).enabled);
  EXPECT_TRUE(frame->RouteCommand(ID_PLAYER_SCMPX));
  // The choice sits in the low four bits of the word, so the other bits are masked off before
  // comparing.
  EXPECT_EQ(settings.record.playerWord & 0xF, 1u);
  EXPECT_TRUE(frame->QueryCommand(ID_PLAYER_SCMPX).checked);
  // Choosing a player does not make its controls usable: with none running, pause stays disabled.
  EXPECT_FALSE(frame->QueryCommand(ID_PLAYER_PAUSE).enabled);
}

TEST_F(MainFrameTest, DestructionStoresLayoutAndSearchHistoryCutTo127Bytes) {
  auto frame = Open();
  CToolBarComboBox* text = frame->SearchTextBox();
  // Both entries are inserted at index 0, so the one added second ends up first and the 200-byte
  // one moves to index 1. The record must keep that order.
  text->Insert(0, std::string(200, 'h'));
  text->Insert(0, "ﾛｯｸ");
  ui::SetWindowText(text->hwnd(), std::string(150, 't'));
  // Changes made in the controls alone; nothing is written to the record until the window is
  // destroyed.
  SendMessageW(frame->SearchFieldBox(), CB_SETCURSEL, 3, 0);
  frame->OuterSplitter().SetFirstSize(180);
  frame->InnerSplitter().SetFirstSize(140);
  // MoveWindow takes width and height while the record keeps right and bottom: 30 + 700 gives 730
  // and 40 + 500 gives 540.
  MoveWindow(frame->hwnd(), 30, 40, 700, 500, TRUE);
  // The record is stored while the window is being destroyed, when its controls can still be read.
  // The comparisons below have to come after this.
  DestroyWindow(frame->hwnd());

  const SystemDataRecord& r = settings.record;
  EXPECT_EQ(r.searchHistoryCount, 2);
  EXPECT_EQ(std::string(FieldText(r.searchHistory[0], 128)), "ﾛｯｸ");
  // Fields are 128 bytes with the closing zero, so 127 bytes of text are left from the 200 entered
  // here and from the 150 in the search text.
  EXPECT_EQ(std::string(FieldText(r.searchHistory[1], 128)), std::string(127, 'h'));
  EXPECT_EQ(std::string(FieldText(r.searchText, 128)), std::string(127, 't'));
  EXPECT_EQ(r.searchField, 3);
  // The outer splitter's first size goes to `treeColumnWidth` and the inner one's to
  // `listRowHeight`, two different values so that a mix-up would show.
  EXPECT_EQ(r.treeColumnWidth, 180);
  EXPECT_EQ(r.listRowHeight, 140);
  EXPECT_EQ(r.mainWindow.left, 30);
  EXPECT_EQ(r.mainWindow.top, 40);
  EXPECT_EQ(r.mainWindow.right, 730);
  EXPECT_EQ(r.mainWindow.bottom, 540);
}

TEST_F(MainFrameTest, TheSearchHistoryShowsAndComesBackWholeAcrossARestart) {
  TempFolder folder;
  const std::string file = folder.Join("Velmodex.ini");
  // Texts beyond code page 932: the accented letters and the Korean name would not survive a trip
  // through the record's fixed fields alone.
  const std::string bjork = u8"Björk", iu = u8"아이유", typed = u8"Sigur Rós";
  {
    auto frame = Open();
    CToolBarComboBox* box = frame->SearchTextBox();
    // The key message has to go to the edit control inside the combo box, which is the window that
    // has the focus when a user types.
    HWND edit = FindWindowExW(box->hwnd(), nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    // The first text is entered again at the end. It must move to the front without a second
    // entry, so the history is two long with `bjork` before `iu`.
    for (const std::string& text : {bjork, iu, bjork}) {
      ui::SetWholeWindowText(box->hwnd(), text);
      SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    }
    // Typed but not confirmed with Return, so it stays out of the history and has to come back as
    // the box's current text.
    ui::SetWholeWindowText(box->hwnd(), typed);
    DestroyWindow(frame->hwnd());
  }
  // The record keeps code page 932 fallbacks; the whole texts go behind it.
  EXPECT_EQ(settings.record.searchHistoryCount, 2);
  EXPECT_EQ(std::string(FieldText(settings.record.searchHistory[0], 128)), platform::Utf8ToCp932(bjork));
  // Saving comes after the window's destruction, because that is when the history reaches the
  // settings.
  ASSERT_EQ(settings.Save(file.c_str()), 0);

  // A new object, so that what the second frame shows can come from the file alone. The first
  // frame is already gone, as its block has ended.
  settings = CSystemData();
  ASSERT_EQ(settings.Load(file.c_str()), SettingsLoad::kOk);
  auto frame = Open();
  CToolBarComboBox* box = frame->SearchTextBox();
  ASSERT_EQ(box->Count(), 2);
  EXPECT_EQ(box->WholeEntry(0), bjork);
  EXPECT_EQ(box->WholeEntry(1), iu);
  EXPECT_EQ(ui::WholeWindowText(box->hwnd()), typed);
  // What any program reads with the standard query is the whole text.
  wchar_t entry[32] = {};
  // CB_GETLBTEXT returns the length in characters without the closing zero: 3 for the three Korean
  // syllables.
  ASSERT_EQ(SendMessageW(box->hwnd(), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry)), 3);
  EXPECT_STREQ(entry, L"\uC544\uC774\uC720");
}

TEST_F(MainFrameTest, AMinimisedWindowKeepsTheSavedRectangle) {
  auto frame = Open();
  // While a window is minimised, Windows reports a place far off the screen. Storing that would
  // make the next start open it out of sight, so the earlier rectangle has to stay.
  ShowWindow(frame->hwnd(), SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(frame->hwnd()));
  DestroyWindow(frame->hwnd());
  EXPECT_EQ(settings.record.mainWindow.left, 10);
  EXPECT_EQ(settings.record.mainWindow.bottom, 620);
}

TEST_F(MainFrameTest, ClosingWhileBusyShowsTheThreadMessageAndKeepsTheWindow) {
  RecordingMessages messages;
  auto frame = Open();
  // The list is added to the frame's collection first, and the busy object holds that stored copy:
  // a busy list outside the frame would not count. The pointer lets the state be ended in the
  // middle of the test.
  auto busy = std::make_unique<BusyList>(*frame->Collection().AddCopy(CMediaList()));
  SendMessageW(frame->hwnd(), WM_CLOSE, 0, 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "ｽﾚｯﾄﾞ動作中は終了できません。");
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kInformation);
  EXPECT_EQ(messages.shown[0].caption, "Velmorandine Ver2.006 (beta)");
  EXPECT_TRUE(IsWindow(frame->hwnd()));
  // The exit command follows the same condition as the close message, so the menu does not offer
  // what would be refused.
  EXPECT_FALSE(frame->QueryCommand(ID_APP_EXIT).enabled);

  busy.reset();
  EXPECT_TRUE(frame->QueryCommand(ID_APP_EXIT).enabled);
  SendMessageW(frame->hwnd(), WM_CLOSE, 0, 0);
  // The frame gives up its handle when the window is destroyed. The message count below stays at
  // 1, so the second close went through without a question.
  EXPECT_EQ(frame->hwnd(), nullptr);
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(MainFrameTest, MenuStatesComeFromTheRoutingAndUnknownCommandsAreGrayed) {
  auto frame = Open();
  HMENU file = GetSubMenu(GetMenu(frame->hwnd()), 0);
  HMENU tree = GetSubMenu(GetMenu(frame->hwnd()), 1);
  auto busy = std::make_unique<BusyList>(frame->WorkingList());
  // Sent by hand in place of opening the menu: this message is what makes the frame work out the
  // states of the popup's items. The last parameter is the popup's position in the menu bar.
  SendMessageW(frame->hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
  EXPECT_TRUE(GetMenuState(file, ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED);
  SendMessageW(frame->hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tree), 1);
  EXPECT_TRUE(GetMenuState(tree, ID_TREE_NEW_LIST, MF_BYCOMMAND) & MF_GRAYED) << "no new list while busy";
  busy.reset();
  // Menu items keep the state they were last given, so the popup has to be initialised again
  // before the end of the busy state shows.
  SendMessageW(frame->hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
  EXPECT_FALSE(GetMenuState(file, ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED);
  SendMessageW(frame->hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tree), 1);
  // Nothing is busy now, yet deleting stays grayed until the recording target added below takes
  // the command.
  EXPECT_TRUE(GetMenuState(tree, ID_TREE_DELETE, MF_BYCOMMAND) & MF_GRAYED);

  RecordingWindow target;
  ASSERT_TRUE(target.Create());
  // Removes the frame's targets first, so that the recording window is the one asked and the
  // change of state can be traced to it.
  frame->ClearCommandTargets();
  frame->AddCommandTarget(&target);
  SendMessageW(frame->hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tree), 1);
  EXPECT_FALSE(GetMenuState(tree, ID_TREE_DELETE, MF_BYCOMMAND) & MF_GRAYED);
  // Toolbar buttons do not depend on a popup opening; their states are refreshed by this call and
  // must agree with the menu.
  frame->UpdateToolBarStates();
  EXPECT_TRUE(SendMessageW(frame->MainToolBar()->hwnd(), TB_ISBUTTONENABLED, ID_TREE_DELETE, 0));
}

TEST_F(MainFrameTest, CtrlMGoesToTheTreeFirstAsM3uExport) {
  auto frame = Open();
  RecordingWindow tree;
  ASSERT_TRUE(tree.Create());
  frame->ClearCommandTargets();
  frame->AddCommandTarget(&tree);
  HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  // TranslateAccelerator looks up Ctrl in the thread's key state, not in the message. The state is
  // therefore changed for the test: the high bit 0x80 marks a key as held down.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  // The message parameter holds a repeat count of 1 in its low word and the scan code above it, as
  // in a real key press.
  MSG key = {frame->hwnd(), WM_KEYDOWN, 'M', 0x00320001, 0, {0, 0}};
  EXPECT_TRUE(TranslateAcceleratorW(frame->hwnd(), table, &key));
  MSG other = {frame->hwnd(), WM_KEYDOWN, 'O', 0x00180001, 0, {0, 0}};
  // Ctrl+O is not in the accelerator table, so it is left untranslated and sends no command.
  EXPECT_FALSE(TranslateAcceleratorW(frame->hwnd(), table, &other));
  // Ctrl is released again before the messages are pumped; otherwise later tests on this thread
  // would see it held down.
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  Pump();
  // The exact vector shows that the target got the command once, and that nothing came from
  // Ctrl+O.
  EXPECT_EQ(tree.commands, (std::vector<int>{ID_LIST_M3U_EXPORT}));
}

TEST_F(MainFrameTest, PromptsGoToTheStatusBarAndTheTooltips) {
  auto frame = Open();
  SendMessageW(frame->hwnd(), WM_MENUSELECT, MAKEWPARAM(ID_TREE_NEW_LIST, MF_STRING), 0);
  EXPECT_EQ(ui::Narrow(frame->StatusBar().Text(0).c_str()), "ﾒﾃﾞｨｱﾘｽﾄを新規に作成します。");
  // Flags of 0xFFFF with a null menu handle are how Windows reports that the menu was closed, so
  // the ready text has to return.
  SendMessageW(frame->hwnd(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(ui::Narrow(frame->StatusBar().Text(0).c_str()), "ﾚﾃﾞｨ");

  NMTTDISPINFOW info = {};
  info.hdr.hwndFrom = nullptr;
  // For a toolbar button the tooltip's id is the command id, from which the frame finds the text.
  info.hdr.idFrom = ID_SEARCH;
  info.hdr.code = TTN_GETDISPINFOW;
  SendMessageW(frame->hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  // The frame answers by setting this pointer. The check is fatal because the next line reads the
  // text through it.
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_EQ(ui::Narrow(info.lpszText), "検索(Ctrl+F)");
}

TEST_F(MainFrameTest, WaitingForAJobKeepsSentAndPostedMessagesFlowing) {
  auto frame = Open();
  RecordingWindow tree;
  ASSERT_TRUE(tree.Create());
  frame->ClearCommandTargets();
  frame->AddCommandTarget(&tree);
  HWND hwnd = frame->hwnd();
  // The handle and the event are fetched on the window's thread before the worker starts, so the
  // worker does not call into the frame object.
  platform::Event& event = frame->JobEvent();
  std::wstring seen;
  std::thread worker([&] {
    // Gives the main thread time to enter WaitForJob, so that the messages arrive during the wait
    // and not before it.
    Sleep(50);
    wchar_t text[64] = {};
    // Sent from another thread, this blocks until the window's thread takes the message. A wait
    // that did not let messages through would leave both threads waiting for each other.
    SendMessageW(hwnd, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));  // synchronous, like the job's events
    seen = text;
    PostMessageW(hwnd, WM_COMMAND, ID_LIST_SAVE, 0);
    // Leaves time for the posted command to be handled before the event ends the wait; unlike the
    // sent one, it does not hold the worker up.
    Sleep(100);
    event.Set();
  });
  EXPECT_TRUE(frame->WaitForJob());
  // Joined before `seen` is read, as the worker writes it.
  worker.join();
  EXPECT_EQ(seen, L"Velmorandine Ver2.012 (beta)");
  EXPECT_EQ(tree.commands, (std::vector<int>{ID_LIST_SAVE}));
  // The wait has used up the signal. If it were still set, the wait for the next job would end at
  // once.
  EXPECT_FALSE(event.Wait(0));
}

TEST_F(MainFrameTest, PresenceCheckEventsShowInTheStatusBar) {
  auto frame = Open();
  HWND progress = frame->StatusBar().Progress();
  EngineEventRecord record;
  // The total is shared by the rows and gives the started text its 4 and the progress bar its
  // upper limit, which is read back after the loop.
  record.total = 4;
  // An answer of 0 goes with the normal course of a check and 1 with the two error rows. The index
  // counts from zero and the bar shows files done, so index 2 gives position 3; the end and the
  // errors set it back to 0. The last row sends an event that does not belong to a check, and it
  // is reported as an unknown error.
  struct Case {
    int code;
    std::int32_t index;
    const char* path;
    const char* status;
    int answer;
    int position;
  } cases[] = {
      {EngineEvent::kCheckStarted, 0, nullptr, "4 個のﾌｧｲﾙをﾁｪｯｸします。", 0, 0},
      {EngineEvent::kItemChecked, 2, "C:\\表\\a.mp3", "ﾁｪｯｸしたﾌｧｲﾙ : C:\\表\\a.mp3", 0, 3},
      {EngineEvent::kCheckEnded, 0, nullptr, "ﾌｧｲﾙﾁｪｯｸ完了", 0, 0},
      {EngineEvent::kFatal, 0, nullptr, "致命的ｴﾗｰが発生しました。ﾁｪｯｸは終了できませんでした。", 1, 0},
      {EngineEvent::kFileRead, 0, nullptr, "不明なｴﾗｰが発生しました。ﾁｪｯｸは終了できませんでした。", 1, 0},
  };
  for (const Case& c : cases) {
    record.index = c.index;
    // Rows without a path put a lone line break in the text field; it must not turn up in the
    // status text, which is compared whole.
    CopyText(record.text, sizeof record.text, c.path ? c.path : "\n");
    EXPECT_EQ(SendMessageW(frame->hwnd(), WM_ENGINE_EVENT, c.code, reinterpret_cast<LPARAM>(&record)), c.answer);
    EXPECT_EQ(ui::Narrow(frame->StatusBar().Text(0).c_str()), c.status) << c.code;
    EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), c.position) << c.code;
  }
  EXPECT_EQ(SendMessageW(progress, PBM_GETRANGE, FALSE, 0), 4);

  // A path of 303 bytes with the prefix in front is longer than the status text may be; what is
  // shown is cut to 255 bytes.
  std::string path = "C:\\" + std::string(300, 'p');
  CopyText(record.text, sizeof record.text, path);
  SendMessageW(frame->hwnd(), WM_ENGINE_EVENT, EngineEvent::kItemChecked, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(ui::Narrow(frame->StatusBar().Text(0).c_str()).size(), 255u);
}

// The real views in the panes, in a folder of their own (the tree writes
// Tree.DAT into the current folder, the list views their files into TEMP).
TEST_F(MainFrameTest, ThePanesHoldTheViewsAndTheNotifierNamesThem) {
  TempFolder folder;
  // Kept so that the process gets its current folder back. That has to happen before `folder` is
  // cleaned up, since Windows does not remove a directory that is some process's current one.
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(WideOf(folder.path()).c_str()));
  CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, folder.path());
  RecordingMessages messages;
  {
    // CMainFrame itself, not TestFrame, so the panes get the real views. The block makes sure the
    // frame is gone before the folder is changed back.
    CMainFrame frame(settings);
    ASSERT_TRUE(frame.LoadFrame());
    Pump();
    ASSERT_NE(frame.TreeView(), nullptr);
    wchar_t name[64] = {};
    // The window class tells which control fills a pane: the tree in the outer splitter, the list
    // above the playlist in the inner one.
    GetClassNameW(frame.OuterSplitter().Pane(0, 0), name, 64);
    EXPECT_STREQ(name, L"SysTreeView32");
    GetClassNameW(frame.InnerSplitter().Pane(0, 0), name, 64);
    EXPECT_STREQ(name, L"SysListView32");
    GetClassNameW(frame.InnerSplitter().Pane(1, 0), name, 64);
    EXPECT_STREQ(name, CPlayListBaseView::kClassName);
    const CViewNotifier& notifier = frame.Notifier();
    EXPECT_EQ(notifier.Window(CViewNotifier::kTree), frame.TreeView()->hwnd());
    EXPECT_EQ(notifier.Window(CViewNotifier::kList), frame.ListView()->hwnd());
    EXPECT_EQ(notifier.Window(CViewNotifier::kPlayList), frame.PlayListView()->hwnd());
    EXPECT_EQ(notifier.Window(CViewNotifier::kPlayListCombo), frame.PlayListPane()->Combo().hwnd());
    // Until something else gets the focus, the list view counts as the active one.
    EXPECT_EQ(frame.ActiveView(), frame.ListView());
    // The focus in the playlist list makes it the active view.
    SetFocus(frame.PlayListView()->hwnd());
    SendMessageW(frame.hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(frame.hwnd()), 2)), 2);
    EXPECT_EQ(frame.ActiveView(), frame.PlayListView());
    DestroyWindow(frame.hwnd());
  }
  SetCurrentDirectoryW(before);
}

// The TEMP folder's lists load beside the making of the window: the lists
// the frame then holds are the ones loaded, their key maps on their own
// items, each placed in the tree, and what the load reported (a damaged
// file) is shown once, from the window's thread, before the window is
// used.
TEST_F(MainFrameTest, TheListsLoadedAtTheStartAreTheCollectionsWithTheirMapsAndTheirMessages) {
  TempFolder folder;
  for (const char* name : {"one", "two"}) {
    CMediaList list;
    list.items.header.listFlags = ListFlag::kFixed | ListFlag::kScanned;
    // The first letter of the name, 'o' or 't', gives the two lists different ids.
    list.items.header.listId.data1 = name[0];
    CopyText(list.items.header.title, sizeof list.items.header.title, name);
    // 300 items in each list give the key maps a good number of references to check after loading.
    for (int i = 0; i < 300; ++i) list.items.AddTail(fixtures::MakeItem(i));
    ASSERT_EQ(list.items.Save(folder.Join(std::string(name) + ".MLF").c_str()), 0) << name;
  }
  // Has the extension of a list but no valid contents. It must cost one error message and not stop
  // the two good lists from loading.
  folder.WriteFile("bad.MLF", "TDLE no list");
  folder.WriteFile("Tree.DAT", std::string(4, '\0'));  // a placement file without records
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(WideOf(folder.path()).c_str()));  // its Tree.DAT there
  CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, folder.path());
  RecordingMessages messages;
  auto frame = std::make_unique<CMainFrame>(settings);
  ASSERT_TRUE(frame->LoadFrame());
  Pump();
  std::string texts;
  // Collected so that a wrong count prints what was shown, not just the number.
  for (const RecordingMessages::Shown& shown : messages.shown) texts += shown.whole + "\n";
  ASSERT_EQ(messages.shown.size(), 1u) << texts;
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kError);
  // The message has to name the damaged file by its full path, so the user knows which one was
  // left out.
  EXPECT_NE(messages.shown[0].text.find(folder.Join("bad.MLF")), std::string::npos);
  ASSERT_EQ(frame->Collection().lists().size(), 2u);
  const HWND tree = frame->TreeView()->hwnd();
  // The sum is 7. A list placed twice or left out of the tree would change it.
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 1 + 2 + 2 * 2) << "the root, two lists, two albums each";
  for (CMediaList& list : frame->Collection().lists()) {
    EXPECT_EQ(list.items.GetCount(), 300u);
    // Each reference in the maps points back to the list that holds it. If a list were moved or
    // copied into the collection without its maps being redirected, the pointers would still lead
    // to the loader's object and this comparison would fail.
    for (int k = 0; k < CMediaList::kKeyMapCount; ++k)
      for (const auto& entry : list.keyMaps[k])
        for (const ItemRef& ref : entry.second) ASSERT_EQ(ref.list, &list) << k;
  }
  // Window first, then the frame object, then the folder: the views may still write their files to
  // the current folder while they close, and those must land in the temporary one.
  DestroyWindow(frame->hwnd());
  frame.reset();
  SetCurrentDirectoryW(before);
}
