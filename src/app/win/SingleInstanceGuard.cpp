#include "app/win/SingleInstanceGuard.h"

#include "ui/Text.h"

namespace {

struct Search {
  const wchar_t* name;
  HWND found;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  if (GetPropW(window, search->name)) {
    search->found = window;
    // FALSE ends the enumeration, so the first match is kept.
    return FALSE;
  }
  return TRUE;
}

struct Marked {
  const wchar_t* name;
  HWND self;
  std::vector<RECT> rects;
};

BOOL CALLBACK CollectMarked(HWND window, LPARAM lParam) {
  auto* marked = reinterpret_cast<Marked*>(lParam);
  RECT rect;
  if (window != marked->self && GetPropW(window, marked->name) && GetWindowRect(window, &rect))
    marked->rects.push_back(rect);
  return TRUE;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Enough steps to cross any work area; a few more than a user opens copies.
constexpr int kMostSteps = 64;

}  // namespace

RECT CSingleInstanceGuard::OffsetFromTaken(RECT rect, const std::vector<RECT>& taken, const RECT& work, int step) {
  auto isTaken = [&](const RECT& r) {
    for (const RECT& t : taken)
      if (SameRect(r, t)) return true;
    return false;
  };
  if (step <= 0) return rect;
  for (int n = 0; n < kMostSteps && isTaken(rect); ++n) {
    RECT next = rect;
    OffsetRect(&next, step, step);
    if (next.right > work.right || next.bottom > work.bottom) {
      next = rect;
      OffsetRect(&next, work.left - rect.left, work.top - rect.top);
      // Too large to step inside the work area, or its corner is where it is.
      if (SameRect(next, rect) || next.right > work.right || next.bottom > work.bottom) return rect;
    }
    rect = next;
  }
  return rect;
}

bool CSingleInstanceGuard::MoveOffEarlier(HWND window) const {
  if (name_.empty() || !window) return false;
  const std::wstring name = ui::Wide(name_.c_str());
  Marked marked = {name.c_str(), window, {}};
  EnumWindows(&CollectMarked, reinterpret_cast<LPARAM>(&marked));
  RECT rect;
  if (marked.rects.empty() || !GetWindowRect(window, &rect)) return false;
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) return false;
  const RECT placed = OffsetFromTaken(rect, marked.rects, monitor.rcWork, GetSystemMetrics(SM_CYCAPTION));
  if (SameRect(placed, rect)) return false;
  return SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) !=
         FALSE;
}

bool CSingleInstanceGuard::Create(const std::string& name) {
  if (!name_.empty()) return false;
  name_ = name;
  // The handle is not kept: the system releases the mutex when the process ends.
  HANDLE mutex = CreateMutexW(nullptr, TRUE, ui::Wide(name.c_str()).c_str());
  if (!mutex) {
    alreadyRunning_ = false;
    return false;
  }
  // CreateMutexW succeeds for an existing mutex too; only the last error tells the cases apart, so
  // no other system call may come in between.
  alreadyRunning_ = GetLastError() == ERROR_ALREADY_EXISTS;
  return true;
}

HWND CSingleInstanceGuard::FindMarked(const std::wstring& name) {
  Search search = {name.c_str(), nullptr};
  EnumWindows(&CheckWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CSingleInstanceGuard::BringForward(HWND window) {
  if (!IsWindowVisible(window)) {
    ShowWindow(window, SW_SHOW);
    SetActiveWindow(window);
  }
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  // If a dialog is open, it gets the foreground instead of its owner.
  HWND popup = GetLastActivePopup(window);
  SetForegroundWindow(popup ? popup : window);
}

bool CSingleInstanceGuard::ActivateEarlier(int mode) {
  mode_ = mode;
  if (mode == 0) return false;
  HWND window = FindMarked(ui::Wide(name_.c_str()));
  if (window && mode == kBringToFront) BringForward(window);
  return true;
}

bool CSingleInstanceGuard::Register(HWND window) {
  if (name_.empty()) return false;
  if (window) window_ = window;
  if (!window_) return false;
  // The value only has to be non-null, since a null from GetPropW means no property.
  return SetPropW(window_, ui::Wide(name_.c_str()).c_str(), reinterpret_cast<HANDLE>(1)) != FALSE;
}

bool CSingleInstanceGuard::Unregister() {
  if (name_.empty() || !window_) return false;
  RemovePropW(window_, ui::Wide(name_.c_str()).c_str());
  return true;
}
