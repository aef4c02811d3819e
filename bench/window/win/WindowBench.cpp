// The main window with a large catalogue, driven from outside under Wine:
//   WindowBench make N FILE.MLF     N items, ten to an album, one genre
//   WindowBench load FILE.MLF       Load plus BuildKeyMaps, in this process
//   WindowBench run PROGRAM FOLDER FILE.MLF R
//       starts PROGRAM in FOLDER with the list in its TEMP folder (none for
//       "-": the start alone) and times,
//       from outside: the tree reaching its final item count and the list
//       showing every row of one group the first time, with the presence
//       check (one line), then R repetitions of that showing and of a
//       header-click sort of the rows (a line each); it reads the process's
//       memory before and after the rows are shown.
//   WindowBench check FILE.MLF N    the presence check's file query alone
// Each mode prints name=value pairs on one line.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/TextField.h"
#include "base/results/FileCheckResults.h"
#include "catalogue/MediaList.h"
#include "common/BenchItems.h"
#include "engine/FileCheck.h"
#include "platform/CodePage.h"
#include "platform/win/WinText.h"
#include "res/Resource.h"
#include "settings/SystemData.h"

namespace {

using platform::win::Narrow;
using platform::win::Wide;

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int Make(int count, const char* path) {
  CMediaList list;
  list.items.header.listFlags = ListFlag::kFixed | ListFlag::kScanned;
  list.items.header.listId.data1 = 0x5EED;
  CopyText(list.items.header.title, sizeof list.items.header.title, "bench");
  CopyText(list.items.header.searchFolder, sizeof list.items.header.searchFolder, "D:\\music");
  for (int i = 0; i < count; ++i) list.items.AddTail(MakeBenchItem(i, list.items.header.listId, {true, true}));
  if (list.items.Save(path) != 0) return 1;
  std::printf("items=%d\n", count);
  return 0;
}

int Load(const char* path) {
  const double t0 = Now();
  auto* list = new CMediaList;
  if (list->items.Load(path) != 0) return 1;
  const double t1 = Now();
  if (list->BuildKeyMaps() != 0) return 1;
  const double t2 = Now();
  std::printf("items=%zu load=%.3f keymaps=%.3f total=%.3f\n", list->items.GetCount(), t1 - t0, t2 - t1, t2 - t0);
  std::fflush(stdout);
  ExitProcess(0);  // the freeing is not part of a load
}

// The presence check's file query alone, over the first N items.
int Check(const char* path, int count) {
  CMediaList list;
  if (list.items.Load(path) != 0) return 1;
  int missing = 0, n = 0;
  const double t0 = Now();
  for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at) && n < count; ++n)
    if (CheckFileTime(list.items.GetNext(at)) == kFileTimeUnreadable) ++missing;
  const double t1 = Now();
  std::printf("checked=%d missing=%d per_item_us=%.1f\n", n, missing, (t1 - t0) * 1e6 / n);
  return 0;
}

// ---- Driving the program

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 120000, &result)) return -1;
  return static_cast<LRESULT>(result);
}

