#pragma once

#include <windows.h>

#include <string>

#include "ui/Window.h"

// The frame's status bar: panes of text and a progress control that sits
// over one of them.
class CProgressStatusBar : public ui::Window {
 public:
  bool Create(HWND parent, int id, int panes);
  // Moves the progress control over pane index and shows it (-1 hides it);
  // answers the previous pane.
  int SetProgressPane(int index);
  HWND Progress() const { return progress_; }
  void SetText(int pane, const std::wstring& text);
  std::wstring Text(int pane) const;
  int Height() const;

 protected:
  void OnSize(UINT type, int width, int height) override;

 private:
  void PlaceProgress(bool repaint);
  HWND progress_ = nullptr;
  int pane_ = -1;
  int panes_ = 1;
};
