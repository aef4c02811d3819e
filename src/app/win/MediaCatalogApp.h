#pragma once

#include <windows.h>

#include <memory>

#include "app/win/MainFrame.h"
#include "app/win/SingleInstanceGuard.h"
#include "res/Resource.h"
#include "settings/SystemData.h"
#include "ui/Application.h"
#include "ui/Dialog.h"

// The support addresses behind the two buttons of the about box.
constexpr const wchar_t* kSupportWebAddress = L"https://velmorandine.example.org/support/";
constexpr const wchar_t* kSupportMailAddress = L"support@velmorandine.example.org";

// The about box (template 100) with its two support buttons.
class CAboutDialog : public ui::Dialog {
 public:
  CAboutDialog() : Dialog(IDD_ABOUTBOX) {}
  // The shell's answers of the last button press (not shown to the user).
  INT_PTR lastShellResult = 0;
  ~CAboutDialog() override;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  HBITMAP picture_ = nullptr;
};

// The application object: owns the settings, the small icon, the
// single-instance guard and the main frame for the whole run.
class CMediaCatalogApp : public ui::Application {
 public:
  static constexpr const char* kGuardName = "Velmodex";

  CMediaCatalogApp();
  ~CMediaCatalogApp() override;

  bool InitInstance() override;
  int ExitInstance() override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, ui::CommandState* state) override;

  CSystemData settings;
  CSingleInstanceGuard guard;
  HICON icon = nullptr;
  CMainFrame* Frame() const { return frame_.get(); }

 private:
  std::unique_ptr<CMainFrame> frame_;
  bool oleReady_ = false;
};
