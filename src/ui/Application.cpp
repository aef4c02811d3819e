#include "ui/Application.h"

#include <algorithm>

#include "ui/Frame.h"

namespace ui {
namespace {
Application* g_current = nullptr;
}

Application::Application() { g_current = this; }
Application::~Application() {
  if (g_current == this) g_current = nullptr;
}
Application* Application::Current() { return g_current; }

bool Application::OnIdle(long count) {
  if (count == 0) {
    if (auto* frame = dynamic_cast<FrameWindow*>(mainWindow)) frame->UpdateToolBarStates();
  }
  return false;
}

int Application::Run() {
  bool ok = false;
  try {
    ok = InitInstance();
  } catch (...) {
    ok = false;
  }
  if (ok) {
    long idle = 0;
    for (;;) {
      MSG peek;
      while (!PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle++)) {
      }
      if (!PumpMessage()) break;
      idle = 0;
    }
  }
  try {
    return ExitInstance();
  } catch (...) {
    return 1;
  }
}

bool Application::Translate(MSG* message) {
  for (HWND dialog : modeless_) {
    if (IsWindow(dialog) && IsDialogMessageW(dialog, message)) return true;
  }
  if (accelerators && mainWindow && mainWindow->hwnd() && message->message >= WM_KEYFIRST &&
      message->message <= WM_KEYLAST) {
    if (TranslateAcceleratorW(mainWindow->hwnd(), accelerators, message)) return true;
  }
  return false;
}

bool Application::PumpMessage() {
  MSG message;
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  if (got == 0 || got == -1) {
    exitCode_ = got == 0 ? static_cast<int>(message.wParam) : 1;
    return false;
  }
  if (!Translate(&message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

bool Application::PumpWaiting() {
  MSG peek;
  while (PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!PumpMessage()) {
      PostQuitMessage(exitCode_);
      return false;
    }
  }
  for (long idle = 0; OnIdle(idle); ++idle) {
  }
  return true;
}

void Application::AddModeless(HWND dialog) { modeless_.push_back(dialog); }
void Application::RemoveModeless(HWND dialog) {
  modeless_.erase(std::remove(modeless_.begin(), modeless_.end(), dialog), modeless_.end());
}

}  // namespace ui
