/*
 * Checks the player toolbar's controller by what its three controls show and by the messages the
 * player doubles log. The doubles run as processes of their own, while the hung player is a window
 * on a second thread of this one. A typical test sets the player kind with Choose(), fills the
 * double's playlist through CWinampControl or CScmpxControl, calls Refresh() and reads the
 * controls back. For the other direction it calls the controller's handlers and compares
 * NewMessages() with the expected protocol lines; an earlier call whose result is dropped skips
 * the messages of the setup.
 */
#include "player/win/PlayerToolBarController.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/results/PlayerResults.h"
#include "platform/CodePage.h"
#include "platform/WindowMessaging.h"
#include "player/PlayerChannel.h"
#include "player/ScmpxControl.h"
#include "player/WinampControl.h"
#include "res/Resource.h"
#include "support/TempFolder.h"
#include "ui/Text.h"
#include "win/PlayerDoubles.h"

namespace {

// The toolbar's three controls in a hidden window of their own.
class ToolBarControls {
 public:
  ToolBarControls() {
    // Registers the trackbar's window class, which has to exist before the slider is created
    // below.
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 40, nullptr, nullptr, nullptr, nullptr);
    // Without CBS_SORT the lines keep the order they are added in, so a line's index can stand for
    // its playlist position. The height of 150 includes the opened list.
    box = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 300, 150, parent,
                          reinterpret_cast<HMENU>(IDC_PLAYER_PLAYLIST), nullptr, nullptr);
    slider = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | TBS_HORZ, 300, 0, 150, 20, parent,
                             reinterpret_cast<HMENU>(IDS_PLAYER_POSITION), nullptr, nullptr);
    time = CreateWindowExW(0, L"STATIC", L"0:00", WS_CHILD | SS_RIGHT | SS_SUNKEN, 450, 0, 40, 16, parent,
                           reinterpret_cast<HMENU>(IDT_PLAYER_TIME), nullptr, nullptr);
  }
  // The three controls are child windows and go with their parent.
  ~ToolBarControls() { DestroyWindow(parent); }
  // The box's lines as code page 932, or whole (UTF-8).
  std::vector<std::string> Lines(bool whole = false) const {
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // CB_GETLBTEXT is given no buffer length, so a line has to fit in 399 characters and the
      // terminator.
      wchar_t text[400] = {};
      SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      lines.push_back(whole ? ui::Utf8OfWide(text) : ui::Narrow(text));
    }
    return lines;
  }
  // CB_ERR (-1) when no line is selected.
  int Selection() const { return static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0)); }
  int SliderPosition() const { return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)); }
  int SliderMax() const { return static_cast<int>(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0)); }
  std::string Time() const { return ui::WindowText(time); }

  HWND parent, box, slider, time;
};

// The order of the members matters: the controller is built from settings that already exist, and
// goes before the windows it is attached to. The doubles of the derived fixtures are destroyed
// ahead of this base, so their processes are closed before temp, which holds their logs, goes.
class PlayerToolBar : public ::testing::Test {
 protected:
  void SetUp() override { controller.Attach(controls.box, controls.slider, controls.time); }
  // Overwrites the whole word: the kind, with the association flag beside it, which
  // PlayerChoiceButtons expects to outlive a change of kind.
  void Choose(std::uint32_t kind) { settings.record.playerWord = kind | PlayerWord::kUseM3uAssociation; }
  // Protocol lines of the log since the last call.
  std::vector<std::string> NewMessages(const std::string& log) {
    std::vector<std::string> all = ProtocolMessages(log);
    // The log is read from its start each time and the first seen lines are skipped: with 5 seen
    // and 7 present, the last 2 are returned. std::min keeps the start inside the vector if fewer
    // lines are read than before. As there is one counter, a test must stay with one log.
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
    seen = all.size();
    return fresh;
  }
  TempFolder temp;
  CSystemData settings;
  ToolBarControls controls;
  CPlayerToolBarController controller{settings};
  std::size_t seen = 0;
};

