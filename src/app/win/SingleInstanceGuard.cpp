/*
 * Detects an earlier copy of the program and brings its window forward. Create comes first, as it
 * stores the name that the mutex and the window property share; Register then marks this copy's
 * window so that later copies can find it.
 */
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

}  // namespace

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
