// prepare-demo first|show, for a Velmodex.exe that has just been started.
// first: plays the demo user's first session: answers the first-start
// messages with OK, opens the first media list of the tree, selects its
// first group (the list view shows its rows) and closes the program the
// normal way, so that the next start finds the tree's placement of a
// returning user. Prints the messages it answered.
// show: the tree comes back with that group selected, but a selection made
// at start-up does not fill the list view and the views do not keep their
// rows between runs yet; this shows the selected group's rows, as a click
// on it would. A message box is left to the user and reported.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  HWND frame = nullptr;
  HWND box = nullptr;
  DWORD pid = 0;
};

BOOL CALLBACK Look(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (GetPropW(window, L"Velmodex") && !search->frame) {
    search->frame = window;
    search->pid = pid;
  }
  if (IsWindowVisible(window) && std::wstring(name) == L"#32770") search->box = window;
  return TRUE;
}

Search LookAround() {
  Search search;
  EnumWindows(&Look, reinterpret_cast<LPARAM>(&search));
  return search;
}

void Print(const wchar_t* prefix, HWND window) {
  wchar_t text[512] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
  char out[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
  char head[64] = {};
  WideCharToMultiByte(CP_UTF8, 0, prefix, -1, head, sizeof head, nullptr, nullptr);
  std::printf("%s%s\n", head, out);
}

bool Answer(HWND box) {
  if (HWND text = GetDlgItem(box, 0xFFFF)) Print(L"message box: ", text);
  HWND ok = GetDlgItem(box, IDOK);
  if (!ok) return false;
  PostMessageW(ok, BM_CLICK, 0, 0);
  for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(25);
  return !IsWindow(box);
}

BOOL CALLBACK FindTree(HWND child, LPARAM lParam) {
  wchar_t name[32] = {};
  GetClassNameW(child, name, 32);
  if (std::wstring(name) != WC_TREEVIEWW) return TRUE;
  *reinterpret_cast<HWND*>(lParam) = child;
  return FALSE;
}

HTREEITEM Next(HWND tree, UINT how, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

int Fail(const char* what) {
  std::printf("prepare-demo: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode != "first" && mode != "show") {
    std::fprintf(stderr, "usage: prepare-demo first|show\n");
    return 2;
  }
  Search seen;
  for (int waited = 0; waited < 30000; waited += 50) {
    seen = LookAround();
    if (seen.box && mode == "show") {
      Print(L"prepare-demo: a message box stands before the window: ", GetDlgItem(seen.box, 0xFFFF));
      return 1;
    }
    if (seen.box) {
      if (!Answer(seen.box)) return Fail("a message box did not close with OK");
    } else if (seen.frame && IsWindowVisible(seen.frame)) {
      break;
    } else {
      Sleep(50);
    }
  }
  if (!seen.frame) return Fail("no main window");
  Sleep(500);  // the views are filled after the window shows

  HWND tree = nullptr;
  EnumChildWindows(seen.frame, &FindTree, reinterpret_cast<LPARAM>(&tree));
  if (!tree) return Fail("no tree");
  if (mode == "show") {
    HTREEITEM group = Next(tree, TVGN_CARET, nullptr);
    HTREEITEM list = group ? Next(tree, TVGN_PARENT, group) : nullptr;
    if (!list) return Fail("no group selected");
    // Away and back: the view shows a group when the selection moves to it.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(list));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(group));
    return 0;
  }
  HTREEITEM list = Next(tree, TVGN_CHILD, Next(tree, TVGN_ROOT, nullptr));
  HTREEITEM group = list ? Next(tree, TVGN_CHILD, list) : nullptr;
  if (!group) return Fail("no media list with groups in the tree");
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(list));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(group));
  Sleep(1000);

  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, seen.pid);
  PostMessageW(seen.frame, WM_CLOSE, 0, 0);
  const bool ended = process && WaitForSingleObject(process, 15000) == WAIT_OBJECT_0;
  if (process) CloseHandle(process);
  return ended ? 0 : Fail("the program did not end");
}