// The box counts from 1 while positions count from 0: {"a.mp3", "c.mp3"} becomes "1. a.mp3", "2.
// c.mp3".
std::vector<std::string> Numbered(const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < names.size(); ++i) lines.push_back(std::to_string(i + 1) + ". " + names[i]);
  return lines;
}

// Files(3, "t") gives t1.mp3, t2.mp3 and t3.mp3.
std::vector<std::string> Files(int count, const std::string& stem) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + ".mp3");
  return names;
}

class WinampToolBar : public PlayerToolBar {
 protected:
  void SetUp() override {
    PlayerToolBar::SetUp();
    ASSERT_TRUE(player.WaitForWindow(L"Winamp v1.x"));
    // The double starts in its own process, so its window is waited for before Find() looks for
    // the player.
    ASSERT_EQ(winamp.Find(), kResultOk);
    Choose(PlayerWord::kKindWinamp);
  }
  void Replace(const std::vector<std::string>& names) {
    winamp.ClearPlaylist();
    for (const std::string& name : names) winamp.AddFile(("C:\\music\\" + name).c_str());
  }
  // Declared before player, whose initialiser passes this path to the new process.
  std::string log = temp.Join("winamp.log");
  PlayerDouble player{"winamp_double.exe", log};
  CWinampControl winamp;
};

// Starts in the same order as WinampToolBar: the process with the members, then the wait for its
// window, then Find().
class ScmpxToolBar : public PlayerToolBar {
 protected:
  void SetUp() override {
    PlayerToolBar::SetUp();
    ASSERT_TRUE(player.WaitForWindow(L"SCMPX"));
    ASSERT_EQ(scmpx.Find(), kResultOk);
    Choose(PlayerWord::kKindScmpx);
  }
  std::string log = temp.Join("scmpx.log");
  PlayerDouble player{"scmpx_double.exe", log};
  CScmpxControl scmpx;
};

TEST_F(WinampToolBar, TheBoxMirrorsThePlaylistAsNumberedTitles) {
  Replace({"a.mp3", "ｱｲｳ 表.mp3", "c.mp3"});
  // Positions count from 0, so 1 is the second entry, and the box's selection uses the same index.
  winamp.SetPlaylistPosition(1);
  winamp.Transport(kPlayerPlay);
  ASSERT_EQ(winamp.JumpToTime(65000), kResultOk);
  controller.Refresh();
  EXPECT_EQ(controls.Lines(), Numbered({"a.mp3", "ｱｲｳ 表.mp3", "c.mp3"}));
  EXPECT_EQ(controls.Selection(), 1);
  // The slider counts in seconds. Its range follows the length the double reports for the track,
  // and 65000 ms becomes position 65, shown as 1 * 60 + 5, "1 : 05".
  EXPECT_EQ(controls.SliderMax(), 180);
  EXPECT_EQ(controls.SliderPosition(), 65);
  EXPECT_EQ(controls.Time(), "1 : 05");
}

