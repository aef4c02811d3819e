#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/win/WindowListener.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "views/win/WindowMessages.h"

// The application object of the ui tests: no loop of its own; tests pump
// with Pump().
class TestApplication : public ui::Application {
 public:
  bool InitInstance() override { return true; }
  // Records the commands that reach the application; handles none.
  bool OnCommand(int id) override {
    commands.push_back(id);
    return false;
  }
  std::vector<int> commands;
};
TestApplication& TestApp();

// Dispatches every waiting message.
void Pump();

// A top-level window that records the WM_TOOLBAR_NOTIFY it receives, with
// what the sending box held at that moment.
class RecordingWindow : public ui::Window {
 public:
  struct Notice {
    ToolBarNotify notify;
    std::string text;                  // for Enter: the text handed over
    std::vector<std::string> history;  // the box's entries when it was told
    LPARAM lParam;
  };
  bool Create();
  std::vector<Notice> notices;
  std::vector<int> commands;

  bool OnCommandRouted(int id) override {
    commands.push_back(id);
    return true;
  }
  bool OnUpdateCommand(int, ui::CommandState* state) override {
    state->enabled = true;
    return true;
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The text as code page 932, from a UTF-8 literal of the test source
// (the sources are compiled to code page 932 already: plain literals are).
std::wstring WideOf(const std::string& cp932);
