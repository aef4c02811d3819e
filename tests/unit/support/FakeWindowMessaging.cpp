/*
 * Plays the window system for tests: windows and process memory live in maps that the test fills,
 * and the interface's calls are answered from them. Live is the gate for the calls that take a
 * handle, and a closed window stays in the map but counts as gone. Send, SendWithTimeout, Post and
 * SendCopyData all end in Deliver, which records the message and then asks the window's answer
 * function.
 */
#include "support/FakeWindowMessaging.h"

#include <cstring>

// Handles start at 0x1000 and go up by 0x10, so the second window is 0x1010. None is 0, the value
// FindByClass returns for no match.
platform::WindowHandle FakeWindowMessaging::AddWindow(const std::string& className, std::uint32_t processId,
                                                      Answer answer) {
  const platform::WindowHandle handle = next_;
  next_ += 0x10;
  Window& window = windows_[handle];
  window.className = className;
  window.processId = processId;
  window.answer = std::move(answer);
  return handle;
}

// Mapping the same address of a process again replaces the earlier block.
void FakeWindowMessaging::MapMemory(std::uint32_t processId, std::uintptr_t address, const std::string& bytes) {
  memory_[processId][address] = bytes;
}

FakeWindowMessaging::Window* FakeWindowMessaging::Live(platform::WindowHandle window) {
  auto found = windows_.find(window);
  return found != windows_.end() && found->second.alive ? &found->second : nullptr;
}

std::intptr_t FakeWindowMessaging::Deliver(platform::WindowHandle handle, Message message) {
  Window* window = Live(handle);
  if (window == nullptr) return 0;
  // Recorded before the answer runs, so an answer function that looks at received finds the
  // current message there already.
  window->received.push_back(message);
  return window->answer ? window->answer(message) : 0;
}

platform::WindowHandle FakeWindowMessaging::FindByClass(const char* className) {
  calls.push_back(std::string("find ") + className);
  // The map is ordered by handle, so of several live windows with one class the one added first is
  // found.
  for (const auto& entry : windows_)
    if (entry.second.alive && entry.second.className == className) return entry.first;
  return 0;
}

bool FakeWindowMessaging::IsWindow(platform::WindowHandle window) { return Live(window) != nullptr; }

std::intptr_t FakeWindowMessaging::Send(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  return Deliver(window, {Message::kSend, message, wParam, lParam, {}});
}

bool FakeWindowMessaging::SendWithTimeout(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam, unsigned timeoutMs, std::intptr_t* answer) {
  Window* live = Live(window);
  if (live == nullptr) return false;
  // Kept before the hung test, so the timeout asked for can be checked even when the send gives
  // up.
  live->lastTimeoutMs = timeoutMs;
  // A hung window gets no message: received does not grow and *answer keeps its old value.
  if (live->hung) {
    ++timeouts;
    return false;
  }
  *answer = Deliver(window, {Message::kSend, message, wParam, lParam, {}});
  return true;
}

bool FakeWindowMessaging::Post(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  if (Live(window) == nullptr) return false;
  // The answer function runs at once, inside Post, and its result is dropped.
  Deliver(window, {Message::kPost, message, wParam, lParam, {}});
  return true;
}

std::intptr_t FakeWindowMessaging::SendCopyData(platform::WindowHandle window, std::uintptr_t kind, const void* data,
                                                std::uint32_t size) {
  // The bytes are copied by size, zeros included, so the record stays valid after the caller's
  // buffer is gone.
  return Deliver(window, {Message::kCopyData, 0x4A, 0, static_cast<std::intptr_t>(kind),
                          std::string(static_cast<const char*>(data), size)});
}

std::uint32_t FakeWindowMessaging::OwningProcess(platform::WindowHandle window) {
  Window* live = Live(window);
  return live ? live->processId : 0;
}

platform::ProcessRead FakeWindowMessaging::ReadProcessMemory(std::uint32_t processId, std::uintptr_t address,
                                                             void* buffer, std::size_t size) {
  // Counts every attempt, also those that fail.
  ++reads;
  if (openFails) return platform::ProcessRead::kCannotOpen;
  auto process = memory_.find(processId);
  if (process == memory_.end()) return platform::ProcessRead::kCannotOpen;
  for (const auto& block : process->second) {
    if (address < block.first || address - block.first > block.second.size()) continue;
    const std::size_t offset = address - block.first;
    // A read is all or nothing: with 16 bytes mapped at 0x2000, reading 8 at 0x200C finds only 4
    // left and copies none.
    if (block.second.size() - offset < size) return platform::ProcessRead::kCannotRead;
    std::memcpy(buffer, block.second.data() + offset, size);
    return platform::ProcessRead::kDone;
  }
  return platform::ProcessRead::kCannotRead;
}

bool FakeWindowMessaging::IsMinimised(platform::WindowHandle window) {
  Window* live = Live(window);
  return live && live->minimised;
}

bool FakeWindowMessaging::SetForeground(platform::WindowHandle window) {
  // Logged even when the window is gone and the call returns false.
  calls.push_back("foreground");
  return Live(window) != nullptr;
}
