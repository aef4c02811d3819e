#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <vector>

class CControlToolBar;

// A menu whose items draw themselves with the toolbar's images beside
// them, a gradient under the selected item and a red tick for checked
// ones. The frame's menu bar and the views' context menus are of this kind.
class COwnerDrawMenu {
 public:
  struct Item {
    char text[256];  // the menu string as the resource gives it, tab part included (code page 932)
    std::int32_t image;
    std::uint32_t command;
    std::uint32_t popup;  // index of the menu-bar pop-up; 0 in context menus
  };

  COwnerDrawMenu() = default;
  COwnerDrawMenu(const COwnerDrawMenu&) = delete;
  COwnerDrawMenu& operator=(const COwnerDrawMenu&) = delete;
  ~COwnerDrawMenu() { Clear(); }

  bool BuildFromMenuBar(HMENU menu, const CControlToolBar& toolbar, int bitmapId, HWND owner);
  bool BuildContextMenu(int menuId, int position, const CControlToolBar& toolbar, int bitmapId, HWND owner);
  // WM_MEASUREITEM and WM_DRAWITEM of menu items; false when the item is
  // not one of ours.
  bool MeasureItem(MEASUREITEMSTRUCT* measure);
  bool DrawItem(const DRAWITEMSTRUCT* draw);

  HMENU Menu() const { return menu_; }
  const std::vector<Item>& Items() const { return items_; }
  const Item* Find(UINT command) const;
  SIZE ImageSize() const;

  // The gradient of the selected item; answers false when a pen could not
  // be made (after telling the user).
  static bool VerticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);
  // Step of one colour channel over h rows, truncated toward zero.
  static int GradientStep(int from, int to, int rows) { return rows < 2 ? 0 : (to - from) / (rows - 1); }

 private:
  void Clear();
  void AddItem(HMENU popup, int position, std::uint32_t popupIndex);
  bool TakeImages(const CControlToolBar& toolbar, int bitmapId);
  HMENU menu_ = nullptr;
  bool ownsMenu_ = false;
  HWND owner_ = nullptr;
  HIMAGELIST images_ = nullptr;
  std::vector<Item> items_;
};
