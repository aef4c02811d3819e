#pragma once

#include "base/Result.h"
#include "platform/WindowMessaging.h"
#include "player/PlayerChannel.h"

// The channel to Winamp's main window (class "Winamp v1.x"): a file travels
// in one copy-data record, the transport is sent, the playlist position can
// be set and a time jumped to, and an entry is read as its title.
class CWinampControl : public CPlayerChannel {
 public:
  explicit CWinampControl(platform::IWindowMessaging& messaging = platform::WindowMessaging())
      : CPlayerChannel(messaging, player::kWinampClass) {}

  std::string ProgramPath(const SystemDataRecord& settings) const override;
  // Appends the file in one copy-data record (kind 100, the path with its zero).
  Result AddFile(const char* path) override;
  // From version 5.3 on: one copy-data record of kind 1100, the path in
  // UTF-16 with its zero.
  Result AddWholeFile(const platform::WholePath& path) override;
  // The running Winamp's version (asked once); 0 when it does not say.
  std::intptr_t Version();
  Result SetPlaylistPosition(int index) override;
  // PlayerCommand 0 to 4; 5 to 14 are Winamp's further buttons.
  Result Transport(int command) override;
  bool CanTransport(int command) const override;
  Result JumpToTime(int milliseconds) override;
  // The entry's title into buffer, which holds player::kEntryTextSize bytes.
  Result ReadEntryTitle(int index, char* buffer);
  // The title, read in UTF-16 (request 213) from version 5.3 on, else as
  // the code page 932 one.
  Result ReadEntryName(int index, std::string* name) override;

  // Stop, then clear; play once files were added.
  Result BeginReplace() override;
  Result StartReplaced(bool added) override;
  void BringForward() override;

 private:
  std::intptr_t version_ = -1;  // not asked yet
};
