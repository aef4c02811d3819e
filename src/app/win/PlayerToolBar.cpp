/*
 * Connects the player's playlist box, position slider and time text with their controller. Hosting
 * creates the three in the toolbar and then gives their window handles to the controller;
 * afterwards the routing function turns toolbar notifications into controller calls. Hosting must
 * therefore come first.
 */
#include "app/win/PlayerToolBar.h"

#include <commctrl.h>

#include "res/Resource.h"

namespace {

constexpr int kPlaylistSlot = 0;
constexpr int kSliderSlot = 1;
constexpr int kTimeSlot = 2;
// The box's Enter keeps a short history of its own.
constexpr int kPlaylistHistoryLimit = 3;

HWND Hosted(CControlToolBar& bar, int kind, int id) {
  CHostedControl* control = bar.FindControl(kind, id);
  return control ? control->hwnd() : nullptr;
}

}  // namespace

bool HostPlayerToolBarControls(CControlToolBar& bar, CPlayerToolBarController& controller) {
  // Stops at the first control that cannot be hosted. The controller is attached only when all
  // three exist, so it is not given a partial set.
  if (!bar.HostToolBarComboBox(IDC_PLAYER_PLAYLIST, kPlaylistSlot, 300, 150, CBS_DROPDOWNLIST, kPlaylistHistoryLimit) ||
      !bar.HostSlider(IDS_PLAYER_POSITION, kSliderSlot, 150, 20, TBS_HORZ) ||
      !bar.HostStaticText(IDT_PLAYER_TIME, kTimeSlot, 40, 16, SS_RIGHT | SS_SUNKEN, "0:00")) {
    return false;
  }
  controller.Attach(Hosted(bar, CControlToolBar::kToolBarComboBox, IDC_PLAYER_PLAYLIST),
                    Hosted(bar, CControlToolBar::kSlider, IDS_PLAYER_POSITION),
                    Hosted(bar, CControlToolBar::kStaticText, IDT_PLAYER_TIME));
  return true;
}

bool RoutePlayerToolBarNotify(CPlayerToolBarController& controller, const ToolBarNotify& notify) {
  if (notify.controlId == IDC_PLAYER_PLAYLIST) {
    if (notify.code == ToolBarNotifyCode::kSelectionChanged) {
      controller.OnPlaylistChosen(static_cast<int>(notify.value));
    } else if (notify.code == ToolBarNotifyCode::kDropDown) {
      controller.OnPlaylistDropDown(notify.value == 1);
    }
    // Other codes from the box are claimed too, though nothing is done with them; the same holds
    // for the slider.
    return true;
  }
  if (notify.controlId == IDS_PLAYER_POSITION) {
    if (notify.code == ToolBarNotifyCode::kSliderMoved) controller.OnSliderMoved();
    return true;
  }
  return false;
}
