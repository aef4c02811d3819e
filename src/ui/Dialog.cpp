/*
 * Runs template dialogs as Window objects, modal or modeless. The object's address travels as the
 * creation parameter to StartProcedure, which subclasses the window at WM_INITDIALOG and hands the
 * message on to OnMessage. A modeless dialog is also registered with the Application, which gives
 * it keyboard handling until it is destroyed.
 */
#include "ui/Dialog.h"

#include "ui/Application.h"

namespace ui {

Dialog::~Dialog() {
  if (hwnd()) {
    if (Application* app = Application::Current()) app->RemoveModeless(hwnd());
  }
}

INT_PTR Dialog::DoModal(HWND parent) {
  modal_ = true;
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent, &Dialog::StartProcedure,
                         reinterpret_cast<LPARAM>(this));
}

bool Dialog::CreateModeless(HWND parent) {
  modal_ = false;
  const HWND hwnd = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent,
                                       &Dialog::StartProcedure, reinterpret_cast<LPARAM>(this));
  if (!hwnd) return false;
  if (Application* app = Application::Current()) app->AddModeless(hwnd);
  return true;
}

// For a modal dialog the code becomes the result of DoModal; a modeless one drops it.
void Dialog::End(INT_PTR code) {
  if (!hwnd()) return;
  if (modal_) {
    EndDialog(hwnd(), code);
  } else {
    DestroyWindow(hwnd());
  }
}

void Dialog::OnOK() {
  if (Exchange(false)) End(IDOK);
}

bool Dialog::OnCommand(int id, int /*code*/, HWND /*control*/) {
  if (id == IDOK) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

LRESULT Dialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The controls are filled before OnInitDialog runs, so an override finds them ready.
    case WM_INITDIALOG: Exchange(true); return OnInitDialog() ? TRUE : FALSE;
    case WM_NCDESTROY:
      // A modal dialog was never registered, and removing it changes nothing.
      if (Application* app = Application::Current()) app->RemoveModeless(hwnd());
      break;
  }
  return Window::OnMessage(message, wParam, lParam);
}

INT_PTR Dialog::Attach(Dialog* self, HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (!self || !self->Subclass(hwnd)) return FALSE;
  // Through the common procedure, with its catch-all, like every message after.
  return Window::Procedure(hwnd, WM_INITDIALOG, wParam, lParam);
}

INT_PTR CALLBACK Dialog::StartProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages such as WM_SETFONT come before WM_INITDIALOG, when no object is attached yet.
  if (message != WM_INITDIALOG || Window::FromHandle(hwnd)) return FALSE;
  return Attach(reinterpret_cast<Dialog*>(lParam), hwnd, wParam, lParam);
}

}  // namespace ui