// A Winamp with whole names (5.66) is asked for its titles in UTF-16 and the
// box shows them whole; an older one (2.95) is asked for its code page 932
// titles, which the box shows as they are.
TEST_F(PlayerToolBar, WinampsTitlesAreWholeWhereItTakesWholeNames) {
  // Leaves no older window of this class that Find() could meet in place of the double started
  // below.
  CloseAllOfClass(L"Winamp v1.x");
  Choose(PlayerWord::kKindWinamp);
  // Code page 932 has none of these accented, Korean or emoji characters, and the last one takes a
  // surrogate pair in UTF-16, so a title that went through the narrow form would come back
  // changed.
  const std::string whole = u8"Bj\u00f6rk \ud55c\uad6d \U0001F3B5.mp3";
  // Lines(true) returns UTF-8, so the expected narrow title is converted as well.
  const std::string narrow = platform::Cp932ToUtf8("ｱｲｳ 表.mp3");
  struct Case {
    const char* version;  // the double's, hex
    bool wide;
  };
  for (const Case& c : {Case{"5066", true}, Case{"2095", false}}) {
    SCOPED_TRACE(c.version);
    const std::string log = temp.Join(std::string("winamp-") + c.version + ".log");
    // Lives for one pass of the loop: the first double is closed before the second starts, and
    // each writes its own log.
    PlayerDouble player("winamp_double.exe", log, {std::string("VEL_WINAMP_VERSION=") + c.version});
    ASSERT_TRUE(player.WaitForWindow(L"Winamp v1.x"));
    CWinampControl winamp;
    ASSERT_EQ(winamp.Find(), kResultOk);
    winamp.AddFile("C:\\music\\ｱｲｳ 表.mp3");
    // The older double refuses the whole name, so its playlist keeps one entry and one line is
    // expected below instead of two.
    EXPECT_EQ(winamp.AddWholeFile({u8"C:\\music\\" + whole}), c.wide ? kResultOk : kPlayerNoSuchCommand);
    controller.Refresh();
    std::vector<std::string> lines = {"1. " + narrow};
    if (c.wide) lines.push_back("2. " + whole);
    EXPECT_EQ(controls.Lines(true), lines);
    EXPECT_EQ(controls.Selection(), 0);
    const std::vector<std::string> sent = ProtocolMessages(log);
    // Matches a request about entry 0. Message 0400 is WM_USER, and l is the request number in
    // hex: 213 is D5, 212 is D4.
    const auto asked = [&](const char* request) {
      return std::count(sent.begin(), sent.end(), std::string("msg 0400 w=0 l=") + request) > 0;
    };
    EXPECT_EQ(asked("D5"), c.wide) << "request 213, the title in UTF-16";
    EXPECT_EQ(asked("D4"), !c.wide) << "request 212, the title in code page 932";
  }
}

TEST_F(WinampToolBar, ATimedSendIsAnsweredLikeASend) {
  Replace(Files(4, "t"));
  platform::IWindowMessaging& messaging = platform::WindowMessaging();
  const platform::WindowHandle window = reinterpret_cast<platform::WindowHandle>(player.window());
  // A value the double would not answer, so the 4 below must come from the send: request 124
  // returns the number of entries.
  std::intptr_t answer = -1;
  ASSERT_TRUE(messaging.SendWithTimeout(window, 0x400, 0, 124, 300, &answer));
  EXPECT_EQ(answer, 4);
  ASSERT_TRUE(player.Close());
  answer = -1;
  // The handle now belongs to a closed window. The send has to fail and leave answer as it was.
  EXPECT_FALSE(messaging.SendWithTimeout(window, 0x400, 0, 124, 300, &answer));
  EXPECT_EQ(answer, -1);
}

TEST_F(WinampToolBar, AShrinkingPlaylistIsRefilledAndOneOfTheSameLengthPatched) {
  Replace(Files(12, "old"));
  controller.Refresh();
  ASSERT_EQ(controls.Lines().size(), 12u);
  Replace(Files(10, "new"));
  winamp.SetPlaylistPosition(2);
  controller.Refresh();
  EXPECT_EQ(controls.Lines(), Numbered(Files(10, "new")));
  EXPECT_EQ(controls.Selection(), 2);

  std::vector<std::string> names = Files(10, "new");
  // The count stays at 10, so the length alone does not give the change away. Index 4 is the fifth
  // entry: "5. new5.mp3" has to become "5. other.mp3".
  names[4] = "other.mp3";
  Replace(names);
  winamp.SetPlaylistPosition(4);
  controller.Refresh();
  EXPECT_EQ(controls.Lines(), Numbered(names));
  EXPECT_EQ(controls.Selection(), 4);
}

TEST_F(WinampToolBar, AnEmptyPlaylistPutsTheSliderAtZero) {
  Replace({"a.mp3"});
  winamp.Transport(kPlayerPlay);
  winamp.JumpToTime(90000);
  controller.Refresh();
  // Makes sure the slider has left zero, so that the zero expected later comes from the second
  // Refresh().
  ASSERT_EQ(controls.SliderPosition(), 90);
  // The double reports no track length for an empty playlist.
  Replace({});
  controller.Refresh();
  EXPECT_TRUE(controls.Lines().empty());
  EXPECT_EQ(controls.SliderPosition(), 0);
  EXPECT_EQ(controls.Time(), "-- : --");
}

