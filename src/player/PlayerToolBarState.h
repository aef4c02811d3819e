#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/WindowMessaging.h"
#include "settings/SystemData.h"

// The player toolbar's once-a-second picture of the outside player: its
// playlist as the lines of the playlist box, the position slider and the
// time display. Read from the player in one go, then put into the
// toolbar's controls with as few changes as possible.
struct PlayerSnapshot {
  enum class Player {
    kNone,     // the kind is started by command line: nothing to mirror
    kMissing,  // not running, or it did not answer in time
    kPresent,
  };
  Player player = Player::kNone;
  // "1. title", "2. title", ... (UTF-8): the entries read before the first
  // that could not be read.
  std::vector<std::string> lines;
  int playlistLength = 0;  // what the player says; the box is emptied when its count differs
  int current = -1;        // the player's current entry
  bool setSlider = false;
  int sliderMax = 0;  // the range is set only when above 0
  int sliderPosition = 0;
  int positionMs = -1;  // for the time display
};

// The three controls of the player toolbar, as the snapshot sees them: the
// box's entries are whole texts (UTF-8), the time display's code page 932.
class IPlayerToolBarView {
 public:
  virtual ~IPlayerToolBarView() = default;
  virtual int BoxCount() = 0;
  virtual std::string BoxEntry(int index) = 0;
  virtual void ClearBox() = 0;
  virtual void DeleteBoxEntry(int index) = 0;
  virtual void InsertBoxEntry(int index, const std::string& line) = 0;
  virtual int BoxSelection() = 0;
  virtual void SelectBoxEntry(int index) = 0;
  // 0 .. max, without redrawing.
  virtual void SetSliderRange(int max) = 0;
  virtual void SetSliderPosition(int position) = 0;
  virtual std::string TimeText() = 0;
  virtual void SetTimeText(const std::string& text) = 0;
};

namespace player {

// "%d. %s" with the 1-based index.
std::string PlaylistLine(int index, const std::string& name);
// "%d : %02d" for a position above 0, else "-- : --".
std::string TimeText(int positionMs);

// Asks the player of the player word for its playlist, current entry,
// track length and position. Every send waits at most timeoutMs; a player
// that does not answer in time counts as missing for this snapshot.
PlayerSnapshot ReadPlayer(std::uint32_t playerWord, platform::IWindowMessaging& messaging, unsigned timeoutMs);

// Puts the snapshot into the controls. The box is emptied when its count
// differs from the playlist's length and then filled; otherwise only the
// lines that differ are replaced. The current entry is selected unless the
// user has the box open (droppedDown).
void ShowSnapshot(const PlayerSnapshot& snapshot, IPlayerToolBarView& view, bool droppedDown);

}  // namespace player
