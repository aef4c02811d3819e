#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/Window.h"

namespace ui {

// A top-level frame: routes every command first to its command targets
// (the media tree view), then to the active view, then to itself, then to
// the application; asks the same chain for command states when a menu
// opens and, at idle, for its toolbar buttons; shows command prompts in its
// status bar. Commands are what menus, accelerators and the frame's
// toolbars send; a control's notification is never routed as one.
class FrameWindow : public Window {
 public:
  void AddCommandTarget(Window* target) { targets_.push_back(target); }
  void ClearCommandTargets() { targets_.clear(); }
  void AddToolBar(HWND toolbar) { toolbars_.push_back(toolbar); }
  // The view that has or last had the focus; nullptr for none. The frame
  // clears it before that view goes away.
  void SetActiveView(Window* view) { activeView_ = view; }
  Window* ActiveView() const { return activeView_; }

  bool RouteCommand(int id);
  // The state a command has now; unknown commands are disabled.
  CommandState QueryCommand(int id);
  void UpdateToolBarStates();
  void UpdateMenuStates(HMENU popup);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(int id, int code, HWND control) override;
  // The frame's own command handlers.
  virtual bool OnFrameCommand(int /*id*/) { return false; }
  virtual bool OnUpdateFrameCommand(int /*id*/, CommandState*) { return false; }
  // Pane 0 of the status bar; empty means the idle text.
  virtual void ShowPrompt(const std::wstring& /*text*/) {}

 private:
  // The windows asked before the frame, in order.
  std::vector<Window*> Chain() const;

  std::vector<Window*> targets_;
  Window* activeView_ = nullptr;
  std::vector<HWND> toolbars_;
  std::wstring tooltip_;
};

}  // namespace ui
