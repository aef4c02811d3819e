#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Result.h"
#include "catalogue/MediaItem.h"
#include "platform/WindowMessaging.h"
#include "player/PlayerMessages.h"
#include "settings/SystemData.h"

// The channel to an outside player's main window, whichever player it is:
// each channel keeps its player's protocol, so play dispatch and the player
// toolbar never ask which one they talk to. Made for one action: find, a few
// messages, dropped. Every operation but Find and IsRunning answers
// kPlayerNoWindow until Find has stored a live window; one the player does
// not offer answers kPlayerNoSuchCommand and sends nothing.
class IPlayerChannel {
 public:
  virtual ~IPlayerChannel() = default;

  // Stores the window found, or none.
  virtual Result Find() = 0;
  virtual bool IsRunning() = 0;
  virtual platform::WindowHandle window() const = 0;
  // The player's program path in the settings, to start it with.
  virtual std::string ProgramPath(const SystemDataRecord& settings) const = 0;

  virtual Result ClearPlaylist() = 0;
  // Appends the file by its code page 932 path.
  virtual Result AddFile(const char* path) = 0;
  // Appends the file by its whole path where the running player takes one;
  // kPlayerNoSuchCommand, nothing sent, where it does not.
  virtual Result AddWholeFile(const platform::WholePath& path) = 0;
  // PlayerCommand 0 to 4. A command the player lacks (CanTransport false)
  // sends nothing.
  virtual Result Transport(int command) = 0;
  virtual bool CanTransport(int command) const = 0;
  virtual Result GetPlaylistPosition(int* index) = 0;
  virtual Result GetPlaylistLength(int* count) = 0;
  virtual Result GetPosition(int* milliseconds) = 0;
  // Seconds; 0 or less when the player has no track.
  virtual Result GetTrackLength(int* seconds) = 0;
  virtual Result SetPlaylistPosition(int index) = 0;
  virtual Result JumpToTime(int milliseconds) = 0;
  // What a playlist shows for entry index, as a whole text (UTF-8).
  virtual Result ReadEntryName(int index, std::string* name) = 0;

  // Replacing the playlist, as play dispatch does it: BeginReplace before the
  // files are added, StartReplaced after them (added: whether any was).
  virtual Result BeginReplace() = 0;
  virtual Result StartReplaced(bool added) = 0;
  // Restores and raises the player's window where the player is raised at
  // all (the settings' bring-forward bit is Winamp's).
  virtual void BringForward() = 0;
  // Whether the player plays an item of that coding; play dispatch hands
  // it no other.
  virtual bool Plays(const MediaItemRecord& /*item*/) const { return true; }
};

// The channel of the settings' player kind; nullptr for the kinds started
// through their command line.
std::unique_ptr<IPlayerChannel> MakePlayerChannel(std::uint32_t playerWord,
                                                  platform::IWindowMessaging& messaging = platform::WindowMessaging());

// What both channels do alike: the window found by its class, the guard, the
// playlist's clearing and the queries answered in one sent message.
class CPlayerChannel : public IPlayerChannel {
 public:
  CPlayerChannel(const CPlayerChannel&) = delete;
  CPlayerChannel& operator=(const CPlayerChannel&) = delete;

  Result Find() override;
  bool IsRunning() override;
  platform::WindowHandle window() const override { return window_; }
  Result ClearPlaylist() override;
  // Takes no whole names.
  Result AddWholeFile(const platform::WholePath& path) override;
  Result GetPlaylistPosition(int* index) override;
  Result GetPlaylistLength(int* count) override;
  Result GetPosition(int* milliseconds) override;
  Result GetTrackLength(int* seconds) override;

 protected:
  CPlayerChannel(platform::IWindowMessaging& messaging, const char* windowClass)
      : messaging_(messaging), windowClass_(windowClass) {}
  // The guard of every operation but Find and IsRunning.
  Result Guard() { return player::GuardWindow(messaging_, &window_); }
  Result Query(std::uintptr_t wParam, std::intptr_t request, int* answer);

  platform::IWindowMessaging& messaging_;
  platform::WindowHandle window_ = 0;

 private:
  const char* windowClass_;
};
