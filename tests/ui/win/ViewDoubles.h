#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "ui/Window.h"
#include "views/win/ViewNotifier.h"

// A hidden window standing for the frame or a view: it records every
// WM_VIEW_NOTIFY it receives and answers through a script (0 without one),
// so a view can be tested alone, with the frame's answers chosen by the test.
// Code 20 (is the frame busy?) is asked by every enable rule: busy answers
// it (not busy without it), and it is counted apart from the notices, which
// keep what a view told.
class NotifyDouble : public ui::Window {
 public:
  struct Notice {
    int code;
    LPARAM record;
  };
  using Script = std::function<LRESULT(int code, LPARAM record)>;

  bool Create() {
    static const wchar_t* kClass = L"VelmodexNotifyDouble";
    RegisterClass(kClass);
    return Window::Create(kClass, L"", WS_POPUP, 0, RECT{0, 0, 10, 10}, nullptr, nullptr);
  }
  ~NotifyDouble() override { Destroy(); }

  std::vector<Notice> notices;
  Script script;
  std::function<bool()> busy;
  int busyQuestions = 0;

  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const Notice& notice : notices) codes.push_back(notice.code);
    return codes;
  }
  int CountOf(int code) const {
    int count = 0;
    for (const Notice& notice : notices) count += notice.code == code;
    return count;
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_VIEW_NOTIFY) return Window::OnMessage(message, wParam, lParam);
    const int code = static_cast<int>(wParam);
    if (code == ViewNotifyCode::kIsBusy) {
      ++busyQuestions;
      return busy && busy() ? ViewNotifyAnswer::kBusy : ViewNotifyAnswer::kDone;
    }
    notices.push_back(Notice{code, lParam});
    return script ? script(code, lParam) : 0;
  }
};

// A notifier whose five slots are doubles, for a test that puts the view
// under test into its own slot afterwards.
struct NotifierWithDoubles {
  NotifyDouble frame, tree, list, playList, combo;
  CViewNotifier notifier;

  bool Create() {
    NotifyDouble* doubles[] = {&frame, &tree, &list, &playList, &combo};
    for (int slot = 0; slot < CViewNotifier::kSlotCount; ++slot) {
      if (!doubles[slot]->Create()) return false;
      notifier.SetWindow(static_cast<CViewNotifier::Slot>(slot), doubles[slot]->hwnd());
    }
    return true;
  }
};
