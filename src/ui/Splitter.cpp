/*
 * Divides a window between two child panes with a draggable bar. WM_SIZE, SetPane and SetFirstSize
 * all lead to Layout, which places both panes from first_; a drag captures the mouse and feeds its
 * position to SetFirstSize.
 */
#include "ui/Splitter.h"

#include <windowsx.h>

#include <algorithm>

namespace ui {

bool StaticSplitter::Create(HWND parent, int rows, int columns, DWORD style, int id) {
  if (!((rows == 1 && columns == 2) || (rows == 2 && columns == 1))) return false;
  rows_ = rows;
  columns_ = columns;
  if (!RegisterClass(L"VelmodexSplitter", 0, nullptr, GetSysColorBrush(COLOR_BTNFACE))) return false;
  const RECT rect = {0, 0, 0, 0};
  return Window::Create(L"VelmodexSplitter", L"", style | WS_CLIPCHILDREN, 0, rect, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void StaticSplitter::SetPane(int row, int column, HWND pane) {
  // In both permitted shapes one index is always 0, so the sum is the pane's index: (0,1) and
  // (1,0) both give 1.
  panes_[row + column] = pane;
  Layout();
}

HWND StaticSplitter::Pane(int row, int column) const { return panes_[row + column]; }

void StaticSplitter::SetFirstSize(int size) {
  first_ = std::max(0, size);
  Layout();
}

void StaticSplitter::Layout() {
  if (!hwnd()) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  const int extent = Vertical() ? client.right : client.bottom;
  // Only the local value is limited, so first_ survives a small window: with first_ 300 and a
  // width of 200 the bar starts at 194 and the second pane gets 0; at width 400 the first pane has
  // 300 again.
  const int first = std::min(first_, std::max(0, extent - kBar));
  RECT a = client, b = client;
  if (Vertical()) {
    a.right = first;
    b.left = first + kBar;
  } else {
    a.bottom = first;
    b.top = first + kBar;
  }
  if (panes_[0]) MoveWindow(panes_[0], a.left, a.top, a.right - a.left, a.bottom - a.top, TRUE);
  if (panes_[1])
    MoveWindow(panes_[1], b.left, b.top, std::max(0L, b.right - b.left), std::max(0L, b.bottom - b.top), TRUE);
}

LRESULT StaticSplitter::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == hwnd() && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, Vertical() ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      dragging_ = true;
      SetCapture(hwnd());
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) {
        const int at = Vertical() ? GET_X_LPARAM(lParam) : GET_Y_LPARAM(lParam);
        // Centres the bar on the pointer: at 103 the first pane becomes 100 and the bar covers 100
        // to 106.
        SetFirstSize(at - kBar / 2);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here at once; losing
        // the capture in another way also ends the drag.
        dragging_ = false;
        if (message == WM_LBUTTONUP) ReleaseCapture();
      }
      return 0;
  }
  return Window::OnMessage(message, wParam, lParam);
}

}  // namespace ui
