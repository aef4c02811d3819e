/*
 * Prepares the process that the ui tests share and supplies their application object, message pump
 * and recording window. OLE, the common controls and the application must be ready before
 * RUN_ALL_TESTS, since the tests create windows straight away.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <ole2.h>

#include "UiTest.h"
#include "app/win/ControlToolBar.h"
#include "ui/Text.h"

TestApplication& TestApp() {
  static TestApplication app;
  return app;
}

void Pump() {
  MSG message;
  // WM_QUIT is taken out like the others and does not stop the loop.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool RecordingWindow::Create() {
  RegisterClass(L"VelmodexTestRecorder");
  const RECT rect = {0, 0, 400, 300};
  return Window::Create(L"VelmodexTestRecorder", L"recorder", WS_OVERLAPPEDWINDOW, 0, rect, nullptr, nullptr);
}

LRESULT RecordingWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TOOLBAR_NOTIFY) {
    // The record, text and entries are copied now, as the sender may change or release them before
    // a test looks.
    Notice notice = {*reinterpret_cast<ToolBarNotify*>(wParam), std::string(), {}, lParam};
    if (notice.notify.code == ToolBarNotifyCode::kEnter)
      notice.text = reinterpret_cast<const char*>(notice.notify.value);
    // The cast below is unchecked, so it relies on this test of the kind.
    if (notice.notify.controlKind == 3) {
      auto* box = static_cast<CToolBarComboBox*>(notice.notify.control);
      for (int i = 0; i < box->Count(); ++i) notice.history.push_back(box->Entry(i));
    }
    notices.push_back(notice);
    return 0;
  }
  return Window::OnMessage(message, wParam, lParam);
}

std::wstring WideOf(const std::string& cp932) { return ui::Wide(cp932.c_str()); }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  TestApp();
  const int result = RUN_ALL_TESTS();
  OleUninitialize();
  return result;
}
