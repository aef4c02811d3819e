// The player toolbar against the Winamp double, the options sheet driven
// from outside with its changes in the settings file at exit, and the help
// viewer opened by the help commands.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "player/PlayerChannel.h"
#include "res/Resource.h"

using namespace e2e;

namespace {

std::wstring ProgramFolder() {
  const std::wstring path = ProgramPath();
  return path.substr(0, path.find_last_of(L'\\'));
}

// ---- The Winamp double, started by the test with a playlist of its own

class WinampDouble {
 public:
  ~WinampDouble() { Stop(); }
  // Starts the double (it logs to VEL_PLAYER_LOG) and waits for its window.
  bool Start() {
    std::wstring command = L"\"" + ModuleFolder() + L"\\..\\..\\bin\\winamp_double.exe\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_))
      return false;
    return WaitUntil(
        [&] {
          window_ = FindWindowW(L"Winamp v1.x", nullptr);
          return window_ != nullptr;
        },
        10000);
  }
  // Winamp's "add this file" request: the double appends it, with the
  // file's name as its title.
  bool Add(const std::string& path) {
    COPYDATASTRUCT record = {100, static_cast<DWORD>(path.size() + 1), const_cast<char*>(path.c_str())};
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_ABORTIFHUNG, 5000,
                               &answer) &&
           answer == TRUE;
  }
  void Stop() {
    if (!info_.hProcess) return;
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 1);
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
    info_ = {};
    window_ = nullptr;
  }

 private:
  PROCESS_INFORMATION info_ = {};
  HWND window_ = nullptr;
};

// The WM_COMMAND ids the double logged ("msg 0111 w=ID l=0"), in order.
std::vector<unsigned> LoggedCommands(const std::string& log) {
  std::vector<unsigned> ids;
  for (std::size_t at = log.find("msg 0111 w="); at != std::string::npos; at = log.find("msg 0111 w=", at + 1))
    ids.push_back(static_cast<unsigned>(std::strtoul(log.c_str() + at + 11, nullptr, 16)));
  return ids;
}

// Clicks a toolbar button of the program with the mouse: down and up at
// the middle of its place. A disabled button sends nothing.
bool ClickToolBarButton(HWND toolbar, int command) {
  const LRESULT index = SendMessageW(toolbar, TB_COMMANDTOINDEX, command, 0);
  if (index < 0) return false;
  RemoteMemory memory(toolbar);
  RECT rect = {};
  if (!memory.ok() || !SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(memory.StructAddress())) ||
      !memory.Read(&rect, sizeof rect)) {
    return false;
  }
  const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  PostMessageW(toolbar, WM_MOUSEMOVE, 0, at);
  PostMessageW(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(toolbar, WM_LBUTTONUP, 0, at);
  return true;
}

bool ButtonEnabled(HWND toolbar, int command) { return SendMessageW(toolbar, TB_ISBUTTONENABLED, command, 0) != 0; }

// A picture of a window of the program, for a person to look at (nothing
// is asserted on it): once the program's thread answers again, a moment
// for its paint.
void Shoot(HWND window, const wchar_t* name) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  Sleep(200);
  RECT area;
  GetWindowRect(window, &area);
  EXPECT_TRUE(WriteBitmap(ScreenshotPath(name), area)) << Narrow(name);
}

// ---- The options sheet from outside

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

// Shows page index (0 to 3) and answers it once it is the current page.
HWND ShowPage(HWND sheet, int index) {
  HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  if (SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != index) SendMessageW(sheet, PSM_SETCURSEL, index, 0);
  HWND page = nullptr;
  WaitUntil(
      [&] {
        page = CurrentPage(sheet);
        return page && IsWindowVisible(page) && SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == index;
      },
      5000);
  return page;
}

std::vector<std::string> TabTexts(HWND tabs) {
  std::vector<std::string> texts;
  RemoteMemory memory(tabs);
  if (!memory.ok()) return texts;
  const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = memory.TextAddress();
    item.cchTextMax = static_cast<int>(RemoteMemory::kTextChars);
    memory.ClearText();
    memory.Write(&item, sizeof item);
    SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(memory.StructAddress()));
    texts.push_back(memory.ReadText());
  }
  return texts;
}

