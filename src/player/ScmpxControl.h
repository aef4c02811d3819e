#pragma once

#include "base/Result.h"
#include "platform/WindowMessaging.h"
#include "player/PlayerChannel.h"

// The channel to SCMPX's main window (class "SCMPX"). It differs from
// Winamp's where SCMPX does: names travel one byte per message, the transport
// is posted with lParam 1, there is a start-playing request and no pause, no
// playlist position to set and no time to jump to, an entry is read as its
// file path, and it plays MPEG audio only.
class CScmpxControl : public CPlayerChannel {
 public:
  explicit CScmpxControl(platform::IWindowMessaging& messaging = platform::WindowMessaging())
      : CPlayerChannel(messaging, player::kScmpxClass) {}

  std::string ProgramPath(const SystemDataRecord& settings) const override;
  Result StartPlaying();
  // Sends every byte of the path sign-extended, then a zero; paths that are
  // empty or longer than 260 bytes are refused before anything is sent.
  Result AddFile(const char* path) override;
  // PlayerCommand 0 to 4; pause sends nothing.
  Result Transport(int command) override;
  bool CanTransport(int command) const override;
  Result SetPlaylistPosition(int index) override;
  Result JumpToTime(int milliseconds) override;
  // The entry's file path into buffer, which holds player::kEntryTextSize bytes.
  Result ReadEntryFile(int index, char* buffer);
  // The file name of the entry's path, without folder and extension.
  Result ReadEntryName(int index, std::string* name) override;

  // Clear; start playing afterwards, also when nothing was added.
  Result BeginReplace() override;
  Result StartReplaced(bool added) override;
  // SCMPX is left where it is.
  void BringForward() override {}
  // MPEG items (and APE ones, as ever); FLAC, Vorbis, Opus, AAC and ALAC
  // items are not for SCMPX.
  bool Plays(const MediaItemRecord& item) const override { return item.streamFacts.coding == StreamFacts::kCodingMpeg; }
};
