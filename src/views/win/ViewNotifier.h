#pragma once

#include <windows.h>

#include "views/ViewNotify.h"
#include "views/win/WindowMessages.h"

// Sends WM_VIEW_NOTIFY to the frame and the four views by their window
// handles; a slot that holds no window does nothing and answers 0, so the
// frame can notify before (and after) the views exist.
class CViewNotifier {
 public:
  enum Slot { kFrame, kTree, kList, kPlayList, kPlayListCombo, kSlotCount };

  void SetWindow(Slot slot, HWND hwnd) { windows_[slot] = hwnd; }
  HWND Window(Slot slot) const { return windows_[slot]; }
  void Clear() {
    for (HWND& hwnd : windows_) hwnd = nullptr;
  }

  LRESULT Send(Slot slot, int code, LPARAM record) const {
    HWND hwnd = windows_[slot];
    return hwnd ? SendMessageW(hwnd, WM_VIEW_NOTIFY, static_cast<WPARAM>(code), record) : 0;
  }
  template <typename Record>
  LRESULT Send(Slot slot, int code, Record* record) const {
    return Send(slot, code, reinterpret_cast<LPARAM>(record));
  }

  LRESULT ToFrame(int code, void* record) const { return Send(kFrame, code, reinterpret_cast<LPARAM>(record)); }
  LRESULT ToTree(int code, void* record) const { return Send(kTree, code, reinterpret_cast<LPARAM>(record)); }
  LRESULT ToList(int code, void* record) const { return Send(kList, code, reinterpret_cast<LPARAM>(record)); }
  LRESULT ToPlayList(int code, void* record) const { return Send(kPlayList, code, reinterpret_cast<LPARAM>(record)); }
  LRESULT ToPlayListCombo(int code, LPARAM value) const { return Send(kPlayListCombo, code, value); }
  // Codes both list views answer alike (restore, drop a list, capture).
  void ToBothLists(int code, void* record) const {
    ToList(code, record);
    ToPlayList(code, record);
  }

 private:
  HWND windows_[kSlotCount] = {};
};
