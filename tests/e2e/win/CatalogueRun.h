#pragma once

// A catalogue for the end-to-end runs: small MP3 files in a folder, a media
// list made from them by the Windows CLI's scan, the settings that point the
// program and the CLI at the same list folder, and the program's views.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "support/AudioFixtures.h"

namespace e2e {

inline std::wstring CliPath() { return ModuleFolder() + L"\\..\\..\\cli\\velmodex-cli.exe"; }

inline bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

inline std::string ReadBytes(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

// Settings of the catalogue in folder: its lists live in folder itself, for
// the program (its current folder) and for the CLI (--settings). tweak
// changes the record before it is saved.
inline void WriteCatalogueSettings(const std::wstring& folder,
                                   const std::function<void(SystemDataRecord&)>& tweak = nullptr) {
  WriteSettings(folder, 0);  // also the placement file of a returning user
  CSystemData settings;
  const std::string path = Narrow((folder + L"\\Velmodex.ini").c_str());
  ASSERT_EQ(settings.Load(path.c_str()), SettingsLoad::kOk);
  const std::string temp = Narrow(folder.c_str());
  lstrcpynA(settings.record.tempFolder, temp.c_str(), sizeof settings.record.tempFolder);
  if (tweak) tweak(settings.record);
  ASSERT_EQ(settings.Save(path.c_str()), 0);
}

// Runs the CLI with the catalogue's settings; *out gets its standard output.
inline int RunCli(const std::wstring& folder, const std::wstring& arguments, std::string* out = nullptr) {
  const std::wstring outPath = folder + L"\\cli-out.txt";
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  if (output == INVALID_HANDLE_VALUE) return -1;
  std::wstring command = L"\"" + CliPath() + L"\" --settings \"" + folder + L"\\Velmodex.ini\" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION info = {};
  const BOOL started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup, &info);
  CloseHandle(output);
  if (!started) return -1;
  DWORD code = 1;
  if (WaitForSingleObject(info.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  if (out) *out = ReadBytes(outPath);
  return static_cast<int>(code);
}

// The value of "name": "..." in a JSON line, empty when absent.
inline std::string JsonText(const std::string& json, const std::string& name, std::size_t from = 0) {
  const std::string key = "\"" + name + "\": \"";
  const std::size_t at = json.find(key, from);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  return json.substr(start, json.find('"', start) - start);
}

// Every value of "name": N in the text, in order.
inline std::vector<long> JsonNumbers(const std::string& json, const std::string& name) {
  std::vector<long> found;
  const std::string key = "\"" + name + "\": ";
  for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1))
    found.push_back(std::strtol(json.c_str() + at + key.size(), nullptr, 10));
  return found;
}

// Files of folder whose names end in suffix (letter case ignored).
inline std::vector<std::wstring> FilesEndingIn(const std::wstring& folder, const std::wstring& suffix) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do {
    const std::wstring name = data.cFileName;
    if (name.size() >= suffix.size() && lstrcmpiW(name.c_str() + name.size() - suffix.size(), suffix.c_str()) == 0)
      found.push_back(folder + L"\\" + name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return found;
}

// Writes the MP3 files of music (a subfolder of folder), named by title.
struct Song {
  const char* title;
  const char* artist;
  const char* album;
  int track;
};
inline std::wstring WriteMusic(const std::wstring& folder, const std::vector<Song>& songs) {
  const std::wstring music = folder + L"\\music";
  CreateDirectoryW(music.c_str(), nullptr);
  for (const Song& song : songs) {
    EXPECT_TRUE(WriteBytes(music + L"\\" + Wide(song.title) + L".mp3",
                           Mp3File(song.title, song.artist, song.album, song.track)));
  }
  return music;
}

// The program's views: the tree, the media list view (the upper list) and
// the playlist list.
struct Views {
  HWND tree = nullptr;
  HWND list = nullptr;
  HWND playList = nullptr;
};

inline BOOL CALLBACK CollectViews(HWND child, LPARAM lParam) {
  auto* found = reinterpret_cast<std::vector<HWND>*>(lParam);
  wchar_t name[32] = {};
  GetClassNameW(child, name, 32);
  if (lstrcmpiW(name, WC_TREEVIEWW) == 0 || lstrcmpiW(name, WC_LISTVIEWW) == 0) found->push_back(child);
  return TRUE;
}

inline Views ViewsOf(HWND frame) {
  std::vector<HWND> found;
  EnumChildWindows(frame, &CollectViews, reinterpret_cast<LPARAM>(&found));
  Views views;
  std::vector<HWND> lists;
  for (HWND each : found) {
    wchar_t name[32] = {};
    GetClassNameW(each, name, 32);
    if (lstrcmpiW(name, WC_TREEVIEWW) == 0)
      views.tree = each;
    else
      lists.push_back(each);
  }
  std::sort(lists.begin(), lists.end(), [](HWND a, HWND b) {
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.top < rb.top;
  });
  if (lists.size() >= 2) {
    views.list = lists[0];
    views.playList = lists[1];
  }
  return views;
}

// The first tree item whose text is text, nullptr when there is none.
inline HTREEITEM FindTreeItem(HWND tree, const std::string& text) {
  for (const TreeItem& item : TreeItems(tree))
    if (item.text == text) return item.item;
  return nullptr;
}

inline std::string TreeDump(HWND tree) {
  std::string out;
  for (const TreeItem& item : TreeItems(tree)) out += std::string(item.depth * 2, ' ') + item.text + "\n";
  return out;
}

// Polls condition every 50 ms up to milliseconds; whether it came true.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds = 15000) {
  for (DWORD waited = 0; waited < milliseconds; waited += 50) {
    if (condition()) return true;
    Sleep(50);
  }
  return condition();
}

// Selects row (only it) of a list view of the program.
inline bool SelectRow(HWND list, int row) {
  RemoteMemory memory(list);
  if (!memory.ok()) return false;
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = 0;
  if (!memory.Write(&state, sizeof state)) return false;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(memory.StructAddress()));
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  if (!memory.Write(&state, sizeof state)) return false;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(memory.StructAddress()));
  return true;
}

