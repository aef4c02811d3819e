#pragma once

#include <windows.h>

#include "base/results/FileCheckResults.h"
#include "engine/EngineJob.h"

// An engine job's events and its end, sent from the worker thread
// (engine/EngineJob.h has the codes and the record). The program's other
// messages are in views/win/WindowMessages.h.
constexpr UINT WM_ENGINE_EVENT = WM_USER + 1000;  // 0x7E8
constexpr UINT WM_ENGINE_DONE = WM_USER + 1001;   // 0x7E9

// The Windows binding of the job listener: each event is sent to a window
// as WM_ENGINE_EVENT (wParam the code, lParam the record) and its result is
// the answer; Done is WM_ENGINE_DONE (wParam the kind). SendMessage from the
// worker waits until the window's thread has handled the message, which
// that thread does whenever it pumps messages (also while it waits for the
// job event with MsgWaitForMultipleObjects). A window that no longer exists
// answers 0.
//
// A presence check reports every file it checked, and a send that crosses
// threads costs more than the check of a file: a file found, missing or
// changed (what the check's windows only show; the job's log keeps the
// missing and changed ones) reaches the window at most once an interval.
// The first and the last file of a check, and any other outcome, always do.
class CWindowListener : public IEngineListener {
 public:
  static constexpr DWORD kCheckInterval = 100;  // milliseconds

  explicit CWindowListener(HWND window) : window_(window) {}

  int Event(int code, const EngineEventRecord& record) override {
    if (!IsWindow(window_)) return EngineAnswer::kGoOn;
    if (code == EngineEvent::kItemChecked && OnlyShown(record.code) && record.index != 0 &&
        record.index + 1 < record.total) {
      const DWORD now = GetTickCount();
      if (now - checkSentAt_ < kCheckInterval) return EngineAnswer::kGoOn;
      checkSentAt_ = now;
    } else if (code == EngineEvent::kItemChecked) {
      checkSentAt_ = GetTickCount();
    }
    return static_cast<int>(
        SendMessageW(window_, WM_ENGINE_EVENT, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&record)));
  }
  void Done(int kind, const EngineEventRecord& record) override {
    if (IsWindow(window_))
      SendMessageW(window_, WM_ENGINE_DONE, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&record));
  }

 private:
  static bool OnlyShown(std::int32_t outcome) {
    return outcome == 0 || outcome == kFileTimeUnreadable || outcome == kFileTimeDiffers;
  }

  HWND window_;
  DWORD checkSentAt_ = 0;  // when the last file check went to the window
};
