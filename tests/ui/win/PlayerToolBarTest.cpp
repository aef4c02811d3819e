/*
 * Drives the player toolbar's controls and their controller against a window that answers Winamp's
 * messages from inside the test process. The fixture creates the doubles, a host window and the
 * bar, places the controls in the bar and only then ties them to the controller. A test that needs
 * a player sets the player kind in the settings, starts PretendWinamp and calls Refresh, then
 * reads the outcome from the real Win32 controls. The screenshot case puts the playlist pane below
 * the bar and runs only when an environment variable names the picture file.
 */
#include "app/win/PlayerToolBar.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "UiTest.h"
#include "ViewDoubles.h"
#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "listview/win/MediaListView.h"
#include "player/PlayerChannel.h"
#include "player/win/PlayListBaseView.h"
#include "res/Resource.h"
#include "support/TempFolder.h"
#include "support/win/ScreenShot.h"
#include "ui/Text.h"

namespace {

// A "Winamp" of this process on a thread of its own: a playlist of three
// titles, the second playing at 1:23 of 4:05.
class PretendWinamp {
 public:
  PretendWinamp() {
    // The constructor waits on this event, so window_ is set before the test thread or the
    // destructor reads it.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, ready] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = &PretendWinamp::Procedure;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"Winamp v1.x";
      RegisterClassW(&windowClass);
      // A window's messages are dispatched by the thread that created it, so the creation and the
      // loop both belong in this thread.
      window_ = CreateWindowExW(0, L"Winamp v1.x", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
      SetEvent(ready);
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      // The loop ends only once the window is destroyed, so the class is free to go and the next
      // PretendWinamp can register the same name.
      UnregisterClassW(L"Winamp v1.x", GetModuleHandleW(nullptr));
    });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
  }
  ~PretendWinamp() {
    // A window can be destroyed only by its own thread, so the close is posted: DefWindowProcW
    // destroys the window, WM_DESTROY posts the quit message, the loop ends and join returns.
    PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Longer than the 260 bytes a reader copies.
    static char titles[3][320] = {"山田太郎 - 夜明けのスキャット", "ｶﾀｶﾅ ｱｰﾃｨｽﾄ - 表ソ能", "Artist - Track three"};
    if (message == WM_USER) {
      // lParam carries the number of the query and wParam its argument; an unlisted query gets 0.
      switch (lParam) {
        case 124: return 3;
        case 125: return 1;
        // wParam 1 asks for the length in seconds, 4 * 60 + 5 = 245; other values get the position
        // in milliseconds, 83000 for 1:23.
        case 105: return wParam == 1 ? 245 : 83000;
        // The title goes back as an address, which the caller can read because both threads share
        // one process; static storage keeps it valid after the return.
        case 212: return wParam < 3 ? reinterpret_cast<LRESULT>(titles[wParam]) : 0;
      }
      return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND window_ = nullptr;
  std::thread thread_;
};

// The player toolbar over the playlist pane, as the frame lays them out.
class ToolBarHost : public ui::Window {
 public:
  bool Create() {
    RegisterClass(L"VelmodexPlayerToolBarHost", 0, nullptr, GetSysColorBrush(COLOR_BTNFACE));
    return Window::Create(L"VelmodexPlayerToolBarHost", L"player", WS_POPUP | WS_CLIPCHILDREN, 0, RECT{0, 0, 760, 300},
                          nullptr, nullptr);
  }
  ~ToolBarHost() override { Destroy(); }
};

class PlayerToolBarTest : public ::testing::Test {
 protected:
  // Each step needs the windows made by the one before, so the first failure ends the set-up.
  void SetUp() override {
    ASSERT_TRUE(doubles.Create());
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(bar.Create(host.hwnd(), IDW_PLAY_TOOLBAR));
    ASSERT_TRUE(bar.LoadToolBar(IDR_PLAYTOOL));
    ASSERT_TRUE(bar.SetUpControls(0, nullptr));
    ASSERT_TRUE(HostPlayerToolBarControls(bar, controller));
    MoveWindow(bar.hwnd(), 0, 0, 760, bar.Height(), TRUE);
  }
  // Answers null when the bar has no such control, so that a test can assert on the handle before
  // it sends messages.
  HWND Hosted(int kind, int id) {
    CHostedControl* control = bar.FindControl(kind, id);
    return control ? control->hwnd() : nullptr;
  }

  // The tests change settings after the controller is built and expect Refresh to see the change,
  // so settings stays declared above it. Members go in reverse order, the bar before the host
  // window that is its parent.
  CSystemData settings;
  CMediaListCollection collection;
  NotifierWithDoubles doubles;
  ToolBarHost host;
  CControlToolBar bar;
  CPlayerToolBarController controller{settings};
};

TEST_F(PlayerToolBarTest, TheControlsSitInTheirSlotsAndTheRefreshFillsThem) {
  HWND box = Hosted(CControlToolBar::kToolBarComboBox, IDC_PLAYER_PLAYLIST);
  HWND slider = Hosted(CControlToolBar::kSlider, IDS_PLAYER_POSITION);
  HWND time = Hosted(CControlToolBar::kStaticText, IDT_PLAYER_TIME);
  ASSERT_TRUE(box && slider && time);
  EXPECT_EQ(ui::WindowText(time), "0:00");
  settings.record.playerWord = PlayerWord::kKindWinamp;
  {
    // The scope ends the player's life: its thread is joined before the checks, and the second
    // Refresh finds no player.
    PretendWinamp winamp;
    controller.Refresh();
  }
  EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 1);
  // The slider counts whole seconds, 83000 ms giving 83, and the time text splits the same 83 into
  // 1 minute and 23 seconds.
  EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 83);
  EXPECT_EQ(ui::WindowText(time), "1 : 23");
  controller.Refresh();  // gone
  EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(ui::WindowText(time), "-- : --");
}