struct Control {
  HWND window;
  RECT rect;
};

BOOL CALLBACK CollectControls(HWND child, LPARAM lParam) {
  auto* found = reinterpret_cast<std::vector<Control>*>(lParam);
  if (!IsWindowVisible(child) || GetParent(child) != GetAncestor(child, GA_PARENT)) return TRUE;
  wchar_t name[32] = {};
  GetClassNameW(child, name, 32);
  // A group box frames the controls inside it.
  if (lstrcmpiW(name, L"Button") == 0 && (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) return TRUE;
  Control control{child, {}};
  GetWindowRect(child, &control.rect);
  found->push_back(control);
  return TRUE;
}

// An up-down control sits on its edit's border, as the system places it.
bool BuddyPair(HWND a, HWND b) {
  auto buddyOf = [](HWND window) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return lstrcmpiW(name, UPDOWN_CLASSW) == 0 ? reinterpret_cast<HWND>(SendMessageW(window, UDM_GETBUDDY, 0, 0))
                                               : nullptr;
  };
  return buddyOf(a) == b || buddyOf(b) == a;
}

// Pairs of a page's own controls whose places overlap, described. Controls
// that touch in dialog units may share a pixel row or column after the
// conversion to pixels: only more than that counts.
std::vector<std::string> Overlaps(HWND page) {
  std::vector<Control> controls;
  EnumChildWindows(page, &CollectControls, reinterpret_cast<LPARAM>(&controls));
  std::vector<std::string> found;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (GetParent(controls[i].window) != page) continue;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      if (GetParent(controls[j].window) != page) continue;
      RECT both;
      if (!IntersectRect(&both, &controls[i].rect, &controls[j].rect)) continue;
      if (both.right - both.left <= 1 || both.bottom - both.top <= 1) continue;
      if (BuddyPair(controls[i].window, controls[j].window)) continue;
      char text[200];
      std::snprintf(text, sizeof text, "%d \"%s\" and %d \"%s\" share %ldx%ld pixels", GetDlgCtrlID(controls[i].window),
                    TextOf(controls[i].window).c_str(), GetDlgCtrlID(controls[j].window),
                    TextOf(controls[j].window).c_str(), both.right - both.left, both.bottom - both.top);
      found.push_back(text);
    }
  }
  return found;
}

// Types text into an edit of the program as from the keyboard: the old
// text selected, then one character after the other.
void TypeInto(HWND edit, const std::string& text) {
  SendMessageW(edit, WM_SETFOCUS, 0, 0);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  for (char c : text) SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
}

// ---- Top-level windows of the program other than its dialogs

struct WindowSearch {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<WindowSearch*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid && IsWindowVisible(window)) search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> VisibleWindows(DWORD pid) {
  WindowSearch search{pid, {}};
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return Narrow(name);
}

struct ChildSearch {
  const wchar_t* className;
  bool visibleOnly;
  HWND found;
};

BOOL CALLBACK FindChild(HWND child, LPARAM lParam) {
  auto* search = reinterpret_cast<ChildSearch*>(lParam);
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  if (lstrcmpiW(name, search->className) != 0 || (search->visibleOnly && !IsWindowVisible(child))) return TRUE;
  search->found = child;
  return FALSE;
}

// The first child of parent of that class; with visibleOnly, the first
// one shown.
HWND ChildOfClass(HWND parent, const wchar_t* className, bool visibleOnly = false) {
  ChildSearch search = {className, visibleOnly, nullptr};
  EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The help viewer's frames of process pid.
std::vector<HWND> HelpViewers(DWORD pid) {
  std::vector<HWND> found;
  for (HWND window : VisibleWindows(pid))
    if (ClassOf(window) == "HH Parent") found.push_back(window);
  return found;
}

}  // namespace