TEST_F(WinampToolBar, TheSliderJumpsExceptAtZeroAndChoosingAnEntryPlaysIt) {
  Replace(Files(3, "t"));
  winamp.Transport(kPlayerPlay);
  controller.Refresh();
  // Drops the messages of the setup and of Refresh(), so the checks below see what the handlers
  // send.
  NewMessages(log);
  // TBM_SETPOS moves the slider without a scroll message, so the test calls the handler itself.
  SendMessageW(controls.slider, TBM_SETPOS, TRUE, 0);
  controller.OnSliderMoved();
  EXPECT_TRUE(NewMessages(log).empty());
  SendMessageW(controls.slider, TBM_SETPOS, TRUE, 30);
  controller.OnSliderMoved();
  EXPECT_EQ(NewMessages(log), (std::vector<std::string>{"msg 0400 w=7530 l=6A"}));  // 30000 ms, request 106

  controller.OnPlaylistChosen(2);
  // The position goes first (79 is request 121, with index 2 in w), then play as WM_COMMAND 9C6D,
  // which is 40045. In the other order the entry that was current before would be started.
  EXPECT_EQ(NewMessages(log), (std::vector<std::string>{"msg 0400 w=2 l=79", "msg 0111 w=9C6D l=0"}));
  int current = -1;
  winamp.GetPlaylistPosition(&current);
  EXPECT_EQ(current, 2);
}

TEST_F(WinampToolBar, TransportCommandsAndTheirStates) {
  ui::CommandState state;
  // Relies on the command ids from ID_PLAYER_PREV to ID_PLAYER_NEXT being consecutive.
  for (int id = ID_PLAYER_PREV; id <= ID_PLAYER_NEXT; ++id) {
    state = ui::CommandState();
    ASSERT_TRUE(controller.OnUpdateCommand(id, &state));
    EXPECT_TRUE(state.enabled) << id;
  }
  NewMessages(log);
  EXPECT_TRUE(controller.OnCommand(ID_PLAYER_STOP));
  EXPECT_EQ(NewMessages(log), (std::vector<std::string>{"msg 0111 w=9C6F l=0"}));
  // False means that the controller does not take this id as one of its commands.
  EXPECT_FALSE(controller.OnCommand(ID_PLAYER_SLOT_PLAYLIST));

  ASSERT_TRUE(player.Close());
  // A fresh state, so that nothing set while the player was running carries over.
  state = ui::CommandState();
  controller.OnUpdateCommand(ID_PLAYER_PLAY, &state);
  EXPECT_FALSE(state.enabled);
  controller.Refresh();
  EXPECT_TRUE(controls.Lines().empty());
  EXPECT_EQ(controls.Time(), "-- : --");
}

TEST_F(ScmpxToolBar, EntriesAreFileNamesAndChoosingOneDoesNothing) {
  scmpx.AddFile("C:\\music\\Song One.mp3");
  scmpx.AddFile("D:\\音楽\\ソング.mp3");
  // The double logs an added path in hex. Waiting for the last one keeps Refresh() from reading
  // the list before both files are in it.
  ASSERT_TRUE(WaitForLine(log, "added " + Hex("D:\\音楽\\ソング.mp3")));
  controller.Refresh();
  // The expected titles have lost both folder and ending: "C:\music\Song One.mp3" shows as "Song
  // One".
  EXPECT_EQ(controls.Lines(), Numbered({"Song One", "ソング"}));

  NewMessages(log);
  controller.OnPlaylistChosen(1);
  SendMessageW(controls.slider, TBM_SETPOS, TRUE, 30);
  controller.OnSliderMoved();
  EXPECT_TRUE(NewMessages(log).empty());

  ui::CommandState pause;
  controller.OnUpdateCommand(ID_PLAYER_PAUSE, &pause);
  EXPECT_FALSE(pause.enabled);
}

