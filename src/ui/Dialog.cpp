#include "ui/Dialog.h"

#include "ui/Application.h"

namespace ui {

Dialog::~Dialog() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
    const HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    if (Application* app = Application::Current()) app->RemoveModeless(hwnd);
    DestroyWindow(hwnd);
  }
}

Dialog* Dialog::FromHandle(HWND hwnd) {
  return hwnd ? reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER)) : nullptr;
}

INT_PTR Dialog::DoModal(HWND parent) {
  modal_ = true;
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent, &Dialog::Procedure,
                         reinterpret_cast<LPARAM>(this));
}

bool Dialog::CreateModeless(HWND parent) {
  modal_ = false;
  const HWND hwnd = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent,
                                       &Dialog::Procedure, reinterpret_cast<LPARAM>(this));
  if (!hwnd) return false;
  if (Application* app = Application::Current()) app->AddModeless(hwnd);
  return true;
}

void Dialog::End(INT_PTR code) {
  if (!hwnd_) return;
  if (modal_) {
    EndDialog(hwnd_, code);
  } else {
    DestroyWindow(hwnd_);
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

INT_PTR Dialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      Exchange(true);
      return OnInitDialog() ? TRUE : FALSE;
    }
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
  }
  return FALSE;
}

INT_PTR CALLBACK Dialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = FromHandle(hwnd);
  if (!self && message == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lParam);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
  }
  if (!self) return FALSE;
  INT_PTR result = FALSE;
  // Nothing may cross into Windows.
  try {
    result = self->OnMessage(message, wParam, lParam);
  } catch (...) {
    result = FALSE;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    if (Application* app = Application::Current()) app->RemoveModeless(hwnd);
    self->hwnd_ = nullptr;
    try {
      self->OnFinalMessage();
    } catch (...) {
    }
  }
  return result;
}

}  // namespace ui
