#pragma once

#include <windows.h>

#include "ui/Window.h"

namespace ui {

// A dialog from a template, as an object with public fields: the caller
// fills them, runs the dialog and reads them back. Exchange() moves the
// fields into the controls (toControls true, at initialisation) and back
// (at OK). Modal dialogs end with a code; modeless ones are destroyed.
//
// At WM_INITDIALOG the dialog window is subclassed with the procedure of
// every Window, so a dialog decodes its messages and reflects its
// controls' notifications (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
// WM_MEASUREITEM, scrolling) as any window does; what it leaves goes to the
// system's dialog procedure. Answers are the window procedure's result, so
// no DWLP_MSGRESULT is needed.
class Dialog : public Window {
 public:
  explicit Dialog(int templateId) : templateId_(templateId) {}
  ~Dialog() override;

  INT_PTR DoModal(HWND parent);
  bool CreateModeless(HWND parent);
  void End(INT_PTR code);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual bool OnInitDialog() { return true; }  // true: the system sets the focus
  bool OnCommand(int id, int code, HWND control) override;
  virtual bool Exchange(bool /*toControls*/) { return true; }
  virtual void OnOK();
  virtual void OnCancel() { End(IDCANCEL); }

  int templateId() const { return templateId_; }
  // The dialog procedure of the template: it only hands WM_INITDIALOG to
  // the object's window procedure after subclassing; every other message
  // it leaves to the system.
  static INT_PTR CALLBACK StartProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR Attach(Dialog* self, HWND hwnd, WPARAM wParam, LPARAM lParam);

  bool modal_ = false;

 private:
  int templateId_;
};

}  // namespace ui