// With the player toolbar on and the Winamp double running, the playlist
// box mirrors the double's playlist, and each transport button clicked on
// the toolbar reaches the double; the box follows the double's position.
TEST(PlayerOptionsHelp, PlayerToolBarMirrorsWinampAndItsButtonsReachIt) {
  const std::wstring folder = NewFolder();
  const std::wstring log = folder + L"\\player.log";
  SetEnvironmentVariableW(L"VEL_PLAYER_LOG", log.c_str());
  const std::string winamp = Narrow((ModuleFolder() + L"\\..\\..\\bin\\winamp_double.exe").c_str());
  WriteCatalogueSettings(folder, [&](SystemDataRecord& r) {
    r.optionFlags |= OptionFlag::kPlayerToolbar;
    r.playerWord = PlayerWord::kKindWinamp;
    lstrcpynA(r.winampPath, winamp.c_str(), sizeof r.winampPath);
  });
  WinampDouble player;
  ASSERT_TRUE(player.Start());
  // Double-byte names with 0x5C second bytes (表, ソ, 能) in the titles.
  for (const char* path : {"C:\\曲\\夜明けのスキャット.mp3", "C:\\曲\\ｶﾀｶﾅ表ソ能.mp3", "C:\\曲\\Track three.mp3"})
    ASSERT_TRUE(player.Add(path)) << path;

  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  HWND toolbar = GetDlgItem(frame, IDW_PLAY_TOOLBAR);
  ASSERT_NE(toolbar, nullptr);
  HWND box = GetDlgItem(toolbar, IDC_PLAYER_PLAYLIST);
  HWND time = GetDlgItem(toolbar, IDT_PLAYER_TIME);
  ASSERT_TRUE(box && time && GetDlgItem(toolbar, IDS_PLAYER_POSITION));
  const std::vector<std::string> lines = {"1. 夜明けのスキャット.mp3", "2. ｶﾀｶﾅ表ソ能.mp3", "3. Track three.mp3"};
  EXPECT_TRUE(WaitUntil([&] { return ComboEntries(box) == lines; }, 5000)) << ComboEntries(box).size();
  EXPECT_TRUE(WaitUntil([&] { return ComboSelection(box) == 0; }, 3000));
  // The double answers position 0: no time to show.
  EXPECT_TRUE(WaitUntil([&] { return TextOf(time) == "-- : --"; }, 3000)) << TextOf(time);

  // The buttons' states at idle: transport with Winamp running, Winamp
  // chosen and pressed, SCMPX without a path disabled.
  EXPECT_TRUE(WaitUntil([&] { return ButtonEnabled(toolbar, ID_PLAYER_PLAY); }, 3000));
  EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, ID_PLAYER_WINAMP, 0));
  EXPECT_FALSE(ButtonEnabled(toolbar, ID_PLAYER_SCMPX));
  Shoot(frame, L"e2e-player-toolbar.bmp");

  // Play, next (the box follows to the second line), pause, previous (back
  // to the first), stop: Winamp's command numbers in that order.
  struct Press {
    int command;
    unsigned winampId;
    int selectionAfter;  // -1: not checked
  };
  const Press presses[] = {{ID_PLAYER_PLAY, 40045, -1},
                           {ID_PLAYER_NEXT, 40048, 1},
                           {ID_PLAYER_PAUSE, 40046, -1},
                           {ID_PLAYER_PREV, 40044, 0},
                           {ID_PLAYER_STOP, 40047, -1}};
  std::vector<unsigned> expected;
  for (const Press& press : presses) {
    ASSERT_TRUE(ClickToolBarButton(toolbar, press.command)) << press.command;
    expected.push_back(press.winampId);
    EXPECT_TRUE(WaitUntil([&] { return LoggedCommands(ReadBytes(log)) == expected; }, 3000)) << press.command << "\n"
                                                                                             << ReadBytes(log);
    if (press.selectionAfter >= 0) {
      EXPECT_TRUE(WaitUntil([&] { return ComboSelection(box) == press.selectionAfter; }, 3000)) << press.command;
    }
  }

  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
  player.Stop();
  SetEnvironmentVariableW(L"VEL_PLAYER_LOG", nullptr);
}

