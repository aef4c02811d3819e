#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WindowMessaging.h"

namespace player {

// How long the player toolbar waits for one answer of the player.
constexpr unsigned kPlayerAnswerTimeoutMs = 300;

// The window messaging of the player toolbar: every send waits at most
// timeoutMs for the player's answer. After the first send that gave up,
// later sends are not tried at all (they answer 0), so one action waits for
// a hung player once, not once per message.
class CTimedMessaging : public platform::IWindowMessaging {
 public:
  explicit CTimedMessaging(platform::IWindowMessaging& inner, unsigned timeoutMs = kPlayerAnswerTimeoutMs)
      : inner_(inner), timeoutMs_(timeoutMs) {}

  bool TimedOut() const { return timedOut_; }

  platform::WindowHandle FindByClass(const char* className) override { return inner_.FindByClass(className); }
  bool IsWindow(platform::WindowHandle window) override { return inner_.IsWindow(window); }
  std::intptr_t Send(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
  bool SendWithTimeout(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam, unsigned timeoutMs, std::intptr_t* answer) override;
  bool Post(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
            std::intptr_t lParam) override {
    return inner_.Post(window, message, wParam, lParam);
  }
  // Only Winamp's file appending uses it, which the toolbar never does.
  std::intptr_t SendCopyData(platform::WindowHandle window, std::uintptr_t kind, const void* data,
                             std::uint32_t size) override {
    return inner_.SendCopyData(window, kind, data, size);
  }
  std::uint32_t OwningProcess(platform::WindowHandle window) override { return inner_.OwningProcess(window); }
  platform::ProcessRead ReadProcessMemory(std::uint32_t processId, std::uintptr_t address, void* buffer,
                                          std::size_t size) override {
    return inner_.ReadProcessMemory(processId, address, buffer, size);
  }
  bool IsMinimised(platform::WindowHandle window) override { return inner_.IsMinimised(window); }
  bool SetForeground(platform::WindowHandle window) override { return inner_.SetForeground(window); }

 private:
  platform::IWindowMessaging& inner_;
  unsigned timeoutMs_;
  bool timedOut_ = false;
};

}  // namespace player
