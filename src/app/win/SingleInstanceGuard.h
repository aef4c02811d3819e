#pragma once

#include <windows.h>

#include <string>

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

 private:
  HWND window_ = nullptr;
  std::string name_;
  int mode_ = 0;
  bool alreadyRunning_ = false;
};
