#include "app/win/MediaCatalogApp.h"

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>

#include "base/TextField.h"
#include "res/HelpContext.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

CAboutDialog::~CAboutDialog() {
  if (picture_) DeleteObject(picture_);
}

bool CAboutDialog::OnInitDialog() {
  // The picture's grey background (192, 192, 192) becomes the dialog's
  // face colour.
  picture_ = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDBM_ABOUT), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  DIBSECTION dib = {};
  if (picture_ && GetObjectW(picture_, sizeof(dib), &dib) == sizeof(dib) && dib.dsBm.bmBitsPixel == 24) {
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    for (int y = 0; y < dib.dsBm.bmHeight; ++y) {
      auto* row = static_cast<BYTE*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes;
      for (int x = 0; x < dib.dsBm.bmWidth; ++x) {
        BYTE* pixel = row + 3 * x;  // blue, green, red
        if (pixel[0] == 192 && pixel[1] == 192 && pixel[2] == 192) {
          pixel[0] = GetBValue(face);
          pixel[1] = GetGValue(face);
          pixel[2] = GetRValue(face);
        }
      }
    }
  }
  if (picture_) {
    SendDlgItemMessageW(hwnd(), IDT_ABOUT_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
  }
  return true;
}

bool CAboutDialog::OnCommand(int id, int code, HWND control) {
  if (id == IDB_SUPPORT_WEB) {
    lastShellResult =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", kSupportWebAddress, nullptr, nullptr, SW_SHOWNORMAL));
    return true;
  }
  if (id == IDB_SUPPORT_MAIL) {
    const std::wstring mail = std::wstring(L"mailto:") + kSupportMailAddress;
    lastShellResult =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", mail.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return true;
  }
  return Dialog::OnCommand(id, code, control);
}

CMediaCatalogApp::CMediaCatalogApp()
    : failures_(
          [this] { return std::string(FieldText(settings.record.tempFolder, sizeof settings.record.tempFolder)); }) {
  ui::SetFailureReporter(&failures_);
}

CMediaCatalogApp::~CMediaCatalogApp() {
  frame_.reset();
  ui::SetFailureReporter(nullptr);
  if (icon) DestroyIcon(icon);
}

bool CMediaCatalogApp::InitInstance() {
  // OLE (drag and drop out of the window) or nothing: without it the
  // program ends at once, silently.
  if (FAILED(OleInitialize(nullptr))) return false;
  oleReady_ = true;
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  ui::SetHelpPages(&HelpPageOf);
  ui::SetFolderBrowserTexts(ui::LoadText(IDS_BROWSE_CAPTION), ui::LoadText(IDS_BROWSE_PROMPT));
  const std::string name = ui::LoadText(IDS_APP_NAME);
  if (!name.empty()) platform::SetApplicationName(name);

  // The settings come first: the single-instance option lives in them.
  settings.SetDefaults();
  const int loaded = settings.Load();
  if (const char* message = SettingsLoadMessage(loaded)) {
    ui::ShowMessage(platform::MessageKind::kError, message);
  }

  guard.Create(kGuardName);
  if (guard.IsAlreadyRunning() && (settings.record.optionFlags & OptionFlag::kSingleInstance)) {
    guard.ActivateEarlier(CSingleInstanceGuard::kBringToFront);
    return false;
  }

  accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  frame_ = std::make_unique<CMainFrame>(settings);
  frame_->placeInWorkArea = loaded != SettingsLoad::kOk;  // the defaults' 200 by 200 at the corner helps no one
  mainWindow = frame_.get();
  if (!frame_->LoadFrame()) {
    // Nothing defined here: end as if start-up had been refused.
    mainWindow = nullptr;
    frame_.reset();
    return false;
  }
  guard.MoveOffEarlier(frame_->hwnd());
  ShowWindow(frame_->hwnd(), SW_SHOW);
  UpdateWindow(frame_->hwnd());

  icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  SendMessageW(frame_->hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  guard.Register(frame_->hwnd());
  return true;
}

int CMediaCatalogApp::ExitInstance() {
  // The frame stored its layout while it was destroyed, before this. A copy
  // that never showed its window (OLE missing, a second copy) writes
  // nothing: it would only replace the file with what it read, or with
  // the defaults.
  if (frame_ && settings.Save() == SettingsLoad::kFileError) {
    ui::ShowMessage(platform::MessageKind::kError, kSettingsSaveFailedMessage);
  }
  guard.Unregister();
  mainWindow = nullptr;
  frame_.reset();
  if (oleReady_) OleUninitialize();
  return Application::ExitInstance();
}

bool CMediaCatalogApp::OnCommand(int id) {
  if (id == ID_APP_ABOUT) {
    CAboutDialog about;
    about.DoModal(frame_ ? frame_->hwnd() : nullptr);
    return true;
  }
  return false;
}

bool CMediaCatalogApp::OnUpdateCommand(int id, ui::CommandState* state) {
  if (id == ID_APP_ABOUT) {
    state->enabled = true;
    return true;
  }
  return false;
}
