#pragma once

#include <windows.h>

namespace ui {

// A dialog from a template, as an object with public fields: the caller
// fills them, runs the dialog and reads them back. Exchange() moves the
// fields into the controls (toControls true, at initialisation) and back
// (at OK). Modal dialogs end with a code; modeless ones are destroyed.
class Dialog {
 public:
  explicit Dialog(int templateId) : templateId_(templateId) {}
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  virtual ~Dialog();

  HWND hwnd() const { return hwnd_; }
  INT_PTR DoModal(HWND parent);
  bool CreateModeless(HWND parent);
  void End(INT_PTR code);
  static Dialog* FromHandle(HWND hwnd);

 protected:
  // Answers for DefDlgProc: TRUE when handled (the result, if any, goes
  // through DWLP_MSGRESULT).
  virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual bool OnInitDialog() { return true; }  // true: the system sets the focus
  virtual bool OnCommand(int id, int code, HWND control);
  virtual bool Exchange(bool /*toControls*/) { return true; }
  virtual void OnOK();
  virtual void OnCancel() { End(IDCANCEL); }
  virtual void OnFinalMessage() {}

  bool modal_ = false;

 private:
  static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  int templateId_;
  HWND hwnd_ = nullptr;
};

}  // namespace ui
