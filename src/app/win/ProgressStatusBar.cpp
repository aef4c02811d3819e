/*
 * Runs a status bar with a progress control as its child window, laid over one pane. The control
 * is created hidden and without size; choosing a pane places and shows it, and later size changes
 * move it along with the pane. The chosen pane index is the state these steps share.
 */
#include "app/win/ProgressStatusBar.h"

#include <commctrl.h>

#include <vector>

namespace {
constexpr int kProgressId = 1;
}

bool CProgressStatusBar::Create(HWND parent, int id, int panes) {
  const RECT none = {0, 0, 0, 0};
  if (!CreateControl(STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, none, parent, id)) return false;
  panes_ = panes;
  // An edge of -1 reaches to the bar's right border, so pane 0 takes the full width until OnSize
  // sets a real edge.
  std::vector<int> edges(static_cast<std::size_t>(panes), -1);
  SendMessageW(hwnd(), SB_SETPARTS, panes, reinterpret_cast<LPARAM>(edges.data()));
  progress_ =
      CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, hwnd(),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProgressId)), GetModuleHandleW(nullptr), nullptr);
  return progress_ != nullptr;
}

int CProgressStatusBar::SetProgressPane(int index) {
  const int previous = pane_;
  // PlaceProgress reads the pane index, so it is stored first. The previous index lets a caller
  // put the old state back.
  pane_ = index;
  if (index < 0) {
    ShowWindow(progress_, SW_HIDE);
  } else {
    PlaceProgress(true);
    ShowWindow(progress_, SW_SHOWNA);
  }
  return previous;
}

void CProgressStatusBar::PlaceProgress(bool repaint) {
  RECT rect;
  if (pane_ < 0 || !SendMessageW(hwnd(), SB_GETRECT, pane_, reinterpret_cast<LPARAM>(&rect))) return;
  MoveWindow(progress_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void CProgressStatusBar::OnSize(UINT, int, int) {
  if (!progress_ || pane_ < 0 || panes_ < 2) return;
  // Pane 0 takes three quarters of the width of panes 0 and 1.
  RECT client;
  GetClientRect(hwnd(), &client);
  std::vector<int> edges(static_cast<std::size_t>(panes_), -1);
  // Divides before multiplying: a width of 803 gives 200 * 3 = 600. The parts are set before the
  // progress control is placed, because its rectangle is read back from the bar.
  edges[0] = client.right / 4 * 3;
  SendMessageW(hwnd(), SB_SETPARTS, panes_, reinterpret_cast<LPARAM>(edges.data()));
  PlaceProgress(false);
}

void CProgressStatusBar::SetText(int pane, const std::wstring& text) {
  SendMessageW(hwnd(), SB_SETTEXTW, pane, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring CProgressStatusBar::Text(int pane) const {
  // The low word is the length; the high word holds the drawing style. The buffer has one more
  // place for the closing zero, which the resize removes.
  const LRESULT length = LOWORD(SendMessageW(hwnd(), SB_GETTEXTLENGTHW, pane, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(hwnd(), SB_GETTEXTW, pane, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

int CProgressStatusBar::Height() const {
  RECT rect;
  GetWindowRect(hwnd(), &rect);
  return rect.bottom - rect.top;
}
