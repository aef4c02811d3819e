#pragma once

#include <windows.h>

#include <prsht.h>

#include <string>
#include <vector>

#include "ui/Dialog.h"

namespace ui {

// One page of a property sheet, from a dialog template, as an object with
// public fields like a dialog, and with a dialog's dispatch and reflection.
// The sheet's notifications become calls: PSN_SETACTIVE, PSN_KILLACTIVE
// (false keeps the page: its data is not valid), PSN_APPLY (the sheet's
// OK); answers go back as the result and through DWLP_MSGRESULT.
class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(int templateId) : Dialog(templateId) {}

  PROPSHEETPAGEW Describe();

 protected:
  // The sheet's own buttons end it; a page never ends itself.
  bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) override { return false; }
  bool OnNotify(NMHDR* header, LRESULT* result) override;
  // Fields to controls (true, at initialisation) and back (false, when the
  // page is left); false when the controls hold something invalid.
  virtual void OnSetActive() {}
  virtual bool OnKillActive() { return Exchange(false); }
  virtual void OnApply() {}
  // Tells the sheet that something changed (enables its Apply button).
  void SetModified();

 private:
  static INT_PTR CALLBACK StartPage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// A modal property sheet over pages the caller owns (the name
// PropertySheet is a macro of the system headers).
class Sheet {
 public:
  explicit Sheet(std::wstring caption) : caption_(std::move(caption)) {}
  void AddPage(PropertyPage* page) { pages_.push_back(page); }
  // True when the sheet was closed with OK.
  bool DoModal(HWND parent, int startPage = 0);

 private:
  std::wstring caption_;
  std::vector<PropertyPage*> pages_;
};

}  // namespace ui
