#include "ui/PropertySheet.h"

#include <commctrl.h>

namespace ui {

PROPSHEETPAGEW PropertyPage::Describe() {
  PROPSHEETPAGEW page = {};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_DEFAULT;
  page.hInstance = GetModuleHandleW(nullptr);
  page.pszTemplate = MAKEINTRESOURCEW(templateId_);
  page.pfnDlgProc = &PropertyPage::Procedure;
  page.lParam = reinterpret_cast<LPARAM>(this);
  return page;
}

void PropertyPage::SetModified() {
  if (hwnd_) SendMessageW(GetParent(hwnd_), PSM_CHANGED, reinterpret_cast<WPARAM>(hwnd_), 0);
}

INT_PTR PropertyPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Exchange(true); return OnInitDialog() ? TRUE : FALSE;
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
      switch (header->code) {
        case PSN_SETACTIVE:
          OnSetActive();
          SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, 0);
          return TRUE;
        case PSN_KILLACTIVE: SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, OnKillActive() ? FALSE : TRUE); return TRUE;
        case PSN_APPLY:
          OnApply();
          SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, PSNRET_NOERROR);
          return TRUE;
      }
      break;
    }
  }
  return FALSE;
}

INT_PTR CALLBACK PropertyPage::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<PropertyPage*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (!self && message == WM_INITDIALOG) {
    self = reinterpret_cast<PropertyPage*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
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
    self->hwnd_ = nullptr;
  }
  return result;
}

bool Sheet::DoModal(HWND parent, int startPage) {
  std::vector<PROPSHEETPAGEW> pages;
  for (PropertyPage* page : pages_) pages.push_back(page->Describe());
  PROPSHEETHEADERW header = {};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.hwndParent = parent;
  header.hInstance = GetModuleHandleW(nullptr);
  header.pszCaption = caption_.c_str();
  header.nPages = static_cast<UINT>(pages.size());
  header.nStartPage = static_cast<UINT>(startPage);
  header.ppsp = pages.data();
  return ::PropertySheetW(&header) > 0;
}

}  // namespace ui
