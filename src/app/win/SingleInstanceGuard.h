#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Marks a running copy of the program: a named mutex says that one runs,
// a window property of the same name on its main window says where.
class CSingleInstanceGuard {
 public:
  static constexpr int kBringToFront = 1;

  CSingleInstanceGuard() = default;
  virtual ~CSingleInstanceGuard() = default;

  // Creates the mutex (owned; kept until the process ends). False when the
  // guard already has a name or the mutex cannot be made.
  bool Create(const std::string& name);
  bool IsAlreadyRunning() const { return alreadyRunning_; }
  // Mode 0 does nothing (false); otherwise the first top-level window
  // with the property is acted on. True also when none was found.
  bool ActivateEarlier(int mode);
  bool Register(HWND window);
  bool Unregister();

  const std::string& Name() const { return name_; }
  HWND Window() const { return window_; }

  // What mode 1 does to the window of the earlier copy.
  static void BringForward(HWND window);
  // The first top-level window that carries the property name.
  static HWND FindMarked(const std::wstring& name);

  // A second copy does not open exactly over an earlier one: moves window
  // (not yet marked) off the rectangles of the marked windows, each step
  // by a caption's height, within the work area. True when it moved.
  bool MoveOffEarlier(HWND window) const;
  // Where rect goes when the rectangles of taken are occupied: stepped down
  // and right while it sits exactly on one, back to the work area's top
  // left corner where a step would leave it (a rectangle larger than the
  // work area stays where it is).
  static RECT OffsetFromTaken(RECT rect, const std::vector<RECT>& taken, const RECT& work, int step);

 private:
  HWND window_ = nullptr;
  std::string name_;
  int mode_ = 0;
  bool alreadyRunning_ = false;
};
