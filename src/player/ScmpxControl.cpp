#include "player/ScmpxControl.h"

#include <cstring>

#include "base/results/PlayerResults.h"

using namespace player;

namespace {

// WM_COMMAND ids by PlayerCommand; 0 for pause, which SCMPX does not have.
constexpr std::uintptr_t kTransportIds[] = {40024, 40021, 0, 40022, 40023};

}  // namespace

Result CScmpxControl::Find() {
  window_ = messaging_.FindByClass(kScmpxClass);
  return window_ != 0 ? kResultOk : kPlayerNoWindow;
}

bool CScmpxControl::IsRunning() { return messaging_.FindByClass(kScmpxClass) != 0; }

Result CScmpxControl::ClearPlaylist() {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  messaging_.Send(window_, kWmUser, 0, kRequestClearPlaylist);
  return kResultOk;
}

Result CScmpxControl::StartPlaying() {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  messaging_.Send(window_, kWmUser, 0, kRequestStartPlaying);
  return kResultOk;
}

Result CScmpxControl::AddFile(const char* path) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  if (path == nullptr) return kPlayerNullArgument;
  const std::size_t length = std::strlen(path);
  if (length == 0 || length > kScmpxMaxName) return kPlayerBadFileName;
  // The zero that ends the path is sent too: it ends the name over there.
  for (std::size_t i = 0; i <= length; ++i) {
    // Sign-extended as a 32-bit value: 0x80 to 0xFF arrive as 0xFFFFFF80 to 0xFFFFFFFF.
    const std::int32_t extended = static_cast<signed char>(path[i]);
    messaging_.Send(window_, kWmUser, static_cast<std::uint32_t>(extended), kRequestAddFile);
  }
  return kResultOk;
}

Result CScmpxControl::Transport(int command) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  if (command < 0 || command >= static_cast<int>(sizeof kTransportIds / sizeof kTransportIds[0]))
    return kPlayerNoSuchCommand;
  if (command == kPlayerPause) return kResultOk;
  messaging_.Post(window_, kWmCommand, kTransportIds[command], 1);
  return kResultOk;
}

Result CScmpxControl::Query(std::uintptr_t wParam, std::intptr_t request, int* answer) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  if (answer == nullptr) return kPlayerNullArgument;
  *answer = static_cast<int>(messaging_.Send(window_, kWmUser, wParam, request));
  return kResultOk;
}

Result CScmpxControl::GetPlaylistPosition(int* index) { return Query(0, kRequestPlaylistPosition, index); }
Result CScmpxControl::GetPlaylistLength(int* count) { return Query(0, kRequestPlaylistLength, count); }
Result CScmpxControl::GetPosition(int* milliseconds) { return Query(0, kRequestPosition, milliseconds); }
Result CScmpxControl::GetTrackLength(int* seconds) { return Query(1, kRequestPosition, seconds); }

Result CScmpxControl::ReadEntryFile(int index, char* buffer) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  return ReadEntryText(messaging_, window_, index, kRequestEntryFile, buffer);
}
