#include "player/TimedMessaging.h"

namespace player {

std::intptr_t CTimedMessaging::Send(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  std::intptr_t answer = 0;
  SendWithTimeout(window, message, wParam, lParam, timeoutMs_, &answer);
  return answer;
}

bool CTimedMessaging::SendWithTimeout(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam, unsigned timeoutMs, std::intptr_t* answer) {
  if (timedOut_) return false;
  if (inner_.SendWithTimeout(window, message, wParam, lParam, timeoutMs, answer)) return true;
  // A window that went away is not a hung one: the channel's guard tells
  // that apart and answers "no window" by itself.
  if (inner_.IsWindow(window)) timedOut_ = true;
  return false;
}

}  // namespace player
