// Drives the real program: starts Velmodex.exe in a folder of its own
// (the settings file lives in the current folder), finds its windows by
// the "Velmodex" property and by process, answers its message boxes, and
// leaves a screenshot of the main window in the build folder.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SystemData.h"
#include "platform/win/WinText.h"

namespace {

using platform::win::Narrow;
using platform::win::Wide;

// A null module handle asks for the path of the running test executable. Cutting at the last
// backslash leaves no trailing separator, so callers add their own: C:\b\tests\e2e\t.exe gives
// C:\b\tests\e2e. The folder depends on where the test file lies, not on the current folder.
std::wstring ModuleFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// tests/e2e/ and src/app/win/ of one build folder.
std::wstring ProgramPath() { return ModuleFolder() + L"\\..\\..\\src\\app\\win\\Velmodex.exe"; }
// Two levels up from the test's own folder is the build folder, so the picture lands there
// whatever the current folder is.
std::wstring ScreenshotPath(const wchar_t* name = L"e2e-main-window.bmp") {
  return ModuleFolder() + L"\\..\\..\\" + name;
}

// The process id keeps the folders of parallel runs apart and the counter those within one run:
// process 1234 gets velmodex-e2e-1234-1, then velmodex-e2e-1234-2.
std::wstring NewFolder() {
  static int count = 0;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder =
      std::wstring(temp) + L"velmodex-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
  CreateDirectoryW(folder.c_str(), nullptr);
  // Process ids get reused, so the folder may already exist and the create call above then fails
  // unnoticed. Deleting the settings file still makes the next start a first start.
  DeleteFileW((folder + L"\\Velmodex.ini").c_str());
  return folder;
}

// ASSERT_EQ needs a function returning void, and on failure it leaves just this function: the test
// is marked failed, but the caller carries on. The tree width 220 and row height 330 are read back
// by the last test, so change them in both places.
void WriteSettings(const std::wstring& folder, std::uint32_t flags, WindowRect rect = {40, 30, 1040, 730}) {
  CSystemData settings;
  settings.record.optionFlags = flags;
  settings.record.mainWindow = rect;
  settings.record.treeColumnWidth = 220;
  settings.record.listRowHeight = 330;
  ASSERT_EQ(settings.Save(Narrow((folder + L"\\Velmodex.ini").c_str()).c_str()), 0);
}

// Owns both handles from CreateProcessW. Because the destructor ends a program that is still
// running, a test that leaves early through an ASSERT leaves no process behind. Pass it by
// reference or pointer: a copy would close the same handles again.
struct Program {
  PROCESS_INFORMATION info = {};
  ~Program() {
    if (info.hProcess) {
      // A wait of zero just polls: WAIT_TIMEOUT means the process is still alive. One that has
      // ended by itself skips the termination and has its handles closed.
      if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 1);
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
    }
  }
  bool Start(const std::wstring& folder) {
    // CreateProcessW may write into its command line, hence a modifiable string. The quotes keep a
    // path with spaces together as one argument. The folder passed below becomes the program's
    // current folder, which decides the settings file it uses.
    std::wstring command = L"\"" + ProgramPath() + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    return CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                          &info) != FALSE;
  }
  bool Ended(DWORD milliseconds) { return WaitForSingleObject(info.hProcess, milliseconds) == WAIT_OBJECT_0; }
  DWORD Pid() const { return info.dwProcessId; }
};

struct Search {
  DWORD pid;
  bool wantMark;  // the main window, else a visible message box
  std::vector<HWND> found;
};

// Returning TRUE keeps the enumeration going, also after a match, so all matching windows are
// gathered. A main window counts even while hidden or minimized; a dialog must be visible.
BOOL CALLBACK Collect(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (search->pid && pid != search->pid) return TRUE;
  if (search->wantMark) {
    if (GetPropW(window, L"Velmodex")) search->found.push_back(window);
  } else {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && std::wstring(name) == L"#32770") search->found.push_back(window);
  }
  return TRUE;
}

