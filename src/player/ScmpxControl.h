#pragma once

#include "base/Result.h"
#include "platform/WindowMessaging.h"
#include "player/PlayerMessages.h"

// The channel to SCMPX's main window (class "SCMPX"). Made for one action,
// like CWinampControl; it differs where SCMPX does: names travel one byte per
// message, the transport is posted with lParam 1, there is a start-playing
// request and no pause, and an entry is read as its file path.
class CScmpxControl {
 public:
  explicit CScmpxControl(platform::IWindowMessaging& messaging = platform::WindowMessaging()) : messaging_(messaging) {}
  CScmpxControl(const CScmpxControl&) = delete;
  CScmpxControl& operator=(const CScmpxControl&) = delete;

  Result Find();
  bool IsRunning();

  Result ClearPlaylist();
  Result StartPlaying();
  // Sends every byte of the path sign-extended, then a zero; paths that are
  // empty or longer than 260 bytes are refused before anything is sent.
  Result AddFile(const char* path);
  // PlayerCommand 0 to 4; pause sends nothing.
  Result Transport(int command);
  Result GetPlaylistPosition(int* index);
  Result GetPlaylistLength(int* count);
  Result GetPosition(int* milliseconds);
  Result GetTrackLength(int* seconds);
  // The entry's file path into buffer, which holds player::kEntryTextSize bytes.
  Result ReadEntryFile(int index, char* buffer);

  platform::WindowHandle window() const { return window_; }

 private:
  Result Query(std::uintptr_t wParam, std::intptr_t request, int* answer);

  platform::IWindowMessaging& messaging_;
  platform::WindowHandle window_ = 0;
};
