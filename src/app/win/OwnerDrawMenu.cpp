/*
 * Builds menus whose entries are flagged owner-drawn, then answers the measure and draw messages
 * for them. Both build paths start by clearing the old state, copy each entry's string and command
 * into a record, hand the menu a pointer to that record's text, and last match the records with
 * the toolbar's images. Measuring and drawing find the record again by command ID, so both depend
 * on a finished build. The menu font is created anew for each measure and each draw and deleted
 * there; the image list lives until the next build or the destructor.
 */
#include "app/win/OwnerDrawMenu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/win/ControlToolBar.h"
#include "base/TextField.h"
#include "platform/CodePage.h"
#include "ui/Text.h"

namespace {

// Pixels of this colour in the bitmap become transparent in the image list.
constexpr COLORREF kMenuMask = RGB(192, 192, 192);
constexpr COLORREF kTickColour = RGB(255, 50, 50);
// Width of the strip at the left that holds image and tick; the text area begins where it ends.
constexpr int kImageColumn = 23;

// The font of menus, as the system's non-client metrics give it.
HFONT CreateMenuFont() {
  // The caller owns the font and must delete it. On null, measuring and drawing go on with the
  // font already in the device context.
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return nullptr;
  return CreateFontIndirectW(&metrics.lfMenuFont);
}

// Splits at the first tab that is not the second byte of a double-byte
// character.
void SplitAtTab(const char* text, std::string* label, std::string* shortcut) {
  // "Open\tCtrl+O" gives the label "Open" and the shortcut "Ctrl+O"; later tabs stay in the
  // shortcut. A lead byte at the very end has no partner and is taken as a single character.
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i) {
    if (platform::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < length) {
      ++i;
      continue;
    }
    if (text[i] == '\t') {
      label->assign(text, i);
      shortcut->assign(text + i + 1);
      return;
    }
  }
  label->assign(text);
  shortcut->clear();
}

// An opaque text call without text paints just the rectangle in the background colour, so no brush
// has to be made and freed. It leaves that background colour set in the device context.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// LineTo leaves out its end point, so passing a rectangle's right edge as x1 stays inside the
// rectangle. The old pen goes back in before the new one is deleted, because a selected pen must
// not be deleted.
bool Line(HDC dc, int x0, int y, int x1, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  if (!pen) return false;
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y, nullptr);
  LineTo(dc, x1, y);
  SelectObject(dc, old);
  DeleteObject(pen);
  return true;
}

void Polyline3(HDC dc, int width, COLORREF colour, POINT a, POINT b, POINT c) {
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  if (!pen) return;
  HGDIOBJ old = SelectObject(dc, pen);
  const POINT points[3] = {a, b, c};
  Polyline(dc, points, 3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

// Only a menu made by BuildContextMenu is destroyed here; a menu bar passed in remains the
// caller's. Resetting the handles lets a build that fails early, or a second call, find nothing
// left to free.
void COwnerDrawMenu::Clear() {
  items_.clear();
  if (images_) ImageList_Destroy(images_);
  images_ = nullptr;
  if (menu_ && ownsMenu_) DestroyMenu(menu_);
  menu_ = nullptr;
  ownsMenu_ = false;
}

// A separator has ID 0 and an entry that opens a submenu has no ID, which is reported as -1. Both
// are stored as command 0, the value that the build, measure and draw code treats as a separator.
void COwnerDrawMenu::AddItem(HMENU popup, int position, std::uint32_t popupIndex) {
  Item item = {};
  item.image = -1;
  item.popup = popupIndex;
  const UINT id = GetMenuItemID(popup, position);
  item.command = id == static_cast<UINT>(-1) ? 0 : id;
  wchar_t text[256] = {};
  GetMenuStringW(popup, position, text, 256, MF_BYPOSITION);
  CopyText(item.text, sizeof(item.text), ui::Narrow(text));
  items_.push_back(item);
}

// Needs the records in place, since it looks for each button's command among them. The first
// record with that command gets the button's image index; records without a match keep -1 and are
// drawn without an image.
bool COwnerDrawMenu::TakeImages(const CControlToolBar& toolbar, int bitmapId) {
  const int buttons = toolbar.ButtonCount();
  for (int i = 0; i < buttons; ++i) {
    int command = 0, image = -1;
    if (!toolbar.Button(i, &command, &image) || image < 0) continue;
    for (Item& item : items_) {
      if (item.command == static_cast<std::uint32_t>(command)) {
        item.image = image;
        break;
      }
    }
  }
  // Cuts the bitmap into images 16 pixels wide. The button count is only the amount by which the
  // list may grow, not the number of images taken.
  images_ = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), 16, buttons, kMenuMask,
                                 IMAGE_BITMAP, LR_CREATEDIBSECTION);
  return true;
}

