/*
 * Drives the real program from outside its process and reads back what its windows show. A run
 * writes settings into a folder, starts the program with that folder as its current directory,
 * polls until the main window exists, and then hands its controls to the reading functions. Tree,
 * list and status bar texts travel through RemoteMemory, a block inside the control's own process,
 * because those messages carry pointers the control itself follows. Queries to controls go out
 * with a time limit, so a program that hangs gives zeros or empty texts instead of blocking the
 * test.
 */
#include "E2eSupport.h"

#include <gtest/gtest.h>

#include "support/win/ScreenShot.h"

namespace e2e {

std::wstring ModuleFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// Found relative to the test's own executable, not the current directory: from C:\b\tests\e2e the
// two steps up lead to C:\b, and the program is looked for under C:\b\src\app\win.
std::wstring ProgramPath() { return ModuleFolder() + L"\\..\\..\\src\\app\\win\\Velmodex.exe"; }
std::wstring ScreenshotPath(const wchar_t* name) { return ModuleFolder() + L"\\..\\..\\" + name; }

std::wstring NewFolder() {
  // Kept across calls, so a second folder in the same process starts from the next number.
  static int count = 0;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // Wine reuses process ids, so a folder of that name may be left from an
  // earlier run with its files: take the next name that is really new.
  for (;;) {
    // GetTempPathW ends its result with a backslash, so none is added here.
    const std::wstring folder = std::wstring(temp) + L"velmodex-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(++count);
    // Creating the folder is also the check that the name is free; asking first would leave a gap
    // between the two.
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    // An error other than an existing name would come back for each further number, so the loop
    // stops; the returned folder then does not exist.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return folder;
  }
}

// An ASSERT leaves only this function, so a test that must stop on failure wraps the call in
// ASSERT_NO_FATAL_FAILURE.
void WriteSettings(const std::wstring& folder, std::uint32_t flags, WindowRect rect) {
  CSystemData settings;
  settings.record.optionFlags = flags;
  settings.record.mainWindow = rect;
  settings.record.treeColumnWidth = 220;
  settings.record.listRowHeight = 330;
  ASSERT_EQ(settings.Save(Narrow((folder + L"\\Velmodex.ini").c_str()).c_str()), 0);
  // A returning user also has the tree's placement file (here: no records),
  // so no file-error box of a first start stands before the window; one
  // an earlier start wrote stays.
  HANDLE tree = CreateFileW((folder + L"\\Tree.DAT").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (tree == INVALID_HANDLE_VALUE) return;  // kept from an earlier start
  // The whole file is this one DWORD of zero, four bytes.
  const DWORD none = 0;
  DWORD written = 0;
  WriteFile(tree, &none, sizeof none, &written, nullptr);
  CloseHandle(tree);
}

// A test that leaves early must not leave the program running. The wait of zero only asks whether
// the process has ended, and the handle is closed after that because both the wait and the
// termination need it.
Program::~Program() {
  if (info.hProcess) {
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
}

bool Program::Start(const std::wstring& folder) {
  // Quoted because the path may contain spaces, and with no application name given CreateProcessW
  // would otherwise split the command there.
  std::wstring command = L"\"" + ProgramPath() + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  // CreateProcessW may write into the command line, hence the modifiable buffer. Success means
  // only that the process exists; its window comes later.
  return CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info) != FALSE;
}

bool Program::Ended(DWORD milliseconds) { return WaitForSingleObject(info.hProcess, milliseconds) == WAIT_OBJECT_0; }

// Null means either that the process did not start, which is reported here, or that no main window
// came in time, which the caller has to check.
HWND StartWithSettings(const std::wstring& folder, std::uint32_t flags, Program* program) {
  WriteSettings(folder, flags);
  if (!program->Start(folder)) {
    ADD_FAILURE() << "the program did not start";
    return nullptr;
  }
  return WaitForMainWindow(program->Pid());
}

void CloseAndWait(Program& program, HWND frame) {
  // Posted, not sent: closing may bring up a modal box, and a sent message would hold the test
  // until that box was answered.
  PostMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(program.Ended(15000));
}

namespace {

// The filter and the result of one pass over the top-level windows. A pid of 0 matches windows of
// any process.
struct Search {
  DWORD pid;
  bool wantMark;  // the main window, else a visible dialog
  std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (search->pid && pid != search->pid) return TRUE;
  if (search->wantMark) {
    // The main window is known by a window property, not by its title or class, and it counts even
    // while hidden.
    if (GetPropW(window, L"Velmodex")) search->found.push_back(window);
  } else {
    // A class name too long for the buffer is cut to 15 characters, which still cannot equal the
    // six of the dialog class.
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

// Time is counted in sleeps, not by the clock: 100 ms looks twice, at about 0 and 50 ms, and 0 ms
// does not look at all. With several matches the first one enumerated wins.
HWND WaitFor(DWORD pid, bool mainWindow, DWORD milliseconds) {
  for (DWORD waited = 0; waited < milliseconds; waited += 50) {
    std::vector<HWND> found = Windows(pid, mainWindow);
    if (!found.empty()) return found[0];
    Sleep(50);
  }
  return nullptr;
}

BOOL CALLBACK CollectTexts(HWND child, LPARAM lParam) {
  reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(TextOf(child));
  return TRUE;
}

}  // namespace

std::vector<HWND> MainWindows(DWORD pid) { return Windows(pid, true); }
std::vector<HWND> Dialogs(DWORD pid) { return Windows(pid, false); }
HWND WaitForMainWindow(DWORD pid, DWORD milliseconds) { return WaitFor(pid, true, milliseconds); }
HWND WaitForDialog(DWORD pid, DWORD milliseconds) { return WaitFor(pid, false, milliseconds); }

std::string TextOf(HWND window) {
  // A local buffer is enough, since the system carries WM_GETTEXT between processes. Text beyond
  // 1023 characters is cut, and a timeout leaves the zeros, so the result is empty.
  wchar_t text[1024] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
  return Narrow(text);
}

std::string MessageText(HWND box) {
  // A dialog without a child of this id gives an empty text, so WaitForMessageBox passes over it
  // unless it was asked for an empty string, which matches any dialog.
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? TextOf(text) : std::string();
}

HWND WaitForMessageBox(DWORD pid, const std::string& containing, DWORD milliseconds) {
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms. The loop looks at least once, even with a limit of 0.
  const DWORD start = GetTickCount();
  do {
    for (HWND box : Dialogs(pid))
      if (MessageText(box).find(containing) != std::string::npos) return box;
    Sleep(50);
  } while (GetTickCount() - start < milliseconds);
  return nullptr;
}

bool AnswerMessageBox(HWND box, int button) {
  HWND control = GetDlgItem(box, button);
  if (!control) return false;
  // BM_CLICK from outside the thread is as good as a click; the message box
  // ends with that button's id.
  PostMessageW(control, BM_CLICK, 0, 0);
  // Waits up to about 5 seconds for the box to go, so that a following search for a dialog does
  // not find this one again.
  for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(25);
  return !IsWindow(box);
}

std::vector<std::string> ChildTexts(HWND window) {
  std::vector<std::string> texts;
  EnumChildWindows(window, &CollectTexts, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// Compares whole strings; a part of a text is no match.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& t : texts) {
    if (t == text) return true;
  }
  return false;
}

bool WriteBitmap(const std::wstring& path, const RECT& area) { return shots::WriteScreenArea(area, path); }

void Screenshot(HWND window, const wchar_t* name) {
  RECT area;
  GetWindowRect(window, &area);
  EXPECT_TRUE(WriteBitmap(ScreenshotPath(name), area));
}

// ---- Remote memory

RemoteMemory::RemoteMemory(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // Allocating and freeing need the operation right, the transfers need read and write.
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process_) return;
  // One block for both uses: the message's structure first, then room for kTextChars wide
  // characters.
  block_ = VirtualAllocEx(process_, nullptr, kStructBytes + kTextChars * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE,
                          PAGE_READWRITE);
}

RemoteMemory::~RemoteMemory() {
  // Freed before the handle is closed, because freeing goes through that handle. The block lives
  // in the other process and would otherwise stay there until it ends.
  if (block_) VirtualFreeEx(process_, block_, 0, MEM_RELEASE);
  if (process_) CloseHandle(process_);
}

bool RemoteMemory::Write(const void* local, std::size_t bytes) {
  SIZE_T done = 0;
  // The limit keeps a structure out of the text area behind it, and a partial transfer counts as
  // failure.
  return block_ && bytes <= kStructBytes && WriteProcessMemory(process_, block_, local, bytes, &done) && done == bytes;
}

bool RemoteMemory::Read(void* local, std::size_t bytes) const {
  SIZE_T done = 0;
  return block_ && bytes <= kStructBytes && ReadProcessMemory(process_, block_, local, bytes, &done) && done == bytes;
}

std::wstring RemoteMemory::ReadWide() const {
  std::wstring text(kTextChars, L'\0');
  SIZE_T done = 0;
  if (!block_ || !ReadProcessMemory(process_, TextAddress(), text.data(), kTextChars * sizeof(wchar_t), &done))
    return std::wstring();
  // Forces an end inside the buffer even if the control filled it all; the resize then drops the
  // padding after the first zero.
  text.back() = L'\0';
  text.resize(wcslen(text.c_str()));
  return text;
}

std::string RemoteMemory::ReadText() const { return Narrow(ReadWide().c_str()); }

std::string RemoteMemory::ReadWholeText() const {
  const std::wstring wide = ReadWide();
  // Goes from UTF-16 to UTF-8, so characters that Narrow's code page lacks survive.
  return platform::Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

std::string RemoteMemory::ReadNarrowText() const {
  // For messages that answer in bytes: the same text area, read as kTextChars single bytes.
  std::string text(kTextChars, '\0');
  SIZE_T done = 0;
  if (!block_ || !ReadProcessMemory(process_, TextAddress(), text.data(), kTextChars, &done)) return std::string();
  text.back() = '\0';
  return text.c_str();
}

// Run before each query, so that one which fails reads as empty and not as the previous item's
// text.
bool RemoteMemory::ClearText() {
  const std::wstring zeros(kTextChars, L'\0');
  SIZE_T done = 0;
  return block_ && WriteProcessMemory(process_, TextAddress(), zeros.data(), kTextChars * sizeof(wchar_t), &done);
}

namespace {

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  // A timeout and a real answer of 0 look alike to the caller.
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result)) return 0;
  return static_cast<LRESULT>(result);
}

std::string TreeText(RemoteMemory& memory, HWND tree, HTREEITEM item, bool whole = false) {
  TVITEMW query = {};
  query.mask = TVIF_TEXT | TVIF_HANDLE;
  query.hItem = item;
  // The tree follows this pointer in its own process, so it must be the remote address. The
  // structure is copied byte for byte, so both processes must share its layout.
  query.pszText = memory.TextAddress();
  query.cchTextMax = static_cast<int>(RemoteMemory::kTextChars);
  if (!memory.ClearText() || !memory.Write(&query, sizeof(query))) return std::string();
  if (!Send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory.StructAddress()))) return std::string();
  return whole ? memory.ReadWholeText() : memory.ReadText();
}

