#pragma once

// Support of the end-to-end tests: they start the real Velmodex.exe in a
// folder of its own (the settings file lives in the current folder), find
// its windows by the "Velmodex" property and by process, answer its
// message boxes, and read what its controls show from outside.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/WinText.h"
#include "settings/SystemData.h"

namespace e2e {

using platform::win::Narrow;
using platform::win::Wide;

// A wide text in UTF-8, as the tool's output and the catalogue's whole
// texts hold it.
inline std::string Utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  return out;
}

// Bytes as the player doubles log them: two upper-case hex digits each.
inline std::string HexOf(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// ---- The program and its folders

// tests/e2e/ and src/app/win/ of one build folder.
std::wstring ModuleFolder();
std::wstring ProgramPath();
// Screenshots go to the build folder, where the test script turns them
// into PNG files.
std::wstring ScreenshotPath(const wchar_t* name = L"e2e-main-window.bmp");
// A fresh folder under the temporary folder, without a settings file.
std::wstring NewFolder();
void WriteSettings(const std::wstring& folder, std::uint32_t flags, WindowRect rect = {40, 30, 1040, 730});

struct Program {
  PROCESS_INFORMATION info = {};
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();  // a program still running is terminated
  bool Start(const std::wstring& folder);
  bool Ended(DWORD milliseconds);
  DWORD Pid() const { return info.dwProcessId; }
};

// Writes settings with the given options into folder, starts the program
// there and waits for its main window; nullptr when it does not come.
HWND StartWithSettings(const std::wstring& folder, std::uint32_t flags, Program* program);
// Asks the main window to close and waits for the program to end.
void CloseAndWait(Program& program, HWND frame);

// ---- Windows of the program

// Top-level windows of process pid (0: any): main windows carry the
// "Velmodex" property; dialogs are visible #32770 windows.
std::vector<HWND> MainWindows(DWORD pid);
std::vector<HWND> Dialogs(DWORD pid);
HWND WaitForMainWindow(DWORD pid, DWORD milliseconds = 15000);
HWND WaitForDialog(DWORD pid, DWORD milliseconds = 15000);
// A window's text (WM_GETTEXT crosses processes with a local buffer).
std::string TextOf(HWND window);
// A message box's text (its Static 0xFFFF), and answering it with a button
// (IDOK, IDYES, IDNO ...); waits until the box is gone.
std::string MessageText(HWND box);
bool AnswerMessageBox(HWND box, int button);
// A message box of pid whose text holds containing (other dialogs, such as
// a job's progress window, are passed over); nullptr when none comes.
HWND WaitForMessageBox(DWORD pid, const std::string& containing, DWORD milliseconds = 15000);
// The texts of every child window, in the order EnumChildWindows finds them.
std::vector<std::string> ChildTexts(HWND window);
bool Contains(const std::vector<std::string>& texts, const std::string& text);
// Writes the screen area as a 24-bit BMP file.
bool WriteBitmap(const std::wstring& path, const RECT& area);
// A picture of a window with its frame under ScreenshotPath(name); a test
// failure when it cannot be written.
void Screenshot(HWND window, const wchar_t* name);

// ---- Reading controls of another process

// The tree, list and status bar queries carry pointers that the system
// does not marshal across processes: the structure and its text buffer
// are put into memory of the program's process. The program and the
// tests must have the same bitness (the structures differ).
class RemoteMemory {
 public:
  explicit RemoteMemory(HWND window);  // the window's process
  ~RemoteMemory();
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  bool ok() const { return block_ != nullptr; }

  // The block: a structure at the start, the text buffer after it.
  static constexpr std::size_t kStructBytes = 256;
  static constexpr std::size_t kTextChars = 2048;
  char* StructAddress() const { return static_cast<char*>(block_); }
  wchar_t* TextAddress() const { return reinterpret_cast<wchar_t*>(static_cast<char*>(block_) + kStructBytes); }
  bool Write(const void* local, std::size_t bytes);
  bool Read(void* local, std::size_t bytes) const;
  std::wstring ReadWide() const;       // the text buffer as it is
  std::string ReadText() const;        // the same as code page 932
  std::string ReadWholeText() const;   // the same whole (UTF-8)
  std::string ReadNarrowText() const;  // a buffer an A question filled
  bool ClearText();

 private:
  HANDLE process_ = nullptr;
  void* block_ = nullptr;
};

// Tree view: every item, depth first in display order, with its depth
// (0 for the roots), whether or not it is expanded.
struct TreeItem {
  int depth;
  std::string text;
  HTREEITEM item;
};
std::vector<TreeItem> TreeItems(HWND tree);
std::string TreeItemText(HWND tree, HTREEITEM item);
// The label as TVM_GETITEMW gives it, whole (UTF-8).
std::string WholeTreeItemText(HWND tree, HTREEITEM item);
HTREEITEM TreeSelection(HWND tree);

// List view (also a virtual one: its owner answers LVN_GETDISPINFO).
int ListItemCount(HWND list);
int ListColumnCount(HWND list);
std::string ListCellText(HWND list, int row, int column);
// The cell as LVM_GETITEMTEXTW gives it, whole (UTF-8), and as
// LVM_GETITEMTEXTA gives it (the system's code page: 932 here).
std::string WholeListCellText(HWND list, int row, int column);
std::string NarrowListCellText(HWND list, int row, int column);
std::vector<std::string> ListRowTexts(HWND list, int row);
// Rows whose state has LVIS_SELECTED.
std::vector<int> ListSelectedRows(HWND list);

// Status bar: the text of every part.
std::vector<std::string> StatusTexts(HWND statusBar);

// Combo box: the entries (CB_GETLBTEXT crosses processes), the selection
// and the edit's text.
std::vector<std::string> ComboEntries(HWND combo);
int ComboSelection(HWND combo);

}  // namespace e2e
