#pragma once

#include <windows.h>

#include <vector>

#include "ui/Window.h"

namespace ui {

// A static splitter of one row and two columns or two rows and one
// column: the first pane keeps the size it is given or dragged to, the
// second takes the rest; the bar between them is dragged with the mouse.
class StaticSplitter : public Window {
 public:
  static constexpr int kBar = 6;

  bool Create(HWND parent, int rows, int columns, DWORD style, int id);
  // Pane (row, column) is a child window of the splitter with id
  // IDW_PANE_FIRST + row * 16 + column, made by the caller.
  static int PaneId(int row, int column) { return 59648 + row * 16 + column; }
  void SetPane(int row, int column, HWND pane);
  HWND Pane(int row, int column) const;
  // Size of the first column (1x2) or row (2x1).
  void SetFirstSize(int size);
  int FirstSize() const { return first_; }
  void Layout();

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Vertical() const { return columns_ == 2; }  // the bar runs from top to bottom
  int rows_ = 1;
  int columns_ = 1;
  int first_ = 100;
  bool dragging_ = false;
  HWND panes_[2] = {nullptr, nullptr};
};

}  // namespace ui
