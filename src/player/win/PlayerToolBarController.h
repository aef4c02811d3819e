#pragma once

#include <windows.h>

#include "platform/WindowMessaging.h"
#include "player/TimedMessaging.h"
#include "settings/SystemData.h"
#include "ui/Window.h"

// The player toolbar's behaviour, given its three hosted controls (the
// playlist box, the position slider and the time display): the refresh of
// the frame's one-second timer, the transport and player-choice commands
// with their states, and what the box and the slider tell the frame. It
// talks to the outside player through a new channel each time, and waits
// for each of the player's answers a short while only.
class CPlayerToolBarController {
 public:
  explicit CPlayerToolBarController(CSystemData& settings,
                                    platform::IWindowMessaging& messaging = platform::WindowMessaging())
      : settings_(settings), messaging_(messaging) {}

  void Attach(HWND playlistBox, HWND slider, HWND timeDisplay) {
    box_ = playlistBox;
    slider_ = slider;
    time_ = timeDisplay;
  }
  // How long each send waits for the player.
  void SetTimeout(unsigned milliseconds) { timeoutMs_ = milliseconds; }

  // The timer's refresh: the box mirrors the player's playlist, the slider
  // its track and position, the display the time played.
  void Refresh();

  // Commands 198 to 206; false for any other.
  bool OnCommand(int id);
  bool OnUpdateCommand(int id, ui::CommandState* state);

  // The playlist box: an entry chosen (the player plays it), the list
  // opened or closed (the refresh leaves the selection alone while open).
  void OnPlaylistChosen(int index);
  void OnPlaylistDropDown(bool open) { droppedDown_ = open; }
  bool DroppedDown() const { return droppedDown_; }
  // The slider moved: the player jumps to its position (seconds).
  void OnSliderMoved();

 private:
  CSystemData& settings_;
  platform::IWindowMessaging& messaging_;
  unsigned timeoutMs_ = player::kPlayerAnswerTimeoutMs;
  HWND box_ = nullptr;
  HWND slider_ = nullptr;
  HWND time_ = nullptr;
  bool droppedDown_ = false;
};
