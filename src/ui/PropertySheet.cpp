/*
 * Runs a modal property sheet over page objects. Sheet::DoModal collects each page's description,
 * which carries the object's address; StartPage reads it back at WM_INITDIALOG and passes it to
 * Attach, and OnNotify turns the sheet's notifications into virtual calls.
 */
#include "ui/PropertySheet.h"

#include <commctrl.h>

namespace ui {

PROPSHEETPAGEW PropertyPage::Describe() {
  PROPSHEETPAGEW page = {};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_DEFAULT;
  page.hInstance = GetModuleHandleW(nullptr);
  page.pszTemplate = MAKEINTRESOURCEW(templateId());
  page.pfnDlgProc = &PropertyPage::StartPage;
  page.lParam = reinterpret_cast<LPARAM>(this);
  return page;
}

void PropertyPage::SetModified() {
  if (hwnd()) SendMessageW(GetParent(hwnd()), PSM_CHANGED, reinterpret_cast<WPARAM>(hwnd()), 0);
}

bool PropertyPage::OnNotify(NMHDR* header, LRESULT* result) {
  switch (header->code) {
    case PSN_SETACTIVE:
      OnSetActive();
      *result = 0;
      break;
    // The answer is inverted: TRUE tells the sheet to stay on this page, so a false OnKillActive
    // blocks the change.
    case PSN_KILLACTIVE: *result = OnKillActive() ? FALSE : TRUE; break;
    case PSN_APPLY:
      OnApply();
      *result = PSNRET_NOERROR;
      break;
    default: return false;
  }
  // The sheet reads its answer from this window slot; the dialog procedure's own return value only
  // says that the message was handled.
  SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, *result);
  return true;
}

INT_PTR CALLBACK PropertyPage::StartPage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG || Window::FromHandle(hwnd)) return FALSE;
  // For a property page lParam is the PROPSHEETPAGEW, not the object itself, which sits in that
  // structure's lParam.
  auto* page = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
  return Attach(page ? reinterpret_cast<PropertyPage*>(page->lParam) : nullptr, hwnd, wParam, lParam);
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
  // A failure answers -1, so testing for non-zero would count it as OK.
  return ::PropertySheetW(&header) > 0;
}

}  // namespace ui