// The options command opened from outside: every page shows its controls
// apart from each other; a check box, a radio and two number fields
// changed as a user would, then OK: the settings file has them at exit.
TEST(PlayerOptionsHelp, OptionsChangedOnThePagesReachTheSettingsFile) {
  const std::wstring folder = NewFolder();
  WriteCatalogueSettings(folder, [](SystemDataRecord& r) {
    r.optionFlags &= ~OptionFlag::kPlayableFirst;
    r.favouritesTimeCondition = 0;
    r.favouritesDays = 7;
    r.favouritesWeeks = 3;
    r.favouritesMonths = 2;
    r.favouritesCount = 50;
  });
  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);

  PostMessageW(frame, WM_COMMAND, ID_TOOL_OPTIONS, 0);
  HWND sheet = WaitForDialog(program.Pid(), 10000);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(TextOf(sheet), "ｵﾌﾟｼｮﾝ設定");
  HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  EXPECT_EQ(TabTexts(tabs), (std::vector<std::string>{"ｼｽﾃﾑ", "ﾒﾃﾞｨｱﾂﾘｰ", "ﾒﾃﾞｨｱﾘｽﾄ", "お気に入り検索設定"}));

  struct PageShot {
    const wchar_t* file;
    const char* someLabel;  // a label the page shows
  };
  const PageShot shots[] = {{L"e2e-option-page1.bmp", "2重起動を防止する"},
                            {L"e2e-option-page2.bmp", "ｺﾒﾝﾄをﾂｰﾙﾋﾝﾄで表示する。"},
                            {L"e2e-option-page3.bmp", "再生できるｱｲﾃﾑを前にｿｰﾄする。"},
                            {L"e2e-option-page4.bmp", "件表示する"}};
  for (int index = 0; index < 4; ++index) {
    HWND page = ShowPage(sheet, index);
    ASSERT_NE(page, nullptr) << index;
    EXPECT_TRUE(Contains(ChildTexts(page), shots[index].someLabel)) << index;
    for (const std::string& overlap : Overlaps(page)) ADD_FAILURE() << "page " << index + 1 << ": " << overlap;
    Shoot(sheet, shots[index].file);
  }

  // Page 3: the check box; page 4: the days condition, its number and the
  // count, typed.
  HWND page = ShowPage(sheet, 2);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(SendDlgItemMessageW(page, IDX_OPT_PLAYABLE_FIRST, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendDlgItemMessageW(page, IDX_OPT_PLAYABLE_FIRST, BM_CLICK, 0, 0);
  EXPECT_EQ(SendDlgItemMessageW(page, IDX_OPT_PLAYABLE_FIRST, BM_GETCHECK, 0, 0), BST_CHECKED);
  page = ShowPage(sheet, 3);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(page, IDE_OPT_DAYS)), "7");
  SendDlgItemMessageW(page, IDO_OPT_TIME_DAYS, BM_CLICK, 0, 0);
  TypeInto(GetDlgItem(page, IDE_OPT_DAYS), "45");
  TypeInto(GetDlgItem(page, IDE_OPT_FAVOURITES_COUNT), "120");
  EXPECT_EQ(TextOf(GetDlgItem(page, IDE_OPT_DAYS)), "45");

  PostMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
  EXPECT_EQ(AnswerBoxes(program.Pid(), IDOK, 300), std::vector<std::string>{});
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});

  CSystemData written;
  ASSERT_EQ(written.Load(Narrow((folder + L"\\Velmodex.ini").c_str()).c_str()), SettingsLoad::kOk);
  const SystemDataRecord& r = written.record;
  EXPECT_TRUE(r.optionFlags & OptionFlag::kPlayableFirst);
  EXPECT_EQ(r.favouritesTimeCondition, 1);
  EXPECT_EQ(r.favouritesDays, 45);
  EXPECT_EQ(r.favouritesCount, 120);
  EXPECT_EQ(r.favouritesWeeks, 3);
  EXPECT_EQ(r.favouritesMonths, 2);
}

// A swatch of the tree page opens the colour dialog compact, one of the
// list page with its custom colours shown (inside the dialog's window is
// its "add to custom colours" button, 712).
TEST(PlayerOptionsHelp, TheColourDialogOpensCompactFromTheTreePageAndWholeFromTheListPage) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  PostMessageW(frame, WM_COMMAND, ID_TOOL_OPTIONS, 0);
  HWND sheet = WaitForDialog(program.Pid(), 10000);
  ASSERT_NE(sheet, nullptr);
  struct Case {
    int page, swatch;
    bool whole;
  } cases[] = {{1, 1044, false}, {2, 1046, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    HWND page = ShowPage(sheet, c.page);
    ASSERT_NE(page, nullptr);
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(c.swatch, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, c.swatch)));
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      for (HWND each : Dialogs(program.Pid()))
        if (each != sheet) dialog = each;
      return dialog != nullptr;
    }));
    RECT window = {}, add = {};
    GetWindowRect(dialog, &window);
    ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, 712), &add));
    EXPECT_EQ(add.right <= window.right, c.whole);
    if (c.whole) Shoot(dialog, L"e2e-colour-dialog.bmp");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 5000));
  }
  PostMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 5000));
  // A dialog on its way out would be taken for a question at the close.
  EXPECT_TRUE(WaitUntil([&] { return Dialogs(program.Pid()).empty(); }, 5000));
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
}

