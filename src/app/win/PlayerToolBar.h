#pragma once

#include "app/win/ControlToolBar.h"
#include "player/win/PlayerToolBarController.h"
#include "views/win/WindowMessages.h"

// The frame's side of the player toolbar: hosts its three controls in the
// toolbar's slots 0 to 2 and hands them to the controller; passes on what
// the playlist box and the slider tell the frame.
bool HostPlayerToolBarControls(CControlToolBar& bar, CPlayerToolBarController& controller);
// True when the notification was the player toolbar's.
bool RoutePlayerToolBarNotify(CPlayerToolBarController& controller, const ToolBarNotify& notify);
