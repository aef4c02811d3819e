#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/win/ScreenShot.h"

// Plays the part of the user in a modal window of this thread: each tick
// of a thread timer runs the next step, from inside the window's own modal
// loop. When the steps are done and the window is still up, the rescue
// runs on every later tick, so a test that fails cannot hang the run.
class ModalScript {
 public:
  using Step = std::function<void()>;

  ModalScript(std::vector<Step> steps, Step rescue) : steps_(std::move(steps)), rescue_(std::move(rescue)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 40, &ModalScript::Tick);
  }
  ~ModalScript() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // How many of the steps ran; the rescue counts apart.
  std::size_t done() const { return next_; }
  int rescues() const { return rescues_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript* self = current_;
    if (!self || self->busy_) return;
    self->busy_ = true;  // a step may pump messages itself
    if (self->next_ < self->steps_.size()) {
      self->steps_[self->next_++]();
    } else if (++self->idle_ > 25 && self->rescue_) {
      ++self->rescues_;
      self->rescue_();
    }
    self->busy_ = false;
  }

  static inline ModalScript* current_ = nullptr;
  std::vector<Step> steps_;
  Step rescue_;
  std::size_t next_ = 0;
  int idle_ = 0;
  int rescues_ = 0;
  bool busy_ = false;
  UINT_PTR timer_ = 0;
};

// Writes the screen's pixels under the window as a 24-bit BMP file beside
// the test program, for a person to look at.
inline bool WriteWindowBitmap(HWND window, const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring file(path);
  file = file.substr(0, file.find_last_of(L'\\') + 1) + name;
  return shots::WriteWindowArea(window, file);
}
