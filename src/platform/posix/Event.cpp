/*
 * Lets one thread wake another through a flag: Set raises it and wakes one waiter, and the Wait
 * that sees it lowers it again, so several Sets before a Wait count as one.
 */
#include "platform/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

struct Event::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool set = false;
};

Event::Event() : state_(new State) {}
Event::~Event() = default;

void Event::Set() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->set = true;
  }
  state_->changed.notify_one();
}

bool Event::Wait(std::uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  // Tested again after every wake-up, since a wait can end without a Set.
  auto isSet = [this] { return state_->set; };
  if (milliseconds == kInfinite)
    state_->changed.wait(lock, isSet);
  else if (!state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), isSet))
    return false;
  state_->set = false;
  return true;
}

void* Event::NativeHandle() const { return nullptr; }

}  // namespace platform
