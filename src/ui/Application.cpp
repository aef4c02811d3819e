#include "ui/Application.h"

#include <algorithm>

#include "ui/Failure.h"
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
    ReportFailure("InitInstance", std::current_exception());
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
    ReportFailure("ExitInstance", std::current_exception());
    return 1;
  }
}

namespace {

// Whether the focus is in an edit control: a plain one, the edit of a combo
// box, a tree label being edited or a dialog field all have class "Edit".
bool FocusIsEdit() {
  wchar_t name[16] = {};
  HWND focus = GetFocus();
  return focus && GetClassNameW(focus, name, 16) && lstrcmpiW(name, L"Edit") == 0;
}

// The keys an edit control acts on itself: its accelerator meaning (delete
// rows, copy cells, select all rows) must not fire while text is edited.
// Function keys, Alt combinations and the other Ctrl letters (Ctrl+N, Ctrl+F)
// stay commands.
bool IsEditingKey(UINT key) {
  if (GetKeyState(VK_MENU) < 0) return false;
  switch (key) {
    case VK_DELETE:
    case VK_BACK:
    case VK_INSERT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: return true;
  }
  if (key >= VK_F1 && key <= VK_F24) return false;
  if (GetKeyState(VK_CONTROL) < 0) {
    return key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Y' || key == 'Z';
  }
  return key != VK_ESCAPE;
}

}  // namespace

bool Application::Translate(MSG* message) {
  for (HWND dialog : modeless_) {
    if (IsWindow(dialog) && IsDialogMessageW(dialog, message)) return true;
  }
  if (accelerators && mainWindow && mainWindow->hwnd() && message->message >= WM_KEYFIRST &&
      message->message <= WM_KEYLAST) {
    const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    if (keyDown && FocusIsEdit() && IsEditingKey(static_cast<UINT>(message->wParam))) return false;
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
  // Takes only what is there: a message that was seen but is gone by the
  // time it would be taken (the paint of a window a sent message has
  // destroyed) must not leave the waiting caller in GetMessage for good.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      exitCode_ = static_cast<int>(message.wParam);
      PostQuitMessage(exitCode_);
      return false;
    }
    if (!Translate(&message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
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
