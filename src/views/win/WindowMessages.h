#pragma once

#include <windows.h>

#include <cstdint>

// The window messages between the program's own windows. The engine's
// (WM_ENGINE_EVENT, WM_ENGINE_DONE, WM_USER + 1000 and + 1001) are in
// engine/win/WindowListener.h, a floor below; the frame checks that none of
// them meet.
//
// WM_VIEW_NOTIFY: the views and the frame tell each other (see
// views/ViewNotify.h for the codes and records).
// WM_TOOLBAR_NOTIFY: a control hosted in a toolbar tells its toolbar
// (wParam = ToolBarNotify*, lParam 0), which sends it on to the main window
// with lParam = the toolbar.
constexpr UINT WM_VIEW_NOTIFY = WM_USER + 102;      // 0x466
constexpr UINT WM_TOOLBAR_NOTIFY = WM_USER + 1200;  // 0x8B0

struct ToolBarNotify {
  std::int32_t controlId;
  std::int32_t controlKind;  // 3 toolbar combo box, 6 slider
  std::int32_t reserved;     // always 1
  std::int32_t code;         // ToolBarNotifyCode
  std::intptr_t value;       // 257: const char* text; 258: index; 259: 1 open, 0 closed; 769: 0
  void* control;             // the control's object
};

namespace ToolBarNotifyCode {
constexpr std::int32_t kEnter = 0x101;
constexpr std::int32_t kSelectionChanged = 0x102;
constexpr std::int32_t kDropDown = 0x103;
constexpr std::int32_t kSliderMoved = 0x301;
}  // namespace ToolBarNotifyCode
