#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/WindowMessaging.h"

// Windows of pretend players for the channel tests: each has a class, an
// owning process and an answer function, and records every message it
// gets. Process memory is a map of blocks by address.
class FakeWindowMessaging : public platform::IWindowMessaging {
 public:
  struct Message {
    enum Kind { kSend, kPost, kCopyData } kind;
    std::uint32_t message;  // WM_COPYDATA (0x4A) for kCopyData
    std::uintptr_t wParam;
    std::intptr_t lParam;  // the copy-data kind for kCopyData
    std::string data;      // the copied bytes for kCopyData
    bool operator==(const Message& other) const {
      return kind == other.kind && message == other.message && wParam == other.wParam && lParam == other.lParam &&
             data == other.data;
    }
    friend void PrintTo(const Message& m, std::ostream* out) {
      static const char* const kinds[] = {"send", "post", "copydata"};
      *out << kinds[m.kind] << " 0x" << std::hex << m.message << " w=0x" << m.wParam << " l=0x" << m.lParam << std::dec;
      if (m.kind == kCopyData) *out << " data of " << m.data.size() << " bytes";
    }
  };
  using Answer = std::function<std::intptr_t(const Message&)>;

  struct Window {
    std::string className;
    std::uint32_t processId = 0;
    bool alive = true;
    bool minimised = false;
    bool hung = false;  // timed sends give up; plain sends are still answered
    unsigned lastTimeoutMs = 0;
    Answer answer;
    std::vector<Message> received;
  };

  // A new live window; answers 0 to everything unless answer says otherwise.
  platform::WindowHandle AddWindow(const std::string& className, std::uint32_t processId = 1234,
                                   Answer answer = nullptr);
  void Close(platform::WindowHandle window) { windows_.at(window).alive = false; }
  Window& window(platform::WindowHandle handle) { return windows_.at(handle); }

  // Memory of a process: size bytes readable from address on.
  void MapMemory(std::uint32_t processId, std::uintptr_t address, const std::string& bytes);
  bool openFails = false;

  std::vector<std::string> calls;  // "find CLASS", "foreground", ... in order
  std::size_t reads = 0;
  std::size_t timeouts = 0;  // timed sends that gave up

  platform::WindowHandle FindByClass(const char* className) override;
  bool IsWindow(platform::WindowHandle window) override;
  std::intptr_t Send(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
  bool SendWithTimeout(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam, unsigned timeoutMs, std::intptr_t* answer) override;
  bool Post(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  std::intptr_t SendCopyData(platform::WindowHandle window, std::uintptr_t kind, const void* data,
                             std::uint32_t size) override;
  std::uint32_t OwningProcess(platform::WindowHandle window) override;
  platform::ProcessRead ReadProcessMemory(std::uint32_t processId, std::uintptr_t address, void* buffer,
                                          std::size_t size) override;
  bool IsMinimised(platform::WindowHandle window) override;
  bool SetForeground(platform::WindowHandle window) override;

 private:
  Window* Live(platform::WindowHandle window);
  std::intptr_t Deliver(platform::WindowHandle window, Message message);

  std::map<platform::WindowHandle, Window> windows_;
  platform::WindowHandle next_ = 0x1000;
  std::map<std::uint32_t, std::map<std::uintptr_t, std::string>> memory_;
};
