// Options pages 2, "ﾒﾃﾞｨｱﾂﾘｰ", and 3, "ﾒﾃﾞｨｱﾘｽﾄ": options and colour swatches.
#include "app/win/OptionSheet.h"

#include <iterator>

#include "app/win/OffscreenSurface.h"
#include "res/HelpContext.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

// Tree colours offered on page 2, row by row: text, selected text,
// selected background of the normal, before-search and abnormal styles.
constexpr ColorSwatch kTreeSwatches[] = {
    {1034, 0}, {1035, 2}, {1036, 3}, {1041, 8}, {1042, 10}, {1043, 11}, {1044, 4}, {1045, 6}, {1046, 7},
};

// List colours on page 3: text, odd and even column background of each style.
constexpr ColorSwatch kListSwatches[] = {
    {1034, 0},  {1035, 1},  {1036, 2},  {1041, 3},  {1042, 4},  {1043, 5},  {1044, 6},
    {1045, 7},  {1046, 8},  {1047, 9},  {1048, 10}, {1049, 11}, {1050, 12}, {1051, 13},
    {1052, 14}, {1053, 18}, {1054, 19}, {1055, 20}, {1056, 21}, {1057, 22}, {1058, 23},
};
static_assert(std::size(kListSwatches) == 21, "page 3 has 21 swatches");

// The position in this table is the stored value: CheckRadio marks entry initialSort and
// CheckedRadio answers the index that Exchange writes back. Reordering the entries would change
// the meaning of saved settings.
constexpr int kSortRadios[] = {IDO_OPT_SORT_ALBUM, IDO_OPT_SORT_ARTIST, IDO_OPT_SORT_FILE};
constexpr int kSortCount = InitialSort::kLast + 1;
static_assert(sizeof kSortRadios / sizeof kSortRadios[0] == kSortCount, "one radio per initial sort");

constexpr const char* kSystemColorsTip = "文字の配色をｼｽﾃﾑｶﾗｰに設定します。";

}  // namespace

// ---- Swatches

COptionColorPage::COptionColorPage(int templateId, COptionPS& sheet, DWORD helpContext, std::uint32_t* colors,
                                   const ColorSwatch* swatches, int swatchCount, bool customColorsShown)
    : COptionPage(templateId, sheet, helpContext),
      colors_(colors),
      swatches_(swatches),
      swatchCount_(swatchCount),
      customColorsShown_(customColorsShown) {}

// Answers null for an id that is no swatch of this page, which is how the callers tell swatches
// from other buttons. The same id can mean different colours on the two pages: 1041 gives index 8
// from the tree table and index 3 from the list table.
const ColorSwatch* COptionColorPage::Find(int id) const {
  for (int i = 0; i < swatchCount_; ++i) {
    if (swatches_[i].id == id) return &swatches_[i];
  }
  return nullptr;
}

void COptionColorPage::DrawSwatch(const DRAWITEMSTRUCT& item) const {
  const ColorSwatch* swatch = Find(static_cast<int>(item.CtlID));
  if (!swatch) return;
  // Drawn whole off screen and copied in one go, so it does not flicker.
  COffscreenSurface surface;
  // The colour is read from the block at each paint, so a changed swatch needs only an
  // invalidation. Without a surface the button is left undrawn for this message.
  if (!surface.Create(item.hwndItem, colors_[swatch->colorIndex])) return;
  // A copy, because the focus rectangle below shrinks it while the surface keeps its own full
  // size.
  RECT rect = *surface.Rect();
  DrawEdge(surface.Dc(), &rect, (item.itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  if (item.itemState & ODS_FOCUS) {
    // Keeps the focus rectangle inside the edge: a 40 by 20 button gets it from (3, 3) to (37,
    // 17).
    InflateRect(&rect, -3, -3);
    DrawFocusRect(surface.Dc(), &rect);
  }
  surface.CopyToWindow(SRCCOPY);
}

// Only marks the buttons as dirty; the drawing follows when Windows sends their WM_DRAWITEM. The
// background is not erased, since DrawSwatch covers the whole button.
void COptionColorPage::RepaintSwatches() const {
  for (int i = 0; i < swatchCount_; ++i) InvalidateRect(GetDlgItem(hwnd(), swatches_[i].id), nullptr, FALSE);
}

LRESULT COptionColorPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // Owner-drawn items that are not swatches of this page go on to the base class.
    if (item->CtlType == ODT_BUTTON && Find(static_cast<int>(item->CtlID))) {
      DrawSwatch(*item);
      return TRUE;
    }
  }
  return COptionPage::OnMessage(message, wParam, lParam);
}

// Colours are written into the sheet's copy at the click, not in Exchange, so the Exchange methods
// of both pages leave them out. The live settings see them only when RunOptions copies the record
// after OK.
bool COptionColorPage::OnCommand(int id, int code, HWND /*control*/) {
  if (code != BN_CLICKED) return false;
  if (id == IDB_OPT_SYSTEM_COLORS) {
    // Replaces the whole block of the page, so it asks first; any answer but yes changes nothing.
    if (ui::ShowMessage(platform::MessageKind::kQuestion, ui::LoadText(IDS_OPT_SYSTEM_COLORS)) ==
        platform::MessageAnswer::kYes) {
      SetSystemColors();
      RepaintSwatches();
    }
    return true;
  }
  const ColorSwatch* swatch = Find(id);
  if (!swatch) return false;
  // The dialog works on a local value, so the block changes only when Choose answers true.
  COLORREF color = colors_[swatch->colorIndex];
  if (ui::Tools().colorDialog->Choose(hwnd(), &color, customColorsShown_)) {
    // Keeps the three colour bytes and clears the top one: 0x02AABBCC is stored as 0x00AABBCC.
    colors_[swatch->colorIndex] = color & 0x00FFFFFF;
    InvalidateRect(GetDlgItem(hwnd(), id), nullptr, FALSE);
  }
  return true;
}