// Goes through the pop-ups twice: first to count the entries so that the vector can be reserved,
// then to record and convert them in place.
bool COwnerDrawMenu::BuildFromMenuBar(HMENU menu, const CControlToolBar& toolbar, int bitmapId, HWND owner) {
  Clear();
  menu_ = menu;
  owner_ = owner;
  const int popups = GetMenuItemCount(menu);
  std::size_t count = 0;
  for (int p = 0; p < popups; ++p) {
    // GetMenuItemCount answers -1 on failure; the lower bound of 0 keeps that from wrapping into a
    // huge unsigned count.
    if (HMENU popup = GetSubMenu(menu, p)) count += static_cast<std::size_t>(std::max(0, GetMenuItemCount(popup)));
  }
  if (count == 0) return false;
  // The items' data point into the records: no reallocation after this.
  items_.reserve(count);
  for (int p = 0; p < popups; ++p) {
    HMENU popup = GetSubMenu(menu, p);
    if (!popup) continue;
    const int items = GetMenuItemCount(popup);
    for (int i = 0; i < items; ++i) {
      // The record keeps the position in the menu bar, so entries of the bar without a pop-up
      // still count: with one at position 1, the next pop-up is 2.
      AddItem(popup, i, static_cast<std::uint32_t>(p));
      Item& item = items_.back();
      const UINT separator = item.command == 0 ? MF_SEPARATOR : 0;
      ModifyMenuW(popup, i, MF_BYPOSITION | MF_OWNERDRAW | separator, item.command,
                  reinterpret_cast<LPCWSTR>(item.text));
    }
  }
  return TakeImages(toolbar, bitmapId);
}

bool COwnerDrawMenu::BuildContextMenu(int menuId, int position, const CControlToolBar& toolbar, int bitmapId,
                                      HWND owner) {
  // The resource menu serves only as a source of strings and IDs. A new pop-up is filled from it,
  // and the resource can go once the records hold their own copies.
  Clear();
  owner_ = owner;
  HMENU resource = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
  if (!resource) return false;
  HMENU source = GetSubMenu(resource, position);
  const int count = source ? GetMenuItemCount(source) : 0;
  if (count <= 0) {
    DestroyMenu(resource);
    return false;
  }
  menu_ = CreatePopupMenu();
  ownsMenu_ = true;
  // As with the menu bar, the entries point into the vector, so it must not grow past this
  // reservation.
  items_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    AddItem(source, i, 0);
    Item& item = items_.back();
    const UINT separator = item.command == 0 ? MF_SEPARATOR : 0;
    AppendMenuW(menu_, MF_OWNERDRAW | separator, item.command, reinterpret_cast<LPCWSTR>(item.text));
  }
  DestroyMenu(resource);
  return TakeImages(toolbar, bitmapId);
}

const COwnerDrawMenu::Item* COwnerDrawMenu::Find(UINT command) const {
  for (const Item& item : items_) {
    if (item.command == command) return &item;
  }
  return nullptr;
}

// Image 0 speaks for all, as the images of one list share a size. Without a list the size is 0 by
// 0, and the width and height then follow from the text alone.
SIZE COwnerDrawMenu::ImageSize() const {
  IMAGEINFO info = {};
  if (!images_ || !ImageList_GetImageInfo(images_, 0, &info)) return SIZE{0, 0};
  return SIZE{info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top};
}

bool COwnerDrawMenu::MeasureItem(MEASUREITEMSTRUCT* measure) {
  if (measure->CtlType != ODT_MENU) return false;
  const Item* item = Find(measure->itemID);
  if (!item) return false;
  const SIZE image = ImageSize();
  // A measure message brings no device context, so the owner window's is borrowed. The font must
  // be the one DrawItem uses, or the text would not fit the measured width.
  HDC dc = GetDC(owner_);
  HFONT font = CreateMenuFont();
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  const std::wstring whole = ui::Wide(item->text);
  SIZE text = {0, 0};
  GetTextExtentPoint32W(dc, whole.c_str(), static_cast<int>(whole.size()), &text);
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
  ReleaseDC(owner_, dc);

  std::string label, shortcut;
  SplitAtTab(item->text, &label, &shortcut);
  // The extra width is room for the image strip and margins, with more when a shortcut stands at
  // the right. For the height below, a 16-pixel image and 15-pixel text give 16 + 5 = 21.
  measure->itemWidth = static_cast<UINT>(text.cx + image.cx + (shortcut.empty() ? 8 : 31));
  if (item->command == 0 || item->text[0] == '\0') {
    measure->itemHeight = 7;
  } else {
    measure->itemHeight = static_cast<UINT>(std::max(image.cy, text.cy) + 5);
  }
  return true;
}

