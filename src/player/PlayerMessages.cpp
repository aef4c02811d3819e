#include "player/PlayerMessages.h"

#include "base/results/PlayerResults.h"

namespace player {

Result GuardWindow(platform::IWindowMessaging& messaging, platform::WindowHandle* window) {
  if (*window == 0) return kPlayerNoWindow;
  if (!messaging.IsWindow(*window)) {
    *window = 0;
    return kPlayerNoWindow;
  }
  return kResultOk;
}

Result ReadEntryText(platform::IWindowMessaging& messaging, platform::WindowHandle window, int index,
                     std::intptr_t request, char* buffer) {
  if (buffer == nullptr) return kPlayerNullArgument;
  const std::intptr_t address = messaging.Send(window, kWmUser, static_cast<std::uintptr_t>(index), request);
  if (address == 0) return kPlayerNullEntry;
  const std::uint32_t processId = messaging.OwningProcess(window);
  if (processId == 0) return kPlayerCannotOpenProcess;
  const platform::ProcessRead read =
      messaging.ReadProcessMemory(processId, static_cast<std::uintptr_t>(address), buffer, kEntryTextSize);
  if (read != platform::ProcessRead::kDone) {
    buffer[0] = '\0';  // a failed copy may have left part of a text
    return read == platform::ProcessRead::kCannotOpen ? kPlayerCannotOpenProcess : kPlayerCannotReadProcess;
  }
  // The player's text need not end within the copy; ours always does.
  buffer[kEntryTextSize - 1] = '\0';
  return kResultOk;
}

}  // namespace player