TEST_F(PlayerToolBarTest, EnterInTheBoxReordersItUntilTheNextRefresh) {
  auto* box = static_cast<CToolBarComboBox*>(bar.FindControl(CControlToolBar::kToolBarComboBox, IDC_PLAYER_PLAYLIST));
  ASSERT_NE(box, nullptr);
  settings.record.playerWord = PlayerWord::kKindWinamp;
  PretendWinamp winamp;
  controller.Refresh();
  // Copies, because OnEnter rearranges the box's own entries.
  const std::vector<std::string> mirrored = {box->Entry(0), box->Entry(1), box->Entry(2)};
  SendMessageW(box->hwnd(), CB_SETCURSEL, 2, 0);
  box->OnEnter();  // the box's own history moves the line to the top
  EXPECT_EQ(box->Entry(0), mirrored[2]);
  controller.Refresh();
  EXPECT_EQ((std::vector<std::string>{box->Entry(0), box->Entry(1), box->Entry(2)}), mirrored);
  // Entries carry a number counted from one, so index 1 starts with "2. ".
  EXPECT_EQ(box->Entry(1).substr(0, 3), "2. ");
  EXPECT_EQ(SendMessageW(box->hwnd(), CB_GETCURSEL, 0, 0), 1);
}

TEST_F(PlayerToolBarTest, TheFrameHandsOnOnlyThePlayerControlsNotifications) {
  ToolBarNotify notify{IDC_PLAYER_PLAYLIST, 3, 1, ToolBarNotifyCode::kDropDown, 1, nullptr};
  EXPECT_TRUE(RoutePlayerToolBarNotify(controller, notify));
  EXPECT_TRUE(controller.DroppedDown());
  notify.value = 0;
  EXPECT_TRUE(RoutePlayerToolBarNotify(controller, notify));
  EXPECT_FALSE(controller.DroppedDown());
  // The value of 1 would mark the list as dropped down if this notification reached the
  // controller.
  ToolBarNotify search{IDC_SEARCH_TEXT, 3, 1, ToolBarNotifyCode::kDropDown, 1, nullptr};
  EXPECT_FALSE(RoutePlayerToolBarNotify(controller, search));
  EXPECT_FALSE(controller.DroppedDown());
}

// For the eye: the toolbar refreshed from a playing Winamp over the
// playlist pane with a history, saved where VEL_PLAYER_SHOT says.
TEST_F(PlayerToolBarTest, Screenshot) {
  const char* shot = std::getenv("VEL_PLAYER_SHOT");
  if (!shot) GTEST_SKIP() << "VEL_PLAYER_SHOT names no file";
  CSystemData::SetSystemColors(settings.record.treeColors, settings.record.listColors);
  std::strcpy(settings.record.winampPath, "C:\\Winamp\\winamp.exe");
  settings.record.playerWord = PlayerWord::kKindWinamp;
  const char* files[] = {"C:\\ﾌﾟﾚｲﾘｽﾄ\\夜明け.rt", "C:\\ﾌﾟﾚｲﾘｽﾄ\\old.rt"};
  for (int i = 0; i < 2; ++i) std::strcpy(settings.record.playListFileHistory[i], files[i]);
  settings.record.playListFileHistoryCount = 2;
  settings.record.playListFileSelection[0] = 0;
  // The playlist keeps its rows in the TEMP folder when its window goes.
  TempFolder temp;
  // temp is declared above pane, so the pane is destroyed first and the folder still exists when
  // the rows are written.
  CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, temp.path());

  CPlayListBaseView pane(settings, collection, doubles.notifier);
  ASSERT_TRUE(pane.Create(host.hwnd(), 59665));
  MoveWindow(pane.hwnd(), 0, bar.Height(), 760, 300 - bar.Height(), TRUE);
  ViewIdRecord id;
  id.id = ViewId::kPlayList;
  SendMessageW(pane.List()->hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kInitialise, reinterpret_cast<LPARAM>(&id));
  LayoutRecord layout;
  layout.columns = settings.record.playListColumns;
  SendMessageW(pane.List()->hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kSetLayout, reinterpret_cast<LPARAM>(&layout));
  SendMessageW(pane.Combo().hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kInitialise, 3);
  {
    PretendWinamp winamp;
    controller.Refresh();
    // The buttons' states as the frame sets them at idle.
    for (int command = ID_PLAYER_PREV; command <= ID_PLAYER_MP3; ++command) {
      ui::CommandState state;
      controller.OnUpdateCommand(command, &state);
      SendMessageW(bar.hwnd(), TB_ENABLEBUTTON, command, MAKELONG(state.enabled, 0));
      SendMessageW(bar.hwnd(), TB_CHECKBUTTON, command, MAKELONG(state.checked, 0));
    }
  }
  ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
  UpdateWindow(host.hwnd());
  Pump();
  // Gives timers and late messages time to fall due; the second Pump handles them before the
  // picture is taken.
  Sleep(200);
  Pump();
  EXPECT_TRUE(shots::WriteClientArea(host.hwnd(), ui::Wide(shot)));
}

}  // namespace