// F1 opens the help viewer on the help file beside the program, at its
// contents; after the user closed it, the index command opens one at the
// index, and the program closed with that viewer open ends as usual. The
// viewer under Wine shows no pages (no HTML engine), but its navigation
// pane is its own. (Wine's viewer cannot turn an open viewer to another
// tab: it loses its tabs when it is asked again.)
TEST(PlayerOptionsHelp, HelpKeyAndIndexCommandOpenTheHelpViewer) {
  const std::wstring chm = ProgramFolder() + L"\\velmodex.CHM";
  ASSERT_EQ(ReadBytes(chm).substr(0, 4), "ITSF") << Narrow(chm.c_str());

  const std::wstring folder = NewFolder();
  WriteCatalogueSettings(folder);
  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);

  struct Ask {
    const char* how;
    int tab;                // the navigation tab shown: contents 0, index 1
    const wchar_t* pane;    // the control of that tab
    const char* firstLine;  // its first line
    const wchar_t* shot;
  };
  const Ask asks[] = {{"F1", 0, WC_TREEVIEWW, "Velmorandine へようこそ", L"e2e-help-contents.bmp"},
                      {"index command", 1, WC_LISTVIEWW, "CSV 書き出し", L"e2e-help-index.bmp"}};
  HWND viewer = nullptr;
  for (const Ask& ask : asks) {
    if (ask.tab == 0) {
      PostMessageW(frame, WM_KEYDOWN, VK_F1, 0x003B0001);
      PostMessageW(frame, WM_KEYUP, VK_F1, 0xC03B0001);
    } else {
      PostMessageW(frame, WM_COMMAND, ID_HELP_INDEX, 0);
    }
    // The viewer's frame (its index's pop-up shows for a moment too).
    std::vector<HWND> viewers;
    ASSERT_TRUE(WaitUntil([&] { return !(viewers = HelpViewers(program.Pid())).empty(); }, 10000)) << ask.how;
    EXPECT_EQ(viewers.size(), 1u) << ask.how;
    viewer = viewers[0];
    EXPECT_EQ(TextOf(viewer), "Velmorandine ヘルプ") << ask.how;
    const std::vector<HWND> boxes = Dialogs(program.Pid());
    EXPECT_TRUE(boxes.empty()) << ask.how << ": " << (boxes.empty() ? "" : MessageText(boxes[0]));
    HWND tabs = ChildOfClass(viewer, WC_TABCONTROLW);
    ASSERT_NE(tabs, nullptr) << ask.how;
    EXPECT_EQ(TabTexts(tabs).size(), 2u) << ask.how;  // contents and index
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == ask.tab; }, 3000)) << ask.how;
    HWND pane = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (pane = ChildOfClass(viewer, ask.pane, true)) != nullptr; }, 3000)) << ask.how;
    if (pane && ask.tab == 0) {
      const std::vector<TreeItem> items = TreeItems(pane);
      ASSERT_FALSE(items.empty()) << ask.how;
      EXPECT_EQ(items[0].text, ask.firstLine);
    } else if (pane) {
      ASSERT_GT(ListItemCount(pane), 0) << ask.how;
      EXPECT_EQ(ListCellText(pane, 0, 0), ask.firstLine);
    }
    Shoot(viewer, ask.shot);
    if (ask.tab == 0) {
      PostMessageW(viewer, WM_CLOSE, 0, 0);
      EXPECT_TRUE(WaitUntil([&] { return !IsWindow(viewer); }, 5000));
    }
  }
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
  DWORD code = 1;
  GetExitCodeProcess(program.info.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(IsWindow(viewer));
}
