/*
 * Routes commands to the object that handles them and keeps tool bars and menus in step with their
 * states. RouteCommand and QueryCommand ask in the same order: the chain, the frame, then the
 * Application, stopping at the first that answers. Tool bars are refreshed from the Application's
 * idle work and a menu as it opens, both through QueryCommand. OnMessage also turns menu, tool bar
 * and tooltip notifications into texts loaded by command id.
 */
#include "ui/Frame.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

// The active view comes last unless it is already among the targets, so it is not asked twice. The
// result is a separate list, so a handler that changes targets_ does not disturb the loop over it.
std::vector<Window*> FrameWindow::Chain() const {
  std::vector<Window*> chain;
  for (Window* target : targets_) {
    if (target) chain.push_back(target);
  }
  if (activeView_ && std::find(chain.begin(), chain.end(), activeView_) == chain.end()) chain.push_back(activeView_);
  return chain;
}

bool FrameWindow::RouteCommand(int id) {
  for (Window* target : Chain()) {
    if (target->OnCommandRouted(id)) return true;
  }
  if (OnFrameCommand(id)) return true;
  Application* app = Application::Current();
  return app && app->OnCommand(id);
}

CommandState FrameWindow::QueryCommand(int id) {
  CommandState state;
  for (Window* target : Chain()) {
    if (target->OnUpdateCommand(id, &state)) return state;
  }
  if (OnUpdateFrameCommand(id, &state)) return state;
  Application* app = Application::Current();
  if (app && app->OnUpdateCommand(id, &state)) return state;
  // A command that nobody answers for is greyed.
  state.enabled = false;
  return state;
}

void FrameWindow::UpdateToolBarStates() {
  for (HWND toolbar : toolbars_) {
    const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      TBBUTTON button = {};
      if (!SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button))) continue;
      if (button.fsStyle & BTNS_SEP) continue;
      const CommandState state = QueryCommand(button.idCommand);
      const bool enabled = (button.fsState & TBSTATE_ENABLED) != 0;
      const bool checked = (button.fsState & TBSTATE_CHECKED) != 0;
      // Messages go out only for a state that differs, since this runs again at idle time and
      // mostly finds nothing changed.
      if (enabled != state.enabled)
        SendMessageW(toolbar, TB_ENABLEBUTTON, button.idCommand, MAKELONG(state.enabled, 0));
      if (checked != state.checked) SendMessageW(toolbar, TB_CHECKBUTTON, button.idCommand, MAKELONG(state.checked, 0));
    }
  }
}

void FrameWindow::UpdateMenuStates(HMENU popup) {
  const int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(popup, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separator or sub-menu
    const CommandState state = QueryCommand(static_cast<int>(id));
    EnableMenuItem(popup, i, MF_BYPOSITION | (state.enabled ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(popup, i, MF_BYPOSITION | (state.checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

bool FrameWindow::OnCommand(int id, int /*code*/, HWND control) {
  // Menus and accelerators send no window; toolbar buttons send their bar.
  // Anything else is a control's notification that its object did not take,
  // and its id may well be a command's number.
  if (control && std::find(toolbars_.begin(), toolbars_.end(), control) == toolbars_.end()) return false;
  return RouteCommand(id);
}

LRESULT FrameWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITMENUPOPUP:
      // The high word is set for the window menu, whose items are not commands of the frame.
      if (!HIWORD(lParam)) UpdateMenuStates(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_MENUSELECT: {
      const UINT flags = HIWORD(wParam);
      // These two values together mean that the menu has closed, so the prompt is cleared.
      if (flags == 0xFFFF && !lParam) {
        ShowPrompt(std::wstring());
      } else if (!(flags & (MF_POPUP | MF_SEPARATOR))) {
        // For an item that opens a sub-menu the low word is a position, not an id, so no text is
        // looked up.
        ShowPrompt(PromptPart(LoadWide(LOWORD(wParam)), false));
      }
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // The text is kept in a member because the tooltip reads the pointer after this handler
        // has returned.
        tooltip_ = PromptPart(LoadWide(static_cast<UINT>(header->idFrom)), true);
        info->lpszText = tooltip_.data();
        return 0;
      }
      if (header->code == TBN_HOTITEMCHANGE) {
        auto* hot = reinterpret_cast<NMTBHOTITEM*>(lParam);
        // When the pointer leaves the bar there is no new item, and idNew must not be used.
        if (hot->dwFlags & HICF_LEAVING) {
          ShowPrompt(std::wstring());
        } else {
          ShowPrompt(PromptPart(LoadWide(hot->idNew), false));
        }
        return 0;
      }
      break;
    }
  }
  return Window::OnMessage(message, wParam, lParam);
}

}  // namespace ui