// Lists each item before its children and takes siblings in order: A with child B, then C, gives A
// at depth 0, B at 1, C at 0. Children of collapsed items are included.
void CollectTree(RemoteMemory& memory, HWND tree, HTREEITEM first, int depth, std::vector<TreeItem>* items) {
  for (HTREEITEM item = first; item;
       item = reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    items->push_back(TreeItem{depth, TreeText(memory, tree, item), item});
    const auto child =
        reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    if (child) CollectTree(memory, tree, child, depth + 1, items);
  }
}

}  // namespace

std::vector<TreeItem> TreeItems(HWND tree) {
  std::vector<TreeItem> items;
  RemoteMemory memory(tree);
  if (!memory.ok()) return items;
  const auto root = reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  CollectTree(memory, tree, root, 0, &items);
  return items;
}

std::string TreeItemText(HWND tree, HTREEITEM item) {
  RemoteMemory memory(tree);
  return memory.ok() ? TreeText(memory, tree, item) : std::string();
}

std::string WholeTreeItemText(HWND tree, HTREEITEM item) {
  RemoteMemory memory(tree);
  return memory.ok() ? TreeText(memory, tree, item, true) : std::string();
}

// The handle has meaning only to that tree; it can be sent back in messages but not followed here.
HTREEITEM TreeSelection(HWND tree) { return reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)); }