// ---- Page 2

COptionPP2::COptionPP2(COptionPS& sheet)
    : COptionColorPage(IDD_OPTION_TREE, sheet, IDH_OPTION_TREE, sheet.settings.record.treeColors, kTreeSwatches,
                       static_cast<int>(std::size(kTreeSwatches)), false) {}

void COptionPP2::AddToolTips() { AddToolTip(IDB_OPT_SYSTEM_COLORS, kSystemColorsTip); }

// Moves the one check box of the page; it has nothing to refuse and so answers true in both
// directions.
bool COptionPP2::Exchange(bool toControls) {
  if (toControls) {
    Check(IDX_OPT_COMMENT_TIPS, settings_->optionFlags & OptionFlag::kTreeCommentTips);
  } else {
    SetFlag(OptionFlag::kTreeCommentTips, IsChecked(IDX_OPT_COMMENT_TIPS));
  }
  return true;
}

// CSystemData::SetSystemColors takes both blocks at once. The list block goes into a local that is
// dropped, so the colours of page 3 stay as the user left them.
void COptionPP2::SetSystemColors() {
  CSystemData::ListColors list;
  CSystemData::SetSystemColors(settings_->treeColors, list);
}

// ---- Page 3

COptionPP3::COptionPP3(COptionPS& sheet)
    : COptionColorPage(IDD_OPTION_LIST, sheet, IDH_OPTION_LIST, sheet.settings.record.listColors, kListSwatches,
                       static_cast<int>(std::size(kListSwatches)), true) {}

void COptionPP3::AddToolTips() {
  AddToolTip(IDB_OPT_SYNC_TO_PLAYLIST, "ﾌﾟﾚｲﾘｽﾄのｶﾗﾑ設定をﾒﾃﾞｨｱﾘｽﾄと同じにします。");
  AddToolTip(IDB_OPT_SYNC_TO_MEDIA_LIST, "ﾒﾃﾞｨｱﾘｽﾄのｶﾗﾑ設定をﾌﾟﾚｲﾘｽﾄと同じにします。");
  AddToolTip(IDX_OPT_FOLLOW_IN_TREE, "ﾒﾃﾞｨｱﾘｽﾄの属するﾂﾘｰ要素を自動選択します。");
  AddToolTip(IDX_OPT_EXCLUSIVE_EXPAND, "選択時にほかのﾂﾘｰ要素を閉じます。");
  AddToolTip(IDX_OPT_PLAYABLE_FIRST, "再生できるｱｲﾃﾑを優先的にｿｰﾄします。");
  for (int id : kSortRadios) AddToolTip(id, "ﾘｽﾄが更新された場合の初期ｿｰﾄです。");
  AddToolTip(IDB_OPT_SYSTEM_COLORS, kSystemColorsTip);
}

bool COptionPP3::Exchange(bool toControls) {
  SystemDataRecord* r = settings_;
  if (toControls) {
    Check(IDX_OPT_FOLLOW_IN_TREE, r->optionFlags & OptionFlag::kListChangesToTree);
    Check(IDX_OPT_EXCLUSIVE_EXPAND, r->optionFlags & OptionFlag::kExclusiveTreeExpand);
    Check(IDX_OPT_PLAYABLE_FIRST, r->optionFlags & OptionFlag::kPlayableFirst);
    // Reads the check box set above, so it must come after that Check call.
    Enable(IDX_OPT_EXCLUSIVE_EXPAND, IsChecked(IDX_OPT_FOLLOW_IN_TREE));
    CheckRadio(kSortRadios, kSortCount, r->initialSort);
    return true;
  }
  SetFlag(OptionFlag::kListChangesToTree, IsChecked(IDX_OPT_FOLLOW_IN_TREE));
  // Stored from the check mark even while the box is disabled, so turning the option it depends on
  // off and on again does not lose it.
  SetFlag(OptionFlag::kExclusiveTreeExpand, IsChecked(IDX_OPT_EXCLUSIVE_EXPAND));
  SetFlag(OptionFlag::kPlayableFirst, IsChecked(IDX_OPT_PLAYABLE_FIRST));
  const int sort = CheckedRadio(kSortRadios, kSortCount);
  // With no radio checked CheckedRadio answers -1 and the old value stays. A stored value outside
  // the table checks no radio and so survives an untouched page.
  if (sort >= 0) r->initialSort = sort;
  return true;
}

// Handles the page's own buttons and leaves the swatches and the system colours button to the base
// class.
bool COptionPP3::OnCommand(int id, int code, HWND control) {
  if (code == BN_CLICKED) {
    switch (id) {
      // The sync buttons only note the wish, and the last one pressed wins because each clears the
      // other's flag. RunOptions does the copying after OK.
      case IDB_OPT_SYNC_TO_PLAYLIST:
        sheet_.copyMediaListColumnsToPlayList = true;
        sheet_.copyPlayListColumnsToMediaList = false;
        return true;
      case IDB_OPT_SYNC_TO_MEDIA_LIST:
        sheet_.copyPlayListColumnsToMediaList = true;
        sheet_.copyMediaListColumnsToPlayList = false;
        return true;
      case IDX_OPT_FOLLOW_IN_TREE: Enable(IDX_OPT_EXCLUSIVE_EXPAND, IsChecked(IDX_OPT_FOLLOW_IN_TREE)); return true;
    }
  }
  return COptionColorPage::OnCommand(id, code, control);
}

// The mirror of page 2: here the tree block is the local that is dropped.
void COptionPP3::SetSystemColors() {
  CSystemData::TreeColors tree;
  CSystemData::SetSystemColors(tree, settings_->listColors);
}
