#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>

#include "ui/Text.h"

// Answers the modal dialogs a command opens on this thread: a thread timer
// fires inside the dialog's own message loop, finds the dialog (#32770) and
// runs the next step on it. A step answers false to be tried again at the
// next tick (the dialog is not up yet, or not the one it wants).
class DialogDriver {
 public:
  using Step = std::function<void(HWND dialog)>;

  DialogDriver() {
    Current() = this;
    timer_ = SetTimer(nullptr, 0, 30, &DialogDriver::Tick);
  }
  ~DialogDriver() {
    KillTimer(nullptr, timer_);
    Current() = nullptr;
  }
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  void Then(Step step) { steps_.push_back(std::move(step)); }
  bool done() const { return steps_.empty(); }
  int dialogsSeen = 0;

  // Helpers for the steps.
  static std::string Text(HWND dialog, int id) { return ui::WindowText(GetDlgItem(dialog, id)); }
  static void SetText(HWND dialog, int id, const std::string& cp932) {
    ui::SetWindowText(GetDlgItem(dialog, id), cp932);
  }
  static void Press(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  static HWND FindDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &DialogDriver::IsDialog, reinterpret_cast<LPARAM>(&found));
    return found;
  }

 private:
  static BOOL CALLBACK IsDialog(HWND hwnd, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  static DialogDriver*& Current() {
    static DialogDriver* current = nullptr;
    return current;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* self = Current();
    if (!self || self->steps_.empty() || self->running_) return;
    const HWND dialog = FindDialog();
    if (!dialog) return;
    // A step may press a button that ends the dialog: take it off first.
    Step step = std::move(self->steps_.front());
    self->steps_.pop_front();
    self->running_ = true;
    step(dialog);
    self->running_ = false;
  }

  UINT_PTR timer_ = 0;
  bool running_ = false;
  std::deque<Step> steps_;
};
