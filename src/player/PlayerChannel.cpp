/*
 * Picks the channel for the configured player and holds what the channels share. Find stores the
 * player's window in window_, and the requests are sent to that handle once Guard passes, so Find
 * comes first. The getters differ only in the numbers they give Query.
 */
#include "player/PlayerChannel.h"

#include "base/results/PlayerResults.h"
#include "player/ScmpxControl.h"
#include "player/WinampControl.h"

using namespace player;

std::unique_ptr<IPlayerChannel> MakePlayerChannel(std::uint32_t playerWord, platform::IWindowMessaging& messaging) {
  // Null for other kinds, which sends CPlayDispatch::Play on to its own cases.
  switch (playerWord & PlayerWord::kKindMask) {
    case PlayerWord::kKindWinamp: return std::make_unique<CWinampControl>(messaging);
    case PlayerWord::kKindScmpx: return std::make_unique<CScmpxControl>(messaging);
  }
  return nullptr;
}

Result CPlayerChannel::Find() {
  window_ = messaging_.FindByClass(windowClass_);
  return window_ != 0 ? kResultOk : kPlayerNoWindow;
}

// Looks afresh and leaves window_ as it was.
bool CPlayerChannel::IsRunning() { return messaging_.FindByClass(windowClass_) != 0; }

Result CPlayerChannel::ClearPlaylist() {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  messaging_.Send(window_, kWmUser, 0, kRequestClearPlaylist);
  return kResultOk;
}

// The default for a player without such a command: kPlayerNoSuchCommand is the one answer that
// makes AddTo try the short path.
Result CPlayerChannel::AddWholeFile(const platform::WholePath&) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  return kPlayerNoSuchCommand;
}

Result CPlayerChannel::Query(std::uintptr_t wParam, std::intptr_t request, int* answer) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  if (answer == nullptr) return kPlayerNullArgument;
  *answer = static_cast<int>(messaging_.Send(window_, kWmUser, wParam, request));
  return kResultOk;
}

Result CPlayerChannel::GetPlaylistPosition(int* index) { return Query(0, kRequestPlaylistPosition, index); }
Result CPlayerChannel::GetPlaylistLength(int* count) { return Query(0, kRequestPlaylistLength, count); }
Result CPlayerChannel::GetPosition(int* milliseconds) { return Query(0, kRequestPosition, milliseconds); }
// Shares its request with GetPosition; wParam 1 selects the length. Units differ: 90 here matches
// a position of 90000.
Result CPlayerChannel::GetTrackLength(int* seconds) { return Query(1, kRequestPosition, seconds); }