std::vector<HWND> Windows(DWORD pid, bool mainWindows) {
  Search search = {pid, mainWindows, {}};
  EnumWindows(&Collect, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Looks, then sleeps 50 ms, so 15000 allows up to 300 looks. The time is counted in sleeps, not
// read from a clock, so the searches come on top. With 0 it returns nullptr without looking.
HWND WaitFor(DWORD pid, bool mainWindow, DWORD milliseconds) {
  for (DWORD waited = 0; waited < milliseconds; waited += 50) {
    std::vector<HWND> found = Windows(pid, mainWindow);
    if (!found.empty()) return found[0];
    Sleep(50);
  }
  return nullptr;
}

std::string MessageText(HWND box) {
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  return Narrow(text);
}

// The message is posted so that the test does not hang inside the program's close handling. Tests
// that read the settings written at exit must call this first.
void CloseAndWait(Program& program, HWND frame) {
  PostMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(program.Ended(15000));
}

// Copies from the screen, not from the window, so whatever covers the area shows in the picture.
// The area must be visible and fully drawn before the call.
bool WriteBitmap(const std::wstring& path, const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  SelectObject(dc, old);
  // BMP rows are padded to a multiple of 4 bytes: a width of 1000 needs 3000 bytes as it is, a
  // width of 1041 needs 3123 and takes 3124.
  const DWORD stride = ((width * 3 + 3) & ~3), size = stride * height;
  BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                           sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  bool ok = out != INVALID_HANDLE_VALUE;
  // After the first failure the remaining writes are skipped, yet the file handle and the GDI
  // objects are still released below.
  ok = ok && WriteFile(out, &file, sizeof(file), &written, nullptr);
  ok = ok && WriteFile(out, &info.bmiHeader, sizeof(BITMAPINFOHEADER), &written, nullptr);
  ok = ok && WriteFile(out, bits, size, &written, nullptr);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return ok;
}

// For a control of another process GetWindowTextW gives the stored caption and sends no
// WM_GETTEXT. That suits static texts and buttons, but not what was typed into an edit. Texts are
// cut at 255 characters, and empty ones are kept.
BOOL CALLBACK CollectTexts(HWND child, LPARAM lParam) {
  wchar_t text[256] = {};
  GetWindowTextW(child, text, 256);
  reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(Narrow(text));
  return TRUE;
}

std::vector<std::string> ChildTexts(HWND window) {
  std::vector<std::string> texts;
  EnumChildWindows(window, &CollectTexts, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// Writes settings with the given options into folder, starts the program
// there and waits for its main window; nullptr when it does not come.
HWND StartWithSettings(const std::wstring& folder, std::uint32_t flags, Program* program) {
  // Must come before the start: without a settings file the program shows its error box first, and
  // the wait for the main window would run out.
  WriteSettings(folder, flags);
  if (!program->Start(folder)) {
    ADD_FAILURE() << "the program did not start";
    return nullptr;
  }
  return WaitFor(program->Pid(), true, 15000);
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& t : texts) {
    if (t == text) return true;
  }
  return false;
}

}  // namespace

TEST(EndToEnd, FirstStartWithoutSettingsShowsTheFileErrorOnceAndWritesTheFileAtExit) {
  const std::wstring folder = NewFolder();
  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND box = WaitFor(program.Pid(), false, 15000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageText(box), "ｼｽﾃﾑﾃﾞｰﾀ読み込み中にﾌｧｲﾙｴﾗｰが発生しました。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。");
  wchar_t caption[64] = {};
  GetWindowTextW(box, caption, 64);
  EXPECT_STREQ(caption, L"Velmorandine Ver2.006 (beta)");
  PostMessageW(box, WM_COMMAND, IDOK, 0);

  HWND frame = WaitFor(program.Pid(), true, 15000);
  ASSERT_NE(frame, nullptr);
  // Gives a second error box time to appear, since the check below would pass too early otherwise.
  Sleep(300);
  EXPECT_TRUE(Windows(program.Pid(), false).empty());  // shown once only
  EXPECT_EQ(GetFileAttributesW((folder + L"\\Velmodex.ini").c_str()), INVALID_FILE_ATTRIBUTES);
  CloseAndWait(program, frame);

  CSystemData written;
  EXPECT_EQ(written.Load(Narrow((folder + L"\\Velmodex.ini").c_str()).c_str()), SettingsLoad::kOk);
}

TEST(EndToEnd, SecondStartWithTheOptionBringsTheFirstForwardAndEndsWithoutAWindow) {
  const std::wstring folder = NewFolder();
  Program first, second;
  HWND frame = StartWithSettings(folder, OptionFlag::kSingleInstance, &first);
  ASSERT_NE(frame, nullptr);
  ShowWindow(frame, SW_MINIMIZE);
  for (int i = 0; i < 40 && !IsIconic(frame); ++i) Sleep(50);
  ASSERT_TRUE(IsIconic(frame));

  ASSERT_TRUE(second.Start(folder));
  EXPECT_TRUE(second.Ended(15000));
  // Starts at 1 so that a failing GetExitCodeProcess cannot look like a clean exit.
  DWORD code = 1;
  GetExitCodeProcess(second.info.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(Windows(second.Pid(), true).empty());
  // The first copy may restore its window a little after the second has ended, so this allows up
  // to 3 seconds (60 times 50 ms).
  for (int i = 0; i < 60 && IsIconic(frame); ++i) Sleep(50);
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_TRUE(IsWindowVisible(frame));
  CloseAndWait(first, frame);
}

TEST(EndToEnd, WithTheOptionOffTwoCopiesRunSideBySide) {
  const std::wstring folder = NewFolder();
  Program first, second;
  HWND one = StartWithSettings(folder, 0, &first);
  ASSERT_NE(one, nullptr);
  ASSERT_TRUE(second.Start(folder));
  HWND two = WaitFor(second.Pid(), true, 15000);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one, two);
  EXPECT_FALSE(second.Ended(0));
  CloseAndWait(second, two);
  CloseAndWait(first, one);
}

TEST(EndToEnd, ScreenshotOfTheMainWindowWithAMenuOpen) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, OptionFlag::kPlayerToolbar, &program);
  ASSERT_NE(frame, nullptr);
  Sleep(500);
  // The second pop-up, opened from the keyboard: its first item is
  // selected, so the status bar shows that item's prompt.
  PostMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, 'r');
  // Posting returns at once. The pause lets the menu open and the prompt reach the status bar,
  // which both the picture and the text check rely on.
  Sleep(1000);
  RECT area;
  GetWindowRect(frame, &area);
  ASSERT_TRUE(WriteBitmap(ScreenshotPath(), area));
  // The status bar's first pane; SB_GETTEXTW needs its buffer in the
  // program's process.
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, program.Pid());
  ASSERT_NE(process, nullptr);
  wchar_t prompt[256] = {};
  void* remote = VirtualAllocEx(process, nullptr, sizeof prompt, MEM_COMMIT, PAGE_READWRITE);
  if (remote) {
    // SendMessageW returns after the program has handled the query, so the buffer is filled before
    // it is read. The read leaves out the last character of the zeroed local array, which keeps
    // the text terminated.
    SendMessageW(GetDlgItem(frame, 59393), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote, prompt, sizeof prompt - sizeof prompt[0], nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  EXPECT_EQ(Narrow(prompt), "ﾒﾃﾞｨｱﾘｽﾄを新規に作成します。");
  // The menu is closed before the main window is asked to close, so that its menu loop is not
  // still running then.
  PostMessageW(frame, WM_CANCELMODE, 0, 0);
  PostMessageW(frame, WM_KEYDOWN, VK_ESCAPE, 0);
  Sleep(300);
  CloseAndWait(program, frame);
  EXPECT_NE(GetFileAttributesW(ScreenshotPath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(EndToEnd, AboutBoxFromTheHelpMenuWithItsTextsAndScreenshot) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  // Posted, because a sent command would not return until handled, and a modal box would hold the
  // test there.
  PostMessageW(frame, WM_COMMAND, 57664, 0);
  HWND about = WaitFor(program.Pid(), false, 15000);
  ASSERT_NE(about, nullptr);
  Sleep(500);
  wchar_t caption[64] = {};
  GetWindowTextW(about, caption, 64);
  EXPECT_EQ(Narrow(caption), "Velmorandine のﾊﾞｰｼﾞｮﾝ情報");
  const std::vector<std::string> texts = ChildTexts(about);
  EXPECT_TRUE(Contains(texts, "Velmorandine Ver2.012.02 (beta)"));
  EXPECT_TRUE(Contains(texts, "(Release 2004/02/15)"));
  EXPECT_TRUE(Contains(texts, "対応OS"));
  EXPECT_TRUE(Contains(texts, "更新履歴, 障害情報は、HELPをご覧ください。"));
  RECT area;
  GetWindowRect(about, &area);
  EXPECT_TRUE(WriteBitmap(ScreenshotPath(L"e2e-about-box.bmp"), area));
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  for (int i = 0; i < 200 && IsWindow(about); ++i) Sleep(50);
  EXPECT_FALSE(IsWindow(about));
  CloseAndWait(program, frame);
}

TEST(EndToEnd, TheWindowPlaceAndTheSearchHistoryReachTheSettingsFileAtExit) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  // Takes width and height, while the settings hold edges: 60 + 900 gives the right edge 960 and
  // 50 + 640 the bottom edge 690 expected below.
  SetWindowPos(frame, nullptr, 60, 50, 900, 640, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND toolbar = GetDlgItem(frame, 59392);
  HWND box = GetDlgItem(toolbar, 32799);
  HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  const std::wstring words[] = {Wide("ﾋﾞｰﾄﾙｽﾞ"), L"jazz"};
  for (const std::wstring& word : words) {
    // WM_SETTEXT is marshalled between processes, so a local string works here, unlike the status
    // bar query. Both messages are sent, so one word is handled before the next replaces it.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(word.c_str()));
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  }
  Sleep(300);
  CloseAndWait(program, frame);

  CSystemData written;
  ASSERT_EQ(written.Load(Narrow((folder + L"\\Velmodex.ini").c_str()).c_str()), SettingsLoad::kOk);
  const SystemDataRecord& r = written.record;
  EXPECT_EQ(r.mainWindow.left, 60);
  EXPECT_EQ(r.mainWindow.top, 50);
  EXPECT_EQ(r.mainWindow.right, 960);
  EXPECT_EQ(r.mainWindow.bottom, 690);
  // The history runs from newest to oldest: "jazz", entered last, stands at index 0 and is also
  // the current search text.
  EXPECT_EQ(r.searchHistoryCount, 2);
  EXPECT_STREQ(r.searchHistory[0], "jazz");
  EXPECT_STREQ(r.searchHistory[1], "ﾋﾞｰﾄﾙｽﾞ");
  EXPECT_STREQ(r.searchText, "jazz");
  EXPECT_EQ(r.treeColumnWidth, 220);
  EXPECT_EQ(r.listRowHeight, 330);
}
