/*
 * Runs the options sheet on a copy of the settings and brings the result back into the live ones.
 * The sheet holds the copy and the pages, and each page keeps a pointer into that copy, so the
 * copy must be constructed before the pages and must not move. The page base supplies help, tool
 * tips and the control helpers with which the pages move their fields. After OK, RunOptions
 * compares copy and live settings, stores the copy, tells the user what waits for a restart and
 * has the list views carry out a column copy.
 */
#include "app/win/OptionSheet.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "res/HelpContext.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"
#include "views/ViewNotify.h"

namespace {

constexpr const char* kHelpFile = "velmodex.CHM";

}  // namespace

// ---- The page base

COptionPage::COptionPage(int templateId, COptionPS& sheet, DWORD helpContext)
    : ui::PropertyPage(templateId), sheet_(sheet), settings_(&sheet.settings.record), helpContext_(helpContext) {}

// Calls the override of the page itself. A page with its own OnInitDialog must still call this
// one, or it gets no tool tips.
bool COptionPage::OnInitDialog() {
  AddToolTips();
  return true;
}

// The help context belongs to the page, so F1 opens the same topic from any control on it.
LRESULT COptionPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    ui::Tools().help->Show(hwnd(), kHelpFile, ui::HelpCommand::kContext, helpContext_);
    return TRUE;
  }
  return ui::PropertyPage::OnMessage(message, wParam, lParam);
}

void COptionPage::AddToolTip(int id, const char* text) { sheet_.AddToolTip(hwnd(), id, text); }

bool COptionPage::IsChecked(int id) const { return IsDlgButtonChecked(hwnd(), id) == BST_CHECKED; }

// Setting a mark this way sends no BN_CLICKED, so a page that fills its controls must also enable
// the dependent ones itself.
void COptionPage::Check(int id, bool on) { CheckDlgButton(hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED); }

void COptionPage::Enable(int id, bool on) { EnableWindow(GetDlgItem(hwnd(), id), on ? TRUE : FALSE); }

std::string COptionPage::ItemText(int id) const { return ui::WindowText(GetDlgItem(hwnd(), id)); }

void COptionPage::SetItemText(int id, const std::string& text) { ui::SetWindowText(GetDlgItem(hwnd(), id), text); }

std::string COptionPage::WholeItemText(int id) const { return ui::WholeWindowText(GetDlgItem(hwnd(), id)); }

void COptionPage::SetWholeItemText(int id, const std::string& text) {
  ui::SetWholeWindowText(GetDlgItem(hwnd(), id), text);
}

// The first checked radio wins should several be checked.
int COptionPage::CheckedRadio(const int* ids, int count) const {
  for (int i = 0; i < count; ++i) {
    if (IsChecked(ids[i])) return i;
  }
  return -1;
}

// Sets every radio of the group, so the old mark goes away; an index outside the group leaves all
// of them unchecked.
void COptionPage::CheckRadio(const int* ids, int count, int index) {
  for (int i = 0; i < count; ++i) Check(ids[i], i == index);
}

// Changes the given bits in the sheet's copy and keeps the other options: flag 0x4 turned off in
// 0x7 leaves 0x3.
void COptionPage::SetFlag(std::uint32_t flag, bool on) {
  if (on) {
    settings_->optionFlags |= flag;
  } else {
    settings_->optionFlags &= ~flag;
  }
}

// ---- The sheet

COptionPS::COptionPS(const CSystemData& live)
    : ui::Sheet(ui::LoadWide(IDS_OPT_CAPTION)),
      settings(live),
      page1_(*this),
      page2_(*this),
      page3_(*this),
      page4_(*this) {
  // The order of these calls is the order of the pages in the sheet.
  AddPage(&page1_);
  AddPage(&page2_);
  AddPage(&page3_);
  AddPage(&page4_);
}

bool COptionPS::DoModal(HWND owner) {
  // Forgets the control of an earlier run, whose window went away with its sheet.
  toolTip_ = nullptr;
  return ui::Sheet::DoModal(owner);
}

void COptionPS::AddToolTip(HWND page, int id, const char* text) {
  // The pages are children of the sheet, so the parent of any page serves as owner of the one
  // shared tool tip control.
  const HWND sheet = GetParent(page);
  if (!toolTip_ || !IsWindow(toolTip_)) {
    // Owned by the sheet, so it goes with it.
    toolTip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, sheet, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Without the control the page works on, just without tips; the next call tries again.
    if (!toolTip_) return;
    // A maximum width, in pixels, also lets long tips wrap onto several lines.
    SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, 400);
    SendMessageW(toolTip_, TTM_ACTIVATE, TRUE, 0);
  }
  const HWND control = GetDlgItem(page, id);
  if (!control) return;
  // Kept in a local because lpszText needs a writable pointer that stays valid until TTM_ADDTOOLW
  // returns.
  std::wstring wide = ui::Wide(text);
  TOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  // The tool tip subclasses each control and relays its mouse messages
  // itself, so no message loop has to pass them on.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = page;
  // Under TTF_IDISHWND the id is the window handle of the control, not its dialog id.
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = wide.data();
  SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// ---- The options command

bool RunOptions(HWND owner, CSystemData& settings, const CViewNotifier& notifier) {
  COptionPS sheet(settings);
  // Leaving the sheet without OK drops the copy, and the live settings stay untouched.
  if (!sheet.DoModal(owner)) return false;
  // Must run before the record is copied, since afterwards both sides would be equal and no change
  // would show.
  const std::uint32_t changes = CSystemData::CompareSettings(settings, sheet.settings);
  settings.record = sheet.settings.record;
  // Page 1 keeps its folders and programs whole beside their fields.
  std::copy(std::begin(sheet.settings.wholePaths), std::end(sheet.settings.wholePaths), settings.wholePaths);
  // The bits of the two colour blocks (0x800 and 0x1000 of their masks).
  constexpr std::uint32_t kColorBits = 0x800 | 0x1000;
  // One message covers both blocks: the mask is 0x1800, so a change of 0x800, 0x1000 or both shows
  // it once.
  if (changes & kColorBits) ui::ShowMessage(platform::MessageKind::kInformation, ui::LoadText(IDS_OPT_COLOR_RESTART));
  // The collection keeps the folder it loaded from until the next start.
  if (changes & SettingsChange::kTempFolder)
    ui::ShowMessage(platform::MessageKind::kInformation, ui::LoadText(IDS_OPT_TEMP_RESTART));

  // The source view first stores its layout into the live settings.
  SystemDataRecord& record = settings.record;
  // Comes after the record was copied: the view stores its current layout into the live record,
  // and a later copy from the sheet would overwrite that.
  if (sheet.copyMediaListColumnsToPlayList) {
    notifier.ToList(ViewNotifyCode::kSaveLayout, nullptr);
    std::memcpy(record.playListColumns, record.mediaListColumns, sizeof record.playListColumns);
    // Sent last, so that the view rebuilds from the columns just copied.
    notifier.ToPlayList(ViewNotifyCode::kRebuildColumns, nullptr);
  } else if (sheet.copyPlayListColumnsToMediaList) {
    notifier.ToPlayList(ViewNotifyCode::kSaveLayout, nullptr);
    std::memcpy(record.mediaListColumns, record.playListColumns, sizeof record.mediaListColumns);
    notifier.ToList(ViewNotifyCode::kRebuildColumns, nullptr);
  }
  return true;
}
