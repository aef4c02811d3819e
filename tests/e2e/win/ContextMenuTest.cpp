// The views' context menus as the user opens them: a right click.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "E2eSupport.h"

using namespace e2e;

namespace {

// Carries the wanted name into MatchClass and the match back out, as EnumChildWindows hands over a
// single LPARAM.
struct ClassSearch {
  const wchar_t* name;
  HWND found;
};

BOOL CALLBACK MatchClass(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<ClassSearch*>(data);
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  // The comparison ignores case. TRUE goes on to the next child, FALSE ends the search at the
  // first match.
  if (lstrcmpiW(name, search->name) != 0) return TRUE;
  search->found = child;
  return FALSE;
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
  ClassSearch search{className, nullptr};
  EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The visible pop-up menu of the desktop, if one is open.
HWND OpenMenu() {
  // #32768 is the system's window class for pop-up menus. Hidden windows of that class are passed
  // over, each search starting behind the last one found.
  for (HWND menu = FindWindowW(L"#32768", nullptr); menu; menu = FindWindowExW(nullptr, menu, L"#32768", nullptr))
    if (IsWindowVisible(menu)) return menu;
  return nullptr;
}

}  // namespace

TEST(ContextMenu, ScreenshotOfTheTreesContextMenu) {
  const std::wstring folder = NewFolder();
  Program program;
  HWND frame = StartWithSettings(folder, 0, &program);
  ASSERT_NE(frame, nullptr);
  Sleep(500);
  HWND tree = ChildOfClass(frame, L"SysTreeView32");
  ASSERT_NE(tree, nullptr);
  RECT treeRect;
  GetWindowRect(tree, &treeRect);
  POINT at = {treeRect.left + 40, treeRect.top + 60};
  SetCursorPos(at.x, at.y);
  // The cursor is placed in screen coordinates, but mouse messages carry client coordinates, so
  // both forms of the point are needed.
  POINT client = at;
  ScreenToClient(tree, &client);
  // Posted, because a sent click could hold this thread for as long as the menu's own message loop
  // runs.
  PostMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.x, client.y));
  PostMessageW(tree, WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y));
  HWND menu = nullptr;
  // Waits up to 50 x 100 ms, about 5 seconds.
  for (int i = 0; i < 50 && !menu; ++i) {
    Sleep(100);
    menu = OpenMenu();
  }
  ASSERT_NE(menu, nullptr) << "no context menu opened";
  Sleep(500);
  RECT area, menuRect;
  GetWindowRect(frame, &area);
  GetWindowRect(menu, &menuRect);
  // The menu may reach beyond the frame, so the picture covers both.
  UnionRect(&area, &area, &menuRect);
  EXPECT_TRUE(WriteBitmap(ScreenshotPath(L"e2e-tree-context-menu.bmp"), area));
  // The menu opens where the click was.
  EXPECT_LE(std::abs(menuRect.left - at.x), 4);
  EXPECT_LE(std::abs(menuRect.top - at.y), 4);
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(frame, WM_CANCELMODE, 0, 0);
  Sleep(300);
  CloseAndWait(program, frame);
}
