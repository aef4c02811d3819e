/*
 * Lets the user assign a field code to each CSV slot and choose the text encoding. Exchange
 * carries both ways: it fills the boxes from slots and texts, and on the way back checks the whole
 * choice before storing it. A refused choice shows a message and returns false with the members
 * unchanged.
 */
#include "export/win/SelectCSVFieldDlg.h"

#include <algorithm>

#include "export/CsvFields.h"
#include "res/HelpContext.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

constexpr const char* kHelpFile = "velmodex.CHM";
const char* const kNoField = "有効なﾌｨｰﾙﾄﾞがありません。";
const char* const kNoEnd = "「終端」を必ず設定してください。";

}  // namespace

CSelectCSVFieldDlg::CSelectCSVFieldDlg() : Dialog(IDD_CSV_FIELDS) { slots[0] = CsvField::kEnd; }

int CSelectCSVFieldDlg::ControlOf(std::size_t index) {
  // Slots 1 to 15 count up from IDC_CSV_SLOT2, so those fifteen resource ids must be consecutive:
  // index 15 gives IDC_CSV_SLOT2 + 14. The first and the last two have ids of their own.
  if (index == 0) return IDC_CSV_SLOT1;
  if (index < 16) return IDC_CSV_SLOT2 + static_cast<int>(index) - 1;
  return index == 16 ? IDC_CSV_SLOT17 : IDC_CSV_SLOT18;
}

bool CSelectCSVFieldDlg::Exchange(bool toControls) {
  if (toControls) {
    for (std::size_t i = 0; i < kCsvSlotCount; ++i) {
      const HWND box = GetDlgItem(hwnd(), ControlOf(i));
      SendMessageW(box, CB_RESETCONTENT, 0, 0);
      // Names go in by ascending code, so a box's selection index is the field code itself; both
      // CB_SETCURSEL and CB_GETCURSEL rely on this, and a sorting box would break it.
      for (int code = 0; code < CsvField::kCount; ++code) {
        const std::wstring name = ui::Wide(CsvFieldName(code));
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      }
      // A code that names no field (a settings file edited by hand) shows
      // nothing and stays as it is unless the user picks a field.
      const std::int32_t code = slots[i];
      SendMessageW(box, CB_SETCURSEL, code >= 0 && code < CsvField::kCount ? code : -1, 0);
    }
    CheckDlgButton(hwnd(), IDX_CSV_UTF8, texts == CsvTexts::kWholeUtf8 ? BST_CHECKED : BST_UNCHECKED);
    return true;
  }
  // Gathered apart from slots, so that a refusal below leaves the earlier choice intact.
  std::int32_t chosen[kCsvSlotCount];
  bool hasEnd = false;
  for (std::size_t i = 0; i < kCsvSlotCount; ++i) {
    const LRESULT selected = SendDlgItemMessageW(hwnd(), ControlOf(i), CB_GETCURSEL, 0, 0);
    chosen[i] = selected == CB_ERR ? slots[i] : static_cast<std::int32_t>(selected);
    hasEnd = hasEnd || chosen[i] == CsvField::kEnd;
  }
  // Tested before hasEnd, which an end code in the first slot would satisfy although no field
  // comes before it.
  if (chosen[0] == CsvField::kEnd) {
    ui::ShowMessage(platform::MessageKind::kError, kNoField);
    return false;
  }
  if (!hasEnd) {
    ui::ShowMessage(platform::MessageKind::kError, kNoEnd);
    return false;
  }
  std::copy(std::begin(chosen), std::end(chosen), slots);
  texts = IsDlgButtonChecked(hwnd(), IDX_CSV_UTF8) == BST_CHECKED ? CsvTexts::kWholeUtf8 : CsvTexts::kCodePage932;
  return true;
}

LRESULT CSelectCSVFieldDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    if (ui::IHelp* help = ui::Tools().help) help->Show(hwnd(), kHelpFile, ui::HelpCommand::kContext, IDH_CSV_FIELDS);
    return TRUE;
  }
  return Dialog::OnMessage(message, wParam, lParam);
}
