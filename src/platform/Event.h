#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// An auto-reset event: Set wakes one waiter (or the next one to wait), and
// a successful wait resets it. Engine jobs signal one when they end; the
// frame waits for it while it keeps its message loop running, which is
// why the Windows backend offers its native handle.
class Event {
 public:
  Event();
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  // True when the event was set within the time; kInfinite waits for ever.
  bool Wait(std::uint32_t milliseconds);
  // The Win32 event handle on Windows, nullptr elsewhere.
  void* NativeHandle() const;

  static constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
