#pragma once

#include "base/Result.h"
#include "platform/WindowMessaging.h"
#include "player/PlayerMessages.h"

// The channel to Winamp's main window (class "Winamp v1.x"). Made for one
// action: find, a few messages, dropped. Every operation but Find and
// IsRunning answers kPlayerNoWindow until Find has stored a live window.
class CWinampControl {
 public:
  explicit CWinampControl(platform::IWindowMessaging& messaging = platform::WindowMessaging())
      : messaging_(messaging) {}
  virtual ~CWinampControl() = default;
  CWinampControl(const CWinampControl&) = delete;
  CWinampControl& operator=(const CWinampControl&) = delete;

  // Stores the window found, or none.
  Result Find();
  bool IsRunning();

  Result ClearPlaylist();
  // Appends the file in one copy-data record (kind 100, the path with its zero).
  Result AddFile(const char* path);
  Result SetPlaylistPosition(int index);
  // PlayerCommand 0 to 4; 5 to 14 are Winamp's further buttons.
  Result Transport(int command);
  Result GetPlaylistPosition(int* index);
  Result GetPlaylistLength(int* count);
  Result GetPosition(int* milliseconds);
  // Seconds; 0 or less when the player has no track.
  Result GetTrackLength(int* seconds);
  Result JumpToTime(int milliseconds);
  // The entry's title into buffer, which holds player::kEntryTextSize bytes.
  Result ReadEntryTitle(int index, char* buffer);

  platform::WindowHandle window() const { return window_; }

 private:
  Result Query(std::uintptr_t wParam, std::intptr_t request, int* answer);

  platform::IWindowMessaging& messaging_;
  platform::WindowHandle window_ = 0;
};