TEST_F(PlayerToolBar, WithoutAPlayerTheToolBarShowsNone) {
  CloseAllOfClass(L"Winamp v1.x");
  Choose(PlayerWord::kKindWinamp);
  // Leftovers of an earlier player, put in by hand, so that an empty box and a zero slider prove
  // that Refresh() clears them.
  SendMessageW(controls.box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"1. stale"));
  SendMessageW(controls.slider, TBM_SETPOS, TRUE, 50);
  controller.Refresh();
  EXPECT_TRUE(controls.Lines().empty());
  EXPECT_EQ(controls.SliderPosition(), 0);
  EXPECT_EQ(controls.Time(), "-- : --");
}

TEST_F(PlayerToolBar, PlayerChoiceButtons) {
  std::strcpy(settings.record.winampPath, "C:\\winamp.exe");
  // An empty path stands for a player that is not set up: its button is disabled, and its command
  // further down leaves the chosen kind alone.
  settings.record.scmpxPath[0] = '\0';
  Choose(PlayerWord::kKindOtherM3u);
  ui::CommandState winampState, scmpxState;
  controller.OnUpdateCommand(ID_PLAYER_WINAMP, &winampState);
  controller.OnUpdateCommand(ID_PLAYER_SCMPX, &scmpxState);
  EXPECT_TRUE(winampState.enabled);
  EXPECT_FALSE(winampState.checked);
  EXPECT_FALSE(scmpxState.enabled);
  controller.OnCommand(ID_PLAYER_WINAMP);
  // The kind is replaced while the association flag beside it is kept.
  EXPECT_EQ(settings.record.playerWord, PlayerWord::kKindWinamp | PlayerWord::kUseM3uAssociation);
  controller.OnUpdateCommand(ID_PLAYER_WINAMP, &winampState);
  EXPECT_TRUE(winampState.checked);
  controller.OnCommand(ID_PLAYER_SCMPX);
  EXPECT_EQ(settings.record.playerWord & PlayerWord::kKindMask, PlayerWord::kKindWinamp);
}

// A "Winamp" of this process whose thread stops answering messages.
class HungPlayer {
 public:
  HungPlayer() {
    release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A window belongs to the thread that creates it, and messages sent from other threads wait
    // until that thread takes them. Creating it here and then blocking the thread gives a window
    // that can be found but does not answer.
    thread_ = std::thread([this, ready] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = DefWindowProcW;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"Winamp v1.x";
      RegisterClassW(&windowClass);
      window = CreateWindowExW(0, L"Winamp v1.x", L"hung", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
      SetEvent(ready);
      // Busy with something else: no message is taken until released.
      WaitForSingleObject(release_, INFINITE);
      // A window must be destroyed by its own thread, and its class can be unregistered only once
      // the window is gone.
      DestroyWindow(window);
      UnregisterClassW(L"Winamp v1.x", GetModuleHandleW(nullptr));
    });
    // Holds the constructor until window has been written, so the test can read it without a lock.
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
  }
  // The thread still waits on release_, so the event is set first and closed only after the join.
  ~HungPlayer() {
    SetEvent(release_);
    thread_.join();
    CloseHandle(release_);
  }
  HWND window = nullptr;

 private:
  HANDLE release_;
  std::thread thread_;
};

TEST_F(PlayerToolBar, AHungPlayerShowsAsMissing) {
  CloseAllOfClass(L"Winamp v1.x");
  Choose(PlayerWord::kKindWinamp);
  HungPlayer hung;
  ASSERT_NE(hung.window, nullptr);
  // Makes sure that a search by class meets the hung window and not a player that would answer.
  ASSERT_EQ(FindWindowW(L"Winamp v1.x", nullptr), hung.window);
  SendMessageW(controls.box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"1. stale"));
  SendMessageW(controls.slider, TBM_SETPOS, TRUE, 50);
  // Keeps the wait for each unanswered request short.
  controller.SetTimeout(200);
  // Returns instead of waiting for the player.
  controller.Refresh();
  EXPECT_TRUE(controls.Lines().empty());
  EXPECT_EQ(controls.SliderPosition(), 0);
  EXPECT_EQ(controls.Time(), "-- : --");
  // The commands give up too.
  controller.OnCommand(ID_PLAYER_PLAY);
  // Neither call has a result to check: the test passes by getting past them.
  controller.OnPlaylistChosen(0);
}

}  // namespace
