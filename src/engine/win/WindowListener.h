#pragma once

#include <windows.h>

#include "engine/EngineJob.h"
#include "ui/WindowMessages.h"

// The Windows binding of the job listener: each event is sent to a window
// as WM_ENGINE_EVENT (wParam the code, lParam the record) and its result is
// the answer; Done is WM_ENGINE_DONE (wParam the kind). SendMessage from the
// worker waits until the window's thread has handled the message, which
// that thread does whenever it pumps messages (also while it waits for the
// job event with MsgWaitForMultipleObjects). A window that no longer exists
// answers 0.
class CWindowListener : public IEngineListener {
 public:
  explicit CWindowListener(HWND window) : window_(window) {}

  int Event(int code, const EngineEventRecord& record) override {
    if (!IsWindow(window_)) return EngineAnswer::kGoOn;
    return static_cast<int>(
        SendMessageW(window_, WM_ENGINE_EVENT, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&record)));
  }
  void Done(int kind, const EngineEventRecord& record) override {
    if (IsWindow(window_))
      SendMessageW(window_, WM_ENGINE_DONE, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&record));
  }

 private:
  HWND window_;
};
