/*
 * Reads the outside player into a PlayerSnapshot and then brings the toolbar's controls in line
 * with it. ReadPlayer does all the waiting, through one CTimedMessaging whose time-out flag covers
 * the whole reading. ShowSnapshot sends the player nothing and works from the snapshot and the
 * view alone. A missing player gives length 0, no lines and position -1, which empties the box,
 * returns the slider to 0 and shows dashes as the time.
 */
#include "player/PlayerToolBarState.h"

#include <cstdio>
#include <memory>

#include "base/Result.h"
#include "player/PlayerChannel.h"
#include "player/TimedMessaging.h"

namespace player {

std::string PlaylistLine(int index, const std::string& name) { return std::to_string(index + 1) + ". " + name; }

std::string TimeText(int positionMs) {
  if (positionMs <= 0) return "-- : --";
  const int minutes = positionMs / 60000;
  // 125999 ms gives 2 minutes and 125 - 120 = 5 seconds, shown as "2 : 05"; the rest of the second
  // is cut off.
  const int seconds = positionMs / 1000 - minutes * 60;
  char text[32];
  std::snprintf(text, sizeof text, "%d : %02d", minutes, seconds);
  return text;
}

namespace {

PlayerSnapshot Missing() {
  PlayerSnapshot snapshot;
  snapshot.player = PlayerSnapshot::Player::kMissing;
  // The slider goes back to 0, while sliderMax 0 leaves its range as it was.
  snapshot.setSlider = true;
  return snapshot;
}

}  // namespace

PlayerSnapshot ReadPlayer(std::uint32_t playerWord, platform::IWindowMessaging& messaging, unsigned timeoutMs) {
  CTimedMessaging timed(messaging, timeoutMs);
  std::unique_ptr<IPlayerChannel> channel = MakePlayerChannel(playerWord, timed);
  // No channel for this kind: setSlider stays false, so the slider is not touched.
  if (!channel) return PlayerSnapshot();
  if (Failed(channel->Find())) return Missing();

  PlayerSnapshot snapshot;
  snapshot.player = PlayerSnapshot::Player::kPresent;
  int current = -1;
  int length = 0;
  if (Failed(channel->GetPlaylistPosition(&current)) || Failed(channel->GetPlaylistLength(&length))) return Missing();
  snapshot.current = current;
  snapshot.playlistLength = length > 0 ? length : 0;
  // After a time-out further sends answer 0 without being tried, so going on would only collect
  // empty answers.
  for (int i = 0; i < snapshot.playlistLength && !timed.TimedOut(); ++i) {
    std::string name;
    // The first entry that cannot be read ends the mirroring for now.
    if (channel->ReadEntryName(i, &name) != kResultOk) break;
    snapshot.lines.push_back(PlaylistLine(i, name));
  }
  int seconds = 0;
  int position = 0;
  if (Failed(channel->GetTrackLength(&seconds)) || Failed(channel->GetPosition(&position))) return Missing();
  // A send that gave up answers 0, which need not show as a failed Result. The flag catches that,
  // and the half-read snapshot is discarded.
  if (timed.TimedOut()) return Missing();
  snapshot.setSlider = true;
  if (seconds > 0) {
    snapshot.sliderMax = seconds;
    // Milliseconds to the slider's seconds: 125999 becomes 125.
    snapshot.sliderPosition = position / 1000;
  }
  snapshot.positionMs = position;
  return snapshot;
}

void ShowSnapshot(const PlayerSnapshot& snapshot, IPlayerToolBarView& view, bool droppedDown) {
  if (view.BoxCount() != snapshot.playlistLength) view.ClearBox();
  for (int i = 0; i < static_cast<int>(snapshot.lines.size()); ++i) {
    const std::string& line = snapshot.lines[static_cast<std::size_t>(i)];
    // A differing line within the count is deleted and put back at the same index; past the count
    // it is appended. With "1. a", "2. b" in the box and "1. a", "2. c" read, only index 1
    // changes.
    if (i < view.BoxCount()) {
      if (view.BoxEntry(i) == line) continue;
      view.DeleteBoxEntry(i);
    }
    view.InsertBoxEntry(i, line);
  }
  // Asked after the mirroring: a refilled or patched line has lost its
  // selection, and the current entry is to be shown selected again.
  if (snapshot.player == PlayerSnapshot::Player::kPresent && !droppedDown && view.BoxSelection() != snapshot.current) {
    view.SelectBoxEntry(snapshot.current);
  }
  if (snapshot.setSlider) {
    if (snapshot.sliderMax > 0) view.SetSliderRange(snapshot.sliderMax);
    view.SetSliderPosition(snapshot.sliderPosition);
  }
  const std::string time = TimeText(snapshot.positionMs);
  // Positions 5100 and 5900 both read "0 : 05", so the second leaves the display alone.
  if (view.TimeText() != time) view.SetTimeText(time);
}

}  // namespace player
