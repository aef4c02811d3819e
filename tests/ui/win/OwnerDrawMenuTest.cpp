/*
 * Checks a menu that measures and draws its own items, from building its records to single pixels
 * of the result. The fixture loads a menu and a toolbar, and a build joins them into one record
 * per item, with the toolbar image of the same command where there is one. Measuring, drawing and
 * finding work on those records, so a test builds first. Expected sizes and colours are worked out
 * from the system's own font and colours, as these differ between machines.
 */
#include "app/win/OwnerDrawMenu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "UiTest.h"
#include "app/win/ControlToolBar.h"
#include "res/Resource.h"
#include "ui/Text.h"

namespace {

class OwnerDrawMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(bar.Create(owner.hwnd(), IDW_TOOLBAR));
    ASSERT_TRUE(bar.LoadToolBar(IDR_MAINFRAME));
    menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override { DestroyMenu(menu); }

  // The width of a text in the menu font, as the menu measures it.
  int TextWidth(const char* text) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC dc = GetDC(owner.hwnd());
    HGDIOBJ old = SelectObject(dc, font);
    // The text is measured as it stands, with its ampersand and tab, since the expected widths are
    // based on the complete string.
    const std::wstring wide = ui::Wide(text);
    SIZE size = {};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, old);
    ReleaseDC(owner.hwnd(), dc);
    DeleteObject(font);
    return size.cx;
  }

  MEASUREITEMSTRUCT Measure(UINT id) {
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_MENU;
    measure.itemID = id;
    // The build has to come before this, as an id without a record is refused.
    EXPECT_TRUE(odm.MeasureItem(&measure));
    return measure;
  }

  RecordingWindow owner;
  CControlToolBar bar;
  HMENU menu = nullptr;
  COwnerDrawMenu odm;
};

}  // namespace

TEST_F(OwnerDrawMenuTest, OneRecordPerItemWithTheToolbarsImages) {
  ASSERT_TRUE(odm.BuildFromMenuBar(menu, bar, IDR_MAINFRAME, owner.hwnd()));
  // The five popups contribute 1, 17, 21, 2 and 4 items, 45 in all.
  EXPECT_EQ(odm.Items().size(), 1u + 17u + 21u + 2u + 4u);
  const COwnerDrawMenu::Item* item = odm.Find(ID_TREE_NEW_LIST);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->text, "新規作成(&N)...\tCtrl+N");
  EXPECT_EQ(item->image, 0);
  // Popups are counted from 0, so this is the second one, the same that GetSubMenu fetches below.
  EXPECT_EQ(item->popup, 1u);
  EXPECT_EQ(odm.Find(ID_TREE_FORCED_MODIFY)->image, -1);  // no toolbar button
  EXPECT_EQ(odm.Find(ID_SEARCH), nullptr);                // a button without a menu item
  EXPECT_EQ(odm.Find(ID_HELP_CONTENTS)->image, 24);
  EXPECT_EQ(odm.ImageSize().cx, 16);
  EXPECT_EQ(odm.ImageSize().cy, 16);

  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID;
  ASSERT_TRUE(GetMenuItemInfoW(GetSubMenu(menu, 1), 0, TRUE, &info));
  EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
  EXPECT_EQ(info.wID, static_cast<UINT>(ID_TREE_NEW_LIST));
  // The item data points straight at the text inside the record, so the records must stay where
  // they are for as long as the menu uses them.
  EXPECT_EQ(reinterpret_cast<const char*>(info.dwItemData), item->text);
}

TEST_F(OwnerDrawMenuTest, OnlyTheFirstOfTwoItemsWithOneIdGetsTheImage) {
  HMENU bar2 = CreateMenu();
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_TREE_NEW_FOLDER, L"one");
  AppendMenuW(popup, MF_STRING, ID_TREE_NEW_FOLDER, L"two");
  AppendMenuW(bar2, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"x");
  ASSERT_TRUE(odm.BuildFromMenuBar(bar2, bar, IDR_MAINFRAME, owner.hwnd()));
  ASSERT_EQ(odm.Items().size(), 2u);
  EXPECT_EQ(odm.Items()[0].image, 1);
  EXPECT_EQ(odm.Items()[1].image, -1);
  EXPECT_STREQ(odm.Find(ID_TREE_NEW_FOLDER)->text, "one");
  // Destroying the bar also destroys the popup attached to it.
  DestroyMenu(bar2);
}

TEST_F(OwnerDrawMenuTest, AnEmptyMenuBuildsNothing) {
  HMENU empty = CreateMenu();
  EXPECT_FALSE(odm.BuildFromMenuBar(empty, bar, IDR_MAINFRAME, owner.hwnd()));
  DestroyMenu(empty);
}

