// Options page 4, "お気に入り検索設定".
#include "app/win/OptionSheet.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "res/HelpContext.h"
#include "res/Resource.h"
#include "ui/Text.h"

namespace {

// The time conditions 0 to 3: none, by days, by weeks, by months.
constexpr int kTimeRadios[] = {IDO_OPT_TIME_NONE, IDO_OPT_TIME_DAYS, IDO_OPT_TIME_WEEKS, IDO_OPT_TIME_MONTHS};
// Runs parallel to kTimeRadios: the same index gives a radio and its tip.
constexpr const char* kTimeTips[] = {"無条件で検索", "～日前から検索", "～週間前から検索", "～ヶ月前から検索"};
constexpr std::uint32_t kLowest = 1;
constexpr std::uint32_t kHighest = 999;

// The three window edits with their up-down controls.
struct Span {
  int edit, spin;
  // A pointer to member, so the load and store loops can reach three different record fields
  // through one table.
  std::int32_t SystemDataRecord::*field;
  const char* tip;
};
const Span kSpans[] = {
    {IDE_OPT_DAYS, IDU_OPT_DAYS, &SystemDataRecord::favouritesDays, "今日から何日前"},
    {IDE_OPT_WEEKS, IDU_OPT_WEEKS, &SystemDataRecord::favouritesWeeks, "今日から何週間前"},
    {IDE_OPT_MONTHS, IDU_OPT_MONTHS, &SystemDataRecord::favouritesMonths, "今日から何ヶ月前"},
};

// The whole text as an unsigned decimal number.
bool ParseUnsigned(const std::string& text, std::uint32_t* value) {
  // Spaces are dropped at the ends only: " 12 " gives 12, while "1 2", "-5" and a blank text are
  // refused.
  std::size_t begin = text.find_first_not_of(' ');
  std::size_t end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return false;
  unsigned long long number = 0;
  for (std::size_t i = begin; i <= end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + static_cast<unsigned>(text[i] - '0');
    // Checked after each digit, so the 64-bit number cannot wrap: 4294967295 passes and 4294967296
    // is refused.
    if (number > 0xFFFFFFFFull) return false;
  }
  *value = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace

COptionPP4::COptionPP4(COptionPS& sheet) : COptionPage(IDD_OPTION_FAVOURITES, sheet, IDH_OPTION_FAVOURITES) {}

void COptionPP4::AddToolTips() {
  for (int i = 0; i < 4; ++i) AddToolTip(kTimeRadios[i], kTimeTips[i]);
  for (const Span& span : kSpans) AddToolTip(span.edit, span.tip);
  AddToolTip(IDE_OPT_FAVOURITES_COUNT, "検索される最大数");
}

// Three digits are enough for the upper limit 999, and ten for the largest count, 4294967295.
bool COptionPP4::OnInitDialog() {
  for (const Span& span : kSpans) {
    SendDlgItemMessageW(hwnd(), span.spin, UDM_SETRANGE32, kLowest, kHighest);
    SendDlgItemMessageW(hwnd(), span.edit, EM_LIMITTEXT, 3, 0);
  }
  SendDlgItemMessageW(hwnd(), IDE_OPT_FAVOURITES_COUNT, EM_LIMITTEXT, 10, 0);
  return COptionPage::OnInitDialog();
}

// Writes the value only on success. On failure it tells the user, returns to the edit and answers
// false, which Exchange passes on.
bool COptionPP4::ReadNumber(int id, std::uint32_t low, std::uint32_t high, std::uint32_t* value) {
  std::uint32_t number = 0;
  const bool parsed = ParseUnsigned(ItemText(id), &number);
  if (parsed && number >= low && number <= high) {
    *value = number;
    return true;
  }
  // The framework's data exchange messages, and the edit ready for a new try.
  if (low == 0 && high == 0xFFFFFFFFu) {
    // With the full 32-bit range no number can be out of bounds, so the text itself was unreadable
    // and a range message would not help.
    ui::ShowMessage(platform::MessageKind::kError, ui::LoadText(IDS_OPT_UNSIGNED));
  } else {
    char text[160];
    // The format comes from the resources and must hold conversions fitting these two unsigned
    // numbers, low before high.
    std::snprintf(text, sizeof text, ui::LoadText(IDS_OPT_INT_RANGE).c_str(), low, high);
    ui::ShowMessage(platform::MessageKind::kError, text);
  }
  const HWND edit = GetDlgItem(hwnd(), id);
  SetFocus(edit);
  // Selects the whole text, so typing replaces it.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  return false;
}

bool COptionPP4::Exchange(bool toControls) {
  SystemDataRecord* r = settings_;
  if (toControls) {
    const int condition = r->favouritesTimeCondition;
    // A stored condition outside 0 to 3 is shown as 0, so that one radio is always checked.
    CheckRadio(kTimeRadios, 4, condition >= 0 && condition <= 3 ? condition : 0);
    for (const Span& span : kSpans) SetDlgItemInt(hwnd(), span.edit, static_cast<UINT>(r->*span.field), FALSE);
    SetDlgItemInt(hwnd(), IDE_OPT_FAVOURITES_COUNT, static_cast<UINT>(r->favouritesCount), FALSE);
    return true;
  }
  // The numbers are collected here first, so a refused edit leaves the record untouched. The three
  // spans are checked whichever time condition is chosen: an empty weeks edit is refused even for
  // a search by days.
  std::uint32_t values[3];
  for (int i = 0; i < 3; ++i) {
    if (!ReadNumber(kSpans[i].edit, kLowest, kHighest, &values[i])) return false;
  }
  std::uint32_t count = 0;
  if (!ReadNumber(IDE_OPT_FAVOURITES_COUNT, 0, 0xFFFFFFFFu, &count)) return false;
  const int condition = CheckedRadio(kTimeRadios, 4);
  // The record is written from here on, after the last check that can fail.
  if (condition >= 0) r->favouritesTimeCondition = condition;
  for (int i = 0; i < 3; ++i) r->*kSpans[i].field = static_cast<std::int32_t>(values[i]);
  r->favouritesCount = static_cast<std::int32_t>(count);
  return true;
}
