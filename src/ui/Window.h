#pragma once

#include <windows.h>

namespace ui {

// Whether a command can be given now, asked of each handler in the
// routing order before menus open and at idle for the toolbar buttons.
struct CommandState {
  bool enabled = true;
  bool checked = false;
};

// Base of every window of the program. One window procedure serves all of
// them: it finds the object through GWLP_USERDATA (stored at WM_NCCREATE,
// or when a control is subclassed), calls OnMessage, and falls back to the
// default procedure. OnMessage decodes the messages into typed handlers;
// notifications of a control (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
// WM_MEASUREITEM, WM_HSCROLL) go first to that control's own object.
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }
  static Window* FromHandle(HWND hwnd);

  // Registers a class of ours (once per name) that uses our procedure.
  static bool RegisterClass(const wchar_t* name, UINT style = 0, HCURSOR cursor = nullptr, HBRUSH background = nullptr);
  bool Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, const RECT& rect, HWND parent,
              HMENU menuOrId);
  // Creates a window of a class that is not ours (a common control) and
  // subclasses it.
  bool CreateControl(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, const RECT& rect,
                     HWND parent, int id);
  bool Subclass(HWND hwnd);
  void Destroy();

  // What a message would have done without us.
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

  // The procedure itself, for window classes registered elsewhere.
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Typed handlers: each answers whether it handled the message.
  virtual bool OnCreate(CREATESTRUCTW*) { return true; }  // false fails the creation
  virtual bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
  virtual bool OnNotify(NMHDR*, LRESULT*) { return false; }
  virtual void OnSize(UINT /*type*/, int /*width*/, int /*height*/) {}
  virtual bool OnClose() { return false; }
  virtual void OnDestroy() {}
  virtual bool OnTimer(UINT_PTR) { return false; }

 public:
  // A command of a menu, an accelerator or a toolbar button, routed by the
  // frame; and its state. Both answer whether this window knows the command.
  virtual bool OnCommandRouted(int /*id*/) { return false; }
  virtual bool OnUpdateCommand(int /*id*/, CommandState*) { return false; }

 protected:
  // A notification this control sent to its parent, handed back to it.
  virtual bool OnReflected(UINT /*message*/, WPARAM, LPARAM, LRESULT*) { return false; }
  // After the last message: the window is gone (a modeless window may
  // delete itself here).
  virtual void OnFinalMessage() {}

 private:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  static bool Reflect(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  HWND hwnd_ = nullptr;
  WNDPROC previous_ = nullptr;  // the class procedure of a subclassed control
};

}  // namespace ui
