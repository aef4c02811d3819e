#pragma once

#include <windows.h>

#include <vector>

#include "ui/Window.h"

namespace ui {

// The program's application object: start-up and shutdown, the message
// loop with idle processing, and a pump that handlers may run from inside
// a message (the progress dialog waits for its buttons that way).
class Application {
 public:
  Application();
  virtual ~Application();
  static Application* Current();

  // Start-up; false ends the program before the loop runs.
  virtual bool InitInstance() = 0;
  // Shutdown; the answer is the process exit code.
  virtual int ExitInstance() { return exitCode_; }
  // Commands that nothing else handled (the frame asks last).
  virtual bool OnCommand(int /*id*/) { return false; }
  virtual bool OnUpdateCommand(int /*id*/, CommandState*) { return false; }
  // Idle work, called with 0, 1, 2 ... while no message waits; true asks
  // for another call. The default updates the main window's command states.
  virtual bool OnIdle(long count);

  int Run();
  // Takes and dispatches one message; false when it was WM_QUIT (the exit
  // code is kept).
  bool PumpMessage();
  // Dispatches what waits, then idles; false when the program was asked to
  // quit (the quit message is posted again for the outer loop).
  bool PumpWaiting();

  Window* mainWindow = nullptr;
  HACCEL accelerators = nullptr;
  // Modeless dialogs get their keyboard handling from the loop.
  void AddModeless(HWND dialog);
  void RemoveModeless(HWND dialog);

 private:
  bool Translate(MSG* message);
  int exitCode_ = 0;
  std::vector<HWND> modeless_;
};

}  // namespace ui
