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

namespace {

// Copies size bytes of the text whose address the player gives; on a failed
// copy the buffer is left holding an empty text of either width.
Result CopyEntryText(platform::IWindowMessaging& messaging, platform::WindowHandle window, int index,
                     std::intptr_t request, void* buffer, std::size_t size) {
  if (buffer == nullptr) return kPlayerNullArgument;
  const std::intptr_t address = messaging.Send(window, kWmUser, static_cast<std::uintptr_t>(index), request);
  if (address == 0) return kPlayerNullEntry;
  const std::uint32_t processId = messaging.OwningProcess(window);
  if (processId == 0) return kPlayerCannotOpenProcess;
  const platform::ProcessRead read =
      messaging.ReadProcessMemory(processId, static_cast<std::uintptr_t>(address), buffer, size);
  if (read != platform::ProcessRead::kDone) {
    // A failed copy may have left part of a text.
    static_cast<char*>(buffer)[0] = '\0';
    static_cast<char*>(buffer)[1] = '\0';
    return read == platform::ProcessRead::kCannotOpen ? kPlayerCannotOpenProcess : kPlayerCannotReadProcess;
  }
  return kResultOk;
}

}  // namespace

Result ReadEntryText(platform::IWindowMessaging& messaging, platform::WindowHandle window, int index,
                     std::intptr_t request, char* buffer) {
  const Result copied = CopyEntryText(messaging, window, index, request, buffer, kEntryTextSize);
  // The player's text need not end within the copy; ours always does.
  if (copied == kResultOk) buffer[kEntryTextSize - 1] = '\0';
  return copied;
}

Result ReadEntryTextWide(platform::IWindowMessaging& messaging, platform::WindowHandle window, int index,
                         std::intptr_t request, char16_t* buffer) {
  const Result copied = CopyEntryText(messaging, window, index, request, buffer, kEntryTextSize * sizeof(char16_t));
  if (copied == kResultOk) buffer[kEntryTextSize - 1] = u'\0';
  return copied;
}

}  // namespace player