// The column of a list view whose header text is name, -1 when none.
inline int ColumnNamed(HWND list, const std::string& name) {
  RemoteMemory memory(list);
  for (int i = 0; i < ListColumnCount(list); ++i) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = memory.TextAddress();
    column.cchTextMax = static_cast<int>(RemoteMemory::kTextChars);
    memory.ClearText();
    memory.Write(&column, sizeof column);
    if (SendMessageW(list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(memory.StructAddress())) &&
        memory.ReadText() == name)
      return i;
  }
  return -1;
}

// Answers the program's message boxes until none is left up to
// milliseconds, each with button; their texts in order.
inline std::vector<std::string> AnswerBoxes(DWORD pid, int button, DWORD milliseconds = 2000) {
  std::vector<std::string> texts;
  while (HWND box = WaitForDialog(pid, milliseconds)) {
    texts.push_back(MessageText(box));
    AnswerMessageBox(box, button);
  }
  return texts;
}

// Closes the main window, answering with button any box that asks
// something on the way out; their texts.
inline std::vector<std::string> CloseAnswering(Program& program, HWND frame, int button = IDYES) {
  std::vector<std::string> texts;
  PostMessageW(frame, WM_CLOSE, 0, 0);
  for (int i = 0; i < 300 && !program.Ended(50); ++i) {
    for (HWND box : Dialogs(program.Pid())) {
      texts.push_back(MessageText(box));
      AnswerMessageBox(box, button);
    }
  }
  EXPECT_TRUE(program.Ended(0));
  return texts;
}

// Chooses folder (its tree item named name) in the program's folder
// browser from outside, as a user would, and presses OK.
inline bool ChooseFolder(HWND browser, const std::wstring& folder, const std::string& name) {
  RemoteMemory memory(browser);
  if (!memory.ok() || !memory.Write(folder.c_str(), (folder.size() + 1) * sizeof(wchar_t))) return false;
  HWND tree = FindWindowExW(browser, nullptr, WC_TREEVIEWW, nullptr);
  if (!WaitUntil([&] {
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(memory.StructAddress()));
        return TreeItemText(tree, TreeSelection(tree)) == name;
      }))
    return false;
  PostMessageW(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(browser, IDOK)));
  return true;
}

// ---- Shared steps of a user

// Ends every Winamp double still running (a test's own, or one a failed
// test left).
inline void CloseWinampDoubles() {
  while (HWND player = FindWindowW(L"Winamp v1.x", nullptr)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(player, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    PostMessageW(player, WM_CLOSE, 0, 0);
    if (process) {
      if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
      CloseHandle(process);
    }
    WaitUntil([&] { return !IsWindow(player); }, 2000);
  }
}

// The mouse moved as real input, at the pace of a hand.
inline void MouseTo(int x, int y) {
  SetCursorPos(x, y);
  mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
  Sleep(30);
}

// A drag with real mouse input, in small steps as a hand would.
inline void DragWithTheMouse(POINT from, POINT to) {
  MouseTo(from.x, from.y);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  Sleep(100);
  for (int step = 1; step <= 12; ++step)
    MouseTo(from.x + (to.x - from.x) * step / 12, from.y + (to.y - from.y) * step / 12);
  Sleep(200);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  Sleep(200);
}

inline BOOL CALLBACK CollectEdits(HWND child, LPARAM lParam) {
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (lstrcmpiW(name, L"Edit") == 0 && IsWindowVisible(child))
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
  return TRUE;
}

// Answers a file dialog of the program (save or open) with path, as a user
// typing it into the name field and pressing the dialog's button.
inline bool AnswerFileDialog(HWND dialog, const std::wstring& path) {
  std::vector<HWND> edits;
  EnumChildWindows(dialog, &CollectEdits, reinterpret_cast<LPARAM>(&edits));
  if (edits.empty()) return false;
  SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

}  // namespace e2e