TEST_F(OwnerDrawMenuTest, MeasuringFollowsTheTextTheShortcutAndTheSeparatorRules) {
  ASSERT_TRUE(odm.BuildFromMenuBar(menu, bar, IDR_MAINFRAME, owner.hwnd()));
  const MEASUREITEMSTRUCT withShortcut = Measure(ID_TREE_NEW_LIST);
  // The width is the text plus 16 for the image plus 31 when there is a shortcut after a tab.
  // Without a shortcut, as in the next item, the last part is 8.
  EXPECT_EQ(static_cast<int>(withShortcut.itemWidth), TextWidth("新規作成(&N)...\tCtrl+N") + 16 + 31);
  const MEASUREITEMSTRUCT plain = Measure(ID_TREE_FORCED_MODIFY);
  EXPECT_EQ(static_cast<int>(plain.itemWidth), TextWidth("強制ﾘｽﾄ修正(&F)") + 16 + 8);
  // A small menu font must not make the row lower than the image plus 5, that is 21.
  EXPECT_GE(plain.itemHeight, 16u + 5u);
  // Id 0 stands for a separator, which has a fixed height of 7.
  EXPECT_EQ(Measure(0).itemHeight, 7u);
  MEASUREITEMSTRUCT unknown = {};
  unknown.CtlType = ODT_MENU;
  unknown.itemID = 4242;
  EXPECT_FALSE(odm.MeasureItem(&unknown));
}

TEST_F(OwnerDrawMenuTest, ContextMenuTakesOnePopupOfTheResource) {
  ASSERT_TRUE(odm.BuildContextMenu(IDR_MAINFRAME, 2, bar, IDR_MAINFRAME, owner.hwnd()));
  // Popup 2 is the one that gave 21 items in the full build. As the only popup of the context menu
  // its items are numbered 0.
  EXPECT_EQ(odm.Items().size(), 21u);
  EXPECT_EQ(odm.Items()[0].command, static_cast<std::uint32_t>(ID_LIST_PLAY));
  EXPECT_EQ(odm.Items()[0].popup, 0u);
  EXPECT_EQ(GetMenuItemCount(odm.Menu()), 21);
}

TEST(OwnerDrawMenuGradient, StepsTruncateTowardZero) {
  struct Case {
    // The step is the difference divided by the rows less one: -255 over 3 is -85, and 3 over 2
    // becomes 1, -3 over 2 becomes -1. A single row has nothing to divide by and gives 0.
    int from, to, rows, step;
  } cases[] = {{0, 255, 2, 255}, {255, 0, 4, -85}, {10, 13, 3, 1}, {13, 10, 3, -1}, {0, 100, 1, 0}, {5, 5, 9, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(COwnerDrawMenu::GradientStep(c.from, c.to, c.rows), c.step) << c.from << " " << c.to << " " << c.rows;
  }
}

TEST_F(OwnerDrawMenuTest, DrawingASelectedCheckedItemGivesTheGradientAndTheRedTick) {
  ASSERT_TRUE(odm.BuildFromMenuBar(menu, bar, IDR_MAINFRAME, owner.hwnd()));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC, because a fresh memory DC is monochrome and a bitmap compatible with
  // it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 40);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  DRAWITEMSTRUCT draw = {};
  draw.CtlType = ODT_MENU;
  draw.itemID = ID_TREE_FORCED_MODIFY;
  draw.itemState = ODS_SELECTED | ODS_CHECKED;
  draw.hDC = dc;
  draw.rcItem = {0, 0, 200, 40};
  ASSERT_TRUE(odm.DrawItem(&draw));
  EXPECT_EQ(GetPixel(dc, 190, 0), GetSysColor(COLOR_WINDOW));
  // The last row is the top colour plus 39 truncated steps, short of the
  // highlight colour by the truncation.
  const COLORREF top = GetSysColor(COLOR_WINDOW), highlight = GetSysColor(COLOR_HIGHLIGHT);
  // From 255 to 0 over 40 rows the step is -255 / 39, cut to -6, so the last row has 255 - 234 =
  // 21 and not 0.
  const auto last = [](int from, int to) { return from + 39 * COwnerDrawMenu::GradientStep(from, to, 40); };
  EXPECT_EQ(GetPixel(dc, 190, 39),
            RGB(last(GetRValue(top), GetRValue(highlight)), last(GetGValue(top), GetGValue(highlight)),
                last(GetBValue(top), GetBValue(highlight))));
  // On the tick's middle corner (R.left + 8, R.bottom - 5).
  EXPECT_EQ(GetPixel(dc, 8, 35), RGB(255, 50, 50));

  // The same bitmap is drawn over with a separator: a dark line in row 1, a light one in row 2,
  // and below them the image strip on the left in the button colour and the window colour to its
  // right.
  draw.itemID = 0;
  draw.itemState = 0;
  ASSERT_TRUE(odm.DrawItem(&draw));
  EXPECT_EQ(GetPixel(dc, 100, 1), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(GetPixel(dc, 100, 2), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(GetPixel(dc, 10, 20), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 100, 20), GetSysColor(COLOR_WINDOW));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}