int ListItemCount(HWND list) { return static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0)); }

int ListColumnCount(HWND list) {
  // The columns are counted through the list's header control; a list without one has 0.
  HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(Send(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

namespace {

// How a cell is asked for and converted: the wide message narrowed by Narrow, the wide message as
// UTF-8, or the ANSI message with its bytes as the control gives them.
enum class CellForm { kCp932OfWide, kWhole, kNarrow };

std::string CellText(RemoteMemory& memory, HWND list, int row, int column, CellForm form = CellForm::kCp932OfWide) {
  // LVITEMA and LVITEMW differ only in the text pointer's type.
  LVITEMW query = {};
  // Only the column goes into the structure; the row travels in the message's wParam.
  query.iSubItem = column;
  query.pszText = memory.TextAddress();
  query.cchTextMax = static_cast<int>(RemoteMemory::kTextChars);
  if (!memory.ClearText() || !memory.Write(&query, sizeof(query))) return std::string();
  Send(list, form == CellForm::kNarrow ? LVM_GETITEMTEXTA : LVM_GETITEMTEXTW, row,
       reinterpret_cast<LPARAM>(memory.StructAddress()));
  switch (form) {
    case CellForm::kWhole: return memory.ReadWholeText();
    case CellForm::kNarrow: return memory.ReadNarrowText();
    default: return memory.ReadText();
  }
}

}  // namespace

std::string ListCellText(HWND list, int row, int column) {
  RemoteMemory memory(list);
  return memory.ok() ? CellText(memory, list, row, column) : std::string();
}

std::string WholeListCellText(HWND list, int row, int column) {
  RemoteMemory memory(list);
  return memory.ok() ? CellText(memory, list, row, column, CellForm::kWhole) : std::string();
}

std::string NarrowListCellText(HWND list, int row, int column) {
  RemoteMemory memory(list);
  return memory.ok() ? CellText(memory, list, row, column, CellForm::kNarrow) : std::string();
}

std::vector<std::string> ListRowTexts(HWND list, int row) {
  std::vector<std::string> texts;
  RemoteMemory memory(list);
  if (!memory.ok()) return texts;
  const int columns = ListColumnCount(list);
  for (int column = 0; column < columns; ++column) texts.push_back(CellText(memory, list, row, column));
  return texts;
}

std::vector<int> ListSelectedRows(HWND list) {
  std::vector<int> rows;
  // The search begins after the given row, so -1 includes row 0 and each hit leads on to the next.
  // With rows 1 and 4 selected the answers are 1, 4 and -1, which ends the loop.
  for (int row = static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); row >= 0;
       row = static_cast<int>(Send(list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) {
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> StatusTexts(HWND statusBar) {
  std::vector<std::string> texts;
  RemoteMemory memory(statusBar);
  if (!memory.ok()) return texts;
  // SB_GETPARTS with no array answers the count only.
  const int parts = static_cast<int>(Send(statusBar, SB_GETPARTS, 0, 0));
  for (int part = 0; part < parts; ++part) {
    const LRESULT length = Send(statusBar, SB_GETTEXTLENGTHW, part, 0);
    // SB_GETTEXTW takes no buffer size, so the length, in the low word, is checked first, with >=
    // leaving room for the terminator. A part that does not fit still adds an empty text, so that
    // index and part number agree.
    if (LOWORD(length) >= RemoteMemory::kTextChars || !memory.ClearText()) {
      texts.push_back(std::string());
      continue;
    }
    Send(statusBar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(memory.TextAddress()));
    texts.push_back(memory.ReadText());
  }
  return texts;
}

std::vector<std::string> ComboEntries(HWND combo) {
  std::vector<std::string> entries;
  const int count = static_cast<int>(Send(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const LRESULT length = Send(combo, CB_GETLBTEXTLEN, i, 0);
    if (length < 0) break;
    // The length excludes the terminator, hence one more. The buffer can be local because the
    // system carries combo box texts between processes.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    Send(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    entries.push_back(Narrow(text.c_str()));
  }
  return entries;
}

// Gives -1 when no entry is selected.
int ComboSelection(HWND combo) { return static_cast<int>(Send(combo, CB_GETCURSEL, 0, 0)); }

}  // namespace e2e