// Draws one line per row with a whole-number step per channel. From 240 to 0 over 19 rows the step
// is -240 / 18 = -13, so the last row has 240 - 18 * 13 = 6. Truncation may stop short of the
// bottom colour but cannot overshoot it, which keeps each channel within 0 to 255.
bool COwnerDrawMenu::VerticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
  const int rows = rect.bottom - rect.top;
  const int stepR = GradientStep(GetRValue(top), GetRValue(bottom), rows);
  const int stepG = GradientStep(GetGValue(top), GetGValue(bottom), rows);
  const int stepB = GradientStep(GetBValue(top), GetBValue(bottom), rows);
  for (int i = 0; i < rows; ++i) {
    const COLORREF colour = RGB(GetRValue(top) + i * stepR, GetGValue(top) + i * stepG, GetBValue(top) + i * stepB);
    if (!Line(dc, rect.left, rect.top + i, rect.right, colour)) {
      ui::ShowMessage(platform::MessageKind::kPlain, "ﾒﾆｭｰ描画中 CreatePen() に失敗しました。");
      return false;
    }
  }
  return true;
}

bool COwnerDrawMenu::DrawItem(const DRAWITEMSTRUCT* draw) {
  if (draw->CtlType != ODT_MENU) return false;
  const Item* item = Find(draw->itemID);
  if (!item) return false;
  HDC dc = draw->hDC;
  if (!dc) {
    ui::ShowMessage(platform::MessageKind::kPlain, "ﾃﾞﾊﾞｲｽｺﾝﾃｷｽﾄの割り当てに失敗しました。");
    return true;
  }
  const RECT& r = draw->rcItem;
  RECT imageColumn = r;
  imageColumn.right = kImageColumn;
  RECT textArea = r;
  textArea.left = r.left + kImageColumn;
  // Colours, background mode and font are changed below; each way out from here restores this
  // state.
  const int saved = SaveDC(dc);

  if (item->command == 0) {
    Fill(dc, textArea, GetSysColor(COLOR_WINDOW));
    Fill(dc, imageColumn, GetSysColor(COLOR_BTNFACE));
    Line(dc, r.left, r.top + 1, r.right, GetSysColor(COLOR_BTNSHADOW));
    Line(dc, r.left, r.top + 2, r.right, GetSysColor(COLOR_3DLIGHT));
    RestoreDC(dc, saved);
    return true;
  }

  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  const bool grayed = (draw->itemState & ODS_GRAYED) != 0;
  if (selected) {
    // A failed gradient has already shown its message, so the item counts as handled and the rest
    // of it is left undrawn.
    if (!VerticalGradient(dc, textArea, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT)) ||
        !VerticalGradient(dc, imageColumn, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT))) {
      RestoreDC(dc, saved);
      return true;
    }
  } else {
    Fill(dc, textArea, GetSysColor(COLOR_WINDOW));
    Fill(dc, imageColumn, GetSysColor(COLOR_BTNFACE));
  }
  COLORREF textColour = GetSysColor(COLOR_MENUTEXT);
  if (grayed) textColour = GetSysColor(selected ? COLOR_GRAYTEXT : COLOR_BTNSHADOW);
  SetTextColor(dc, textColour);
  SetBkMode(dc, TRANSPARENT);

  HFONT font = CreateMenuFont();
  if (font) SelectObject(dc, font);
  const SIZE image = ImageSize();
  std::string label, shortcut;
  SplitAtTab(item->text, &label, &shortcut);
  const std::wstring wideLabel = ui::Wide(label.c_str());
  // With 16-pixel images the label starts at 27, four pixels right of the strip. An ampersand in
  // the label marks the access key, while the shortcut below is drawn with ampersands as they are.
  RECT labelRect = {r.left + image.cx + 11, r.top + 2, r.right, r.bottom};
  DrawTextW(dc, wideLabel.c_str(), -1, &labelRect, DT_LEFT | DT_SINGLELINE);
  if (!shortcut.empty()) {
    const std::wstring wideShortcut = ui::Wide(shortcut.c_str());
    RECT shortcutRect = {r.left, r.top + 2, r.right - 10, r.bottom};
    DrawTextW(dc, wideShortcut.c_str(), -1, &shortcutRect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (item->image >= 0 && images_) {
    ImageList_Draw(images_, item->image, dc, r.left + 3, r.top, ILD_TRANSPARENT | (grayed ? ILD_BLEND50 : 0));
  }
  if (draw->itemState & ODS_CHECKED) {
    // The thin shadow goes first so that the thicker red tick lies over it.
    Polyline3(dc, 1, GetSysColor(COLOR_BTNSHADOW), {r.left + 4, r.bottom - 8}, {r.left + 10, r.bottom - 3},
              {r.left + 18, r.bottom - 18});
    Polyline3(dc, 2, kTickColour, {r.left + 2, r.bottom - 10}, {r.left + 8, r.bottom - 5},
              {r.left + 20, r.bottom - 20});
  }
  // Restoring takes the menu font out of the device context, so it has to come before the font is
  // deleted.
  RestoreDC(dc, saved);
  if (font) DeleteObject(font);
  return true;
}
