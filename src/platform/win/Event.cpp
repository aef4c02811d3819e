/*
 * Wraps a Win32 auto-reset event: one Set lets one Wait through, and several Sets before a Wait
 * count as one.
 */
#include "platform/Event.h"

#include <windows.h>

#include <new>

namespace platform {

struct Event::State {
  HANDLE handle;
};

Event::Event() : state_(new State{CreateEventW(nullptr, FALSE, FALSE, nullptr)}) {
  if (state_->handle == nullptr) throw std::bad_alloc();
}

Event::~Event() { CloseHandle(state_->handle); }

void Event::Set() { SetEvent(state_->handle); }

bool Event::Wait(std::uint32_t milliseconds) {
  // A timeout gives false, and 0 milliseconds tests the event without blocking.
  return WaitForSingleObject(state_->handle, milliseconds == kInfinite ? INFINITE : milliseconds) == WAIT_OBJECT_0;
}

void* Event::NativeHandle() const { return state_->handle; }

}  // namespace platform
