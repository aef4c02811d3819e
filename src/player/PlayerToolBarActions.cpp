/*
 * Turns toolbar clicks into calls on a channel made from the player word, and tests or rewrites
 * that word's kind bits in the settings. The sending functions build a FoundPlayer, which puts a
 * time limit around the messaging and looks for the window first, so an absent player turns them
 * into no-ops with nothing reported. TransportEnabled asks through the given messaging directly.
 * The choice functions rest on ProgramField, which ties a kind to its path field.
 */
#include "player/PlayerToolBarActions.h"

#include <memory>

#include "base/Result.h"
#include "base/TextField.h"
#include "player/PlayerChannel.h"
#include "player/TimedMessaging.h"

namespace player {

namespace {

// The chosen player's channel with its window found, or none.
class FoundPlayer {
 public:
  FoundPlayer(std::uint32_t playerWord, platform::IWindowMessaging& messaging, unsigned timeoutMs)
      : timed_(messaging, timeoutMs), channel_(MakePlayerChannel(playerWord, timed_)) {
    // A channel without a window is dropped, so one bool test covers both an unsupported kind and
    // a player that is not running.
    if (channel_ && Failed(channel_->Find())) channel_.reset();
  }
  IPlayerChannel* operator->() const { return channel_.get(); }
  explicit operator bool() const { return channel_ != nullptr; }

 private:
  // Must stay declared before channel_: members are built in this order, and the channel is made
  // on timed_.
  CTimedMessaging timed_;
  std::unique_ptr<IPlayerChannel> channel_;
};

const char* ProgramField(const SystemDataRecord& settings, int kind, std::size_t* size) {
  *size = SystemDataRecord::kPathSize;
  switch (kind) {
    case PlayerWord::kKindWinamp: return settings.winampPath;
    case PlayerWord::kKindScmpx: return settings.scmpxPath;
    case PlayerWord::kKindOtherM3u: return settings.otherPlayerM3uPath;
    case PlayerWord::kKindOtherFile: return settings.otherPlayerFilePath;
  }
  return nullptr;
}

}  // namespace

bool TransportEnabled(std::uint32_t playerWord, int command, platform::IWindowMessaging& messaging) {
  std::unique_ptr<IPlayerChannel> channel = MakePlayerChannel(playerWord, messaging);
  // A null channel and a command the player lacks are ruled out before the window is asked about.
  return channel && channel->CanTransport(command) && channel->IsRunning();
}

void SendTransport(std::uint32_t playerWord, int command, platform::IWindowMessaging& messaging, unsigned timeoutMs) {
  if (FoundPlayer found{playerWord, messaging, timeoutMs}) found->Transport(command);
}

void PlayEntry(std::uint32_t playerWord, int index, platform::IWindowMessaging& messaging, unsigned timeoutMs) {
  FoundPlayer found{playerWord, messaging, timeoutMs};
  // Play follows only a position that was set. SCMPX answers kPlayerNoSuchCommand here, so its
  // current entry is not started by mistake.
  if (found && found->SetPlaylistPosition(index) == kResultOk) found->Transport(kPlayerPlay);
}

void JumpTo(std::uint32_t playerWord, int seconds, platform::IWindowMessaging& messaging, unsigned timeoutMs) {
  if (seconds <= 0) return;
  if (FoundPlayer found{playerWord, messaging, timeoutMs}) found->JumpToTime(seconds * 1000);
}

bool PlayerChoiceEnabled(const SystemDataRecord& settings, int kind) {
  std::size_t size = 0;
  const char* path = ProgramField(settings, kind, &size);
  return path != nullptr && !FieldText(path, size).empty();
}

bool PlayerChoicePressed(const SystemDataRecord& settings, int kind) {
  return static_cast<int>(settings.playerWord & PlayerWord::kKindMask) == kind;
}

void ChoosePlayer(SystemDataRecord* settings, int kind) {
  if (!PlayerChoiceEnabled(*settings, kind)) return;
  // The kind needs no masking: the check above lets through only the kinds ProgramField knows.
  settings->playerWord = (settings->playerWord & ~PlayerWord::kKindMask) | static_cast<std::uint32_t>(kind);
}

}  // namespace player
