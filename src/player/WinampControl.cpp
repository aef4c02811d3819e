#include "player/WinampControl.h"

#include <cstring>

#include "base/results/PlayerResults.h"

using namespace player;

namespace {

// WM_COMMAND ids of Winamp's buttons: previous, play, pause, stop, next, then
// two rows of further ones.
constexpr std::uintptr_t kTransportIds[] = {40044, 40045, 40046, 40047, 40048, 40144, 40145, 40146,
                                            40147, 40148, 40154, 40155, 40156, 40157, 40158};

}  // namespace

Result CWinampControl::Find() {
  window_ = messaging_.FindByClass(kWinampClass);
  return window_ != 0 ? kResultOk : kPlayerNoWindow;
}

bool CWinampControl::IsRunning() { return messaging_.FindByClass(kWinampClass) != 0; }

Result CWinampControl::ClearPlaylist() {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  messaging_.Send(window_, kWmUser, 0, kRequestClearPlaylist);
  return kResultOk;
}

Result CWinampControl::AddFile(const char* path) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  if (path == nullptr) return kPlayerNullArgument;
  const std::uint32_t size = static_cast<std::uint32_t>(std::strlen(path) + 1);
  messaging_.SendCopyData(window_, kRequestAddFile, path, size);
  return kResultOk;
}

Result CWinampControl::SetPlaylistPosition(int index) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  messaging_.Send(window_, kWmUser, static_cast<std::uintptr_t>(index), kRequestSetPlaylistPosition);
  return kResultOk;
}

Result CWinampControl::Transport(int command) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  if (command < 0 || command >= static_cast<int>(sizeof kTransportIds / sizeof kTransportIds[0]))
    return kPlayerNoSuchCommand;
  messaging_.Send(window_, kWmCommand, kTransportIds[command], 0);
  return kResultOk;
}

Result CWinampControl::Query(std::uintptr_t wParam, std::intptr_t request, int* answer) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  if (answer == nullptr) return kPlayerNullArgument;
  *answer = static_cast<int>(messaging_.Send(window_, kWmUser, wParam, request));
  return kResultOk;
}

Result CWinampControl::GetPlaylistPosition(int* index) { return Query(0, kRequestPlaylistPosition, index); }
Result CWinampControl::GetPlaylistLength(int* count) { return Query(0, kRequestPlaylistLength, count); }
Result CWinampControl::GetPosition(int* milliseconds) { return Query(0, kRequestPosition, milliseconds); }
Result CWinampControl::GetTrackLength(int* seconds) { return Query(1, kRequestPosition, seconds); }

Result CWinampControl::JumpToTime(int milliseconds) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  const std::intptr_t answer =
      messaging_.Send(window_, kWmUser, static_cast<std::uintptr_t>(milliseconds), kRequestJumpToTime);
  // The player answers in an int; a 64-bit answer keeps only those bits.
  switch (static_cast<std::int32_t>(answer)) {
    case -1: return kPlayerJumpNotPlaying;
    case 0: return kResultOk;
    case 1: return kPlayerJumpPastEnd;
    default: return kPlayerJumpOther;
  }
}

Result CWinampControl::ReadEntryTitle(int index, char* buffer) {
  if (const Result guard = GuardWindow(messaging_, &window_); Failed(guard)) return guard;
  return ReadEntryText(messaging_, window_, index, kRequestEntryTitle, buffer);
}