// A block in the program's memory for the queries that carry pointers.
struct Remote {
  HANDLE process = nullptr;
  char* block = nullptr;
  explicit Remote(DWORD pid) {
    process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (process)
      block = static_cast<char*>(VirtualAllocEx(process, nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  }
  ~Remote() {
    if (block) VirtualFreeEx(process, block, 0, MEM_RELEASE);
    if (process) CloseHandle(process);
  }
  bool Put(const void* data, std::size_t size, std::size_t at = 0) {
    SIZE_T done = 0;
    return WriteProcessMemory(process, block + at, data, size, &done) && done == size;
  }
  bool Get(void* data, std::size_t size, std::size_t at = 0) {
    SIZE_T done = 0;
    return ReadProcessMemory(process, block + at, data, size, &done) && done == size;
  }
};

std::string CellText(Remote& remote, HWND list, int row, int column) {
  LVITEMW query = {};
  query.iSubItem = column;
  query.pszText = reinterpret_cast<wchar_t*>(remote.block + 512);
  query.cchTextMax = 1024;
  const wchar_t none = 0;
  remote.Put(&none, sizeof none, 512);
  remote.Put(&query, sizeof query);
  Send(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote.block));
  wchar_t text[1024] = {};
  remote.Get(text, sizeof text - sizeof(wchar_t), 512);
  return Narrow(text);
}

struct Found {
  DWORD pid;
  HWND window;
};

BOOL CALLBACK FindMain(HWND window, LPARAM lParam) {
  auto* found = reinterpret_cast<Found*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == found->pid && GetPropW(window, L"Velmodex")) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindChild(HWND parent, const wchar_t* className) {
  struct Search {
    const wchar_t* name;
    HWND found;
  } search = {className, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (lstrcmpiW(name, s->name) != 0 || !IsWindowVisible(child)) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct Memory {
  double privateBytes, workingSet;
};

Memory MemoryOf(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  return {static_cast<double>(counters.PrivateUsage), static_cast<double>(counters.WorkingSetSize)};
}

// Polls until the answer reaches want; the seconds it took, or -1.
template <typename Query>
double WaitFor(double from, Query query, double limit = 60) {
  while (Now() - from < limit) {
    if (query()) return Now() - from;
    Sleep(2);
  }
  return -1;
}

HTREEITEM Next(HWND tree, int how, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

int Run(const wchar_t* program, const wchar_t* folder, const wchar_t* listFile, int repetitions) {
  const std::wstring base(folder);
  CreateDirectoryW(base.c_str(), nullptr);
  CreateDirectoryW((base + L"\\Temp").c_str(), nullptr);
  DeleteFileW((base + L"\\Tree.DAT").c_str());
  DeleteFileW((base + L"\\Temp\\bench.MLF").c_str());
  const bool empty = lstrcmpW(listFile, L"-") == 0;  // the start without a list
  if (!empty && !CopyFileW(listFile, (base + L"\\Temp\\bench.MLF").c_str(), FALSE)) return 1;
  CSystemData settings;
  settings.record.mainWindow = {20, 20, 1220, 980};
  settings.record.treeColumnWidth = 300;
  if (settings.Save(Narrow((base + L"\\Velmodex.ini").c_str()).c_str()) != 0) return 1;
  // A returning user's placement file with no records: no first-start box.
  HANDLE tree0 = CreateFileW((base + L"\\Tree.DAT").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  const DWORD none = 0;
  DWORD written = 0;
  WriteFile(tree0, &none, sizeof none, &written, nullptr);
  CloseHandle(tree0);

  std::wstring command = L"\"" + std::wstring(program) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  const double start = Now();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, base.c_str(), &startup, &info))
    return 1;
  HWND tree = nullptr, list = nullptr;
  auto fail = [&](const char* what) {
    std::printf("failed=%s at %.3f rows=%ld tree=%ld\n", what, Now() - start,
                static_cast<long>(Send(list, LVM_GETITEMCOUNT, 0, 0)),
                static_cast<long>(Send(tree, TVM_GETCOUNT, 0, 0)));
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      wchar_t name[32] = {};
      GetClassNameW(w, name, 32);
      if (pid == info.dwProcessId && IsWindowVisible(w) && lstrcmpW(name, L"#32770") == 0) {
        wchar_t text[512] = {};
        GetWindowTextW(GetDlgItem(w, 0xFFFF), text, 512);
        std::printf("box: %s\n", Narrow(text).c_str());
      }
    }
    TerminateProcess(info.hProcess, 1);
    return 1;
  };
  Found found = {info.dwProcessId, nullptr};
  const double window = WaitFor(start, [&] {
    EnumWindows(&FindMain, reinterpret_cast<LPARAM>(&found));
    return found.window != nullptr;
  });
  if (window < 0) return fail("window");
  if (empty) {
    std::printf("empty_window=%.3f\n", window);
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, 10000);
    return 0;
  }
  HWND frame = found.window;
  tree = FindChild(frame, WC_TREEVIEWW);
  list = FindChild(frame, WC_LISTVIEWW);
  if (!tree || !list) return fail("controls");
  // The tree's count answers once the placement's insertions are over
  // (the window's thread does not take messages meanwhile).
  LRESULT count = 0;
  const double placed = WaitFor(start, [&] { return (count = Send(tree, TVM_GETCOUNT, 0, 0)) > 10000; });
  if (placed < 0) return fail("tree");
  Remote remote(info.dwProcessId);
  if (!remote.block) return fail("remote");

  // The list node: the node whose children have none. A mode command
  // moves it to a fresh item, so it is looked up again after each.
  auto findListNode = [&] {
    for (HTREEITEM item = Next(tree, TVGN_ROOT, nullptr); item; item = Next(tree, TVGN_CHILD, item)) {
      HTREEITEM child = Next(tree, TVGN_CHILD, item);
      if (child && Next(tree, TVGN_CHILD, child) == nullptr) return item;
    }
    return static_cast<HTREEITEM>(nullptr);
  };
  auto select = [&](HTREEITEM item) { PostMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)); };
  auto rows = [&] { return Send(list, LVM_GETITEMCOUNT, 0, 0); };
  // The first album group (ten rows); the command when in genre mode.
  auto showAlbum = [&](bool command) {
    if (command) {
      PostMessageW(frame, WM_COMMAND, ID_TREE_SHOW_ALBUM, 0);
      if (WaitFor(Now(), [&] { return Send(tree, TVM_GETCOUNT, 0, 0) > 10000; }) < 0) return false;
    }
    HTREEITEM node = findListNode();
    if (!node) return false;
    select(Next(tree, TVGN_CHILD, node));
    return WaitFor(Now(), [&] { return rows() == 10; }) >= 0;
  };
  // One group holding every item: genre mode.
  auto showAll = [&](double* seconds, double limit) {
    PostMessageW(frame, WM_COMMAND, ID_TREE_SHOW_GENRE, 0);
    if (WaitFor(Now(), [&] { return Send(tree, TVM_GETCOUNT, 0, 0) < 10; }) < 0) return false;
    HTREEITEM node = findListNode();
    if (!node) return false;
    HTREEITEM group = Next(tree, TVGN_CHILD, node);
    const double from = Now();
    select(group);
    *seconds = WaitFor(
        from, [&] { return rows() == 100000; }, limit);
    return *seconds >= 0;
  };
  if (!showAlbum(false)) return fail("album");
  double firstShow = 0;
  if (!showAll(&firstShow, 900)) return fail("first show");
  std::printf("window=%.3f placed=%.3f tree_items=%ld first_show=%.3f\n", window, placed, static_cast<long>(count),
              firstShow);
  std::fflush(stdout);
  HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
  const int columns = static_cast<int>(Send(header, HDM_GETITEMCOUNT, 0, 0));
  // A click on a header item; the seconds until the first row's text in
  // that column changes, or -1 after limit seconds.
  auto click = [&](int column, double limit) {
    if (!Send(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(remote.block))) return -1.0;
    RECT rect;
    remote.Get(&rect, sizeof rect);
    const std::string first = CellText(remote, list, 0, column);
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const double from = Now();
    PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(header, WM_LBUTTONUP, 0, at);
    return WaitFor(
        from, [&] { return CellText(remote, list, 0, column) != first; }, limit);
  };
  // Each repetition: back to one album, every row shown again (the
  // initial sort), then the header click.
  int sortColumn = -1;
  for (int i = 0; i < repetitions; ++i) {
    if (!showAlbum(true)) return fail("album again");
    Sleep(300);
    const Memory before = MemoryOf(info.hProcess);
    double show = 0;
    if (!showAll(&show, 60)) return fail("show");
    Sleep(300);
    const Memory after = MemoryOf(info.hProcess);
    double sorted = -1;
    if (sortColumn < 0) {
      // The first column whose click moves another row to the top; a sort
      // of these rows takes well under a second.
      for (int column = 0; column < columns && sorted < 0; ++column)
        if ((sorted = click(column, 3)) >= 0) sortColumn = column;
    } else {
      sorted = click(sortColumn, 20);
    }
    if (sorted < 0) return fail("sort");
    std::printf(
        "show=%.3f sort=%.3f sort_column=%d private_before=%.0f private_after=%.0f ws_before=%.0f ws_after=%.0f\n",
        show, sorted, sortColumn, before.privateBytes, after.privateBytes, before.workingSet, after.workingSet);
    std::fflush(stdout);
  }
  std::fflush(stdout);
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"make" && argc == 4) return Make(_wtoi(argv[2]), Narrow(argv[3]).c_str());
  if (mode == L"load" && argc == 3) return Load(Narrow(argv[2]).c_str());
  if (mode == L"check" && argc == 4) return Check(Narrow(argv[2]).c_str(), _wtoi(argv[3]));
  if (mode == L"run" && argc == 6) return Run(argv[2], argv[3], argv[4], _wtoi(argv[5]));
  std::fprintf(stderr, "usage: WindowBench make N FILE.MLF | load FILE.MLF | run PROGRAM FOLDER FILE.MLF R\n");
  return 2;
}
