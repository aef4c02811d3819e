/*
 * Ties each HWND to one Window object and turns its messages into virtual calls. Create lets
 * Procedure attach the object at WM_NCCREATE, while Subclass attaches it to a finished control and
 * keeps the control's procedure for Default. Messages then run through Dispatch to OnMessage,
 * which offers control notifications to the child's own object first and gives what was not
 * handled to Default. WM_NCDESTROY parts window and object again before OnFinalMessage.
 */
#include "ui/Window.h"

#include <commctrl.h>

#include <set>
#include <string>

#include "ui/Failure.h"

namespace ui {

Window::~Window() {
  if (hwnd_) {
    // Cleared first, so messages sent during DestroyWindow find no object and cannot call virtuals
    // of one half destroyed. OnDestroy and OnFinalMessage therefore do not run on this path.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    if (previous_) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    const HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
  }
}

Window* Window::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  // Only windows of our procedure carry an object in GWLP_USERDATA.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != &Window::Procedure) return nullptr;
  return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// A name registered before returns at once, so style, cursor and background count only from its
// first successful call; a class Windows already has is taken as success.
bool Window::RegisterClass(const wchar_t* name, UINT style, HCURSOR cursor, HBRUSH background) {
  static std::set<std::wstring> registered;
  if (registered.count(name)) return true;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = &Window::Procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  registered.insert(name);
  return true;
}

bool Window::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, const RECT& rect,
                    HWND parent, HMENU menuOrId) {
  const HWND hwnd = CreateWindowExW(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, parent, menuOrId, GetModuleHandleW(nullptr), this);
  // Procedure set hwnd_ inside CreateWindowExW, so the comparison fails for a class that runs
  // another procedure.
  return hwnd != nullptr && hwnd == hwnd_;
}

bool Window::CreateControl(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, const RECT& rect,
                           HWND parent, int id) {
  const HWND hwnd = CreateWindowExW(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                    GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return false;
  // The control got its creation messages before this point, so OnCreate does not run for it.
  if (!Subclass(hwnd)) {
    DestroyWindow(hwnd);
    return false;
  }
  return true;
}

bool Window::Subclass(HWND hwnd) {
  if (!hwnd || hwnd_) return false;
  hwnd_ = hwnd;
  // Stored before the procedure is swapped, so that Procedure finds the object from its first
  // message on.
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  previous_ =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::Procedure)));
  return true;
}

void Window::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT Window::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  if (previous_) return CallWindowProcW(previous_, hwnd_, message, wParam, lParam);
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, have no object yet and take
  // the default below.
  if (!self && message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (self) {
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  }
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  // Nothing may cross into Windows: a handler that throws counts as having
  // handled its message with the answer 0, and what it threw is reported.
  std::exception_ptr caught;
  try {
    result = self->Dispatch(message, wParam, lParam);
  } catch (...) {
    result = 0;
    caught = std::current_exception();
  }
  if (caught) {
    // A paint that failed before it validated would be asked for again at
    // once, for ever.
    if (message == WM_PAINT) ValidateRect(hwnd, nullptr);
    ReportFailure(FailurePlace(hwnd, message, wParam), caught);
  }
  // Detached only after Dispatch, so the handlers of this last message still had hwnd_ and
  // previous_. Clearing hwnd_ before OnFinalMessage lets a delete there run the destructor without
  // a second DestroyWindow.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (self->previous_) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->previous_));
    self->hwnd_ = nullptr;
    self->previous_ = nullptr;
    std::exception_ptr final;
    try {
      self->OnFinalMessage();
    } catch (...) {
      final = std::current_exception();
    }
    // The object may be gone (a modeless window deletes itself here).
    if (final) ReportFailure(FailurePlace(hwnd, message, wParam) + " OnFinalMessage", final);
  }
  return result;
}

LRESULT Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); }

bool Window::Reflect(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // A child without an object of ours gives null, and the parent's own handler gets its turn.
  Window* control = FromHandle(child);
  return control && control->OnReflected(message, wParam, lParam, result);
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE:
      // The answer -1 makes CreateWindowExW destroy the window and return null, so Create answers
      // false.
      if (!OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam))) return -1;
      return 0;
    case WM_COMMAND: {
      const HWND control = reinterpret_cast<HWND>(lParam);
      // Menus and accelerators send no control handle, so their commands go straight to OnCommand.
      if (control && Reflect(control, message, wParam, lParam, &result)) return result;
      if (OnCommand(LOWORD(wParam), HIWORD(wParam), control)) return 0;
      break;
    }
    case WM_NOTIFY: {
      NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
      if (Reflect(header->hwndFrom, message, wParam, lParam, &result)) return result;
      if (OnNotify(header, &result)) return result;
      break;
    }
    case WM_DRAWITEM: {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // For a menu, hwndItem is a menu handle and not a window to look up.
      if (draw->CtlType != ODT_MENU && Reflect(draw->hwndItem, message, wParam, lParam, &result)) return TRUE;
      break;
    }
    case WM_MEASUREITEM: {
      // The item's control is known only by its id.
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (measure->CtlType != ODT_MENU &&
          Reflect(GetDlgItem(hwnd_, static_cast<int>(measure->CtlID)), message, wParam, lParam, &result))
        return TRUE;
      break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // lParam is 0 for the window's own scroll bars, which have no control to ask.
      if (lParam && Reflect(reinterpret_cast<HWND>(lParam), message, wParam, lParam, &result)) return result;
      break;
    case WM_SIZE:
      // The default goes first, so a subclassed control has taken in its new size before OnSize
      // runs.
      Default(message, wParam, lParam);
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_CLOSE:
      // Left unhandled in a window of our own class, WM_CLOSE reaches DefWindowProcW, which
      // destroys the window.
      if (OnClose()) return 0;
      break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_TIMER:
      if (OnTimer(wParam)) return 0;
      break;
  }
  return Default(message, wParam, lParam);
}

}  // namespace ui
