/*
 * Compares the resources bound into the running module with fixed expectations: texts, menus,
 * accelerators, dialogs, icon and bitmaps. The loads go through the module of the process itself,
 * so no window of the program is needed. Two helpers turn a menu into plain ids and names, which
 * lets a whole popup be compared in one step, order and separators included.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "res/Resource.h"
#include "ui/Text.h"

namespace {

// GetMenuItemID answers 0 for a separator, so the zeros in the expected lists mark where the
// separators stand.
std::vector<UINT> ItemIds(HMENU popup) {
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(popup); ++i) ids.push_back(GetMenuItemID(popup, i));
  return ids;
}

// Reads by position because a popup on the menu bar has no command id to ask for. The buffer holds
// 63 characters and the terminator; a longer name would be cut.
std::string PopupName(HMENU menu, int position) {
  wchar_t text[64] = {};
  GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
  return ui::Narrow(text);
}

}  // namespace

TEST(Resources, StringsAreTheProgramsTexts) {
  struct Case {
    UINT id;
    const char* text;
  } cases[] = {
      {IDR_MAINFRAME, "Velmorandine Ver2.012 (beta)"},
      {IDS_APP_NAME, "Velmorandine Ver2.006 (beta)"},
      {IDS_IDLE_MESSAGE, "ﾚﾃﾞｨ"},
      {IDS_PLAYLIST_WINDOW, "ﾌﾟﾚｲﾘｽﾄｳｲﾝﾄﾞ"},
      {ID_TREE_DELETE, "選択されているﾘｽﾄ･ﾌｫﾙﾀﾞを削除します。\n削除(Ctrl+Delete)"},
      {ID_LIST_BACK, "ﾒﾃﾞｨｱﾘｽﾄを1つ前に戻します。\n戻る(Alt+←)"},
      {ID_FAVOURITES_SEARCH, "\nお気に入り検索(Ctrl+Shift+F)"},
      {ID_TREE_RESET_COUNTERS, "選択されているﾒﾃﾞｨｱﾘｽﾄのｶｳﾝﾀｰをﾘｾｯﾄします。"},
      {ID_PLAYER_M3U, "指定ﾌﾟﾚｰﾔを M3U を引数に渡して起動します。\nM3U でﾌﾟﾚｰﾔを起動"},
      {ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
  };
  // The id goes into the failure message, since the loop would otherwise not show which text
  // differs.
  for (const Case& c : cases) EXPECT_EQ(ui::LoadText(c.id), c.text) << c.id;
}

TEST(Resources, PromptPartsSplitAtTheLineFeed) {
  const std::wstring prompt = ui::LoadWide(ID_SEARCH);
  // The text of ID_SEARCH begins with the line feed, so its first part is empty and the second
  // holds the whole tip.
  EXPECT_EQ(ui::PromptPart(prompt, false), L"");
  EXPECT_EQ(ui::Narrow(ui::PromptPart(prompt, true).c_str()), "検索(Ctrl+F)");
  EXPECT_EQ(ui::PromptPart(ui::LoadWide(ID_HELP_INDEX), true), L"");
}

TEST(Resources, MenuBarHasFivePopupsInOrderWithTheirSeparators) {
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  ASSERT_NE(menu, nullptr);
  // A different count ends the test here, before the popups are fetched by position.
  ASSERT_EQ(GetMenuItemCount(menu), 5);
  const char* names[] = {"ﾌｧｲﾙ(&F)", "ﾒﾃﾞｨｱﾂﾘｰ(&R)", "ﾒﾃﾞｨｱﾘｽﾄ(&L)", "ﾂｰﾙ(&T)", "ﾍﾙﾌﾟ(&H)"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PopupName(menu, i), names[i]);
  EXPECT_EQ(ItemIds(GetSubMenu(menu, 1)),
            (std::vector<UINT>{32771, 146, 132, 186, 147, 0, 160, 170, 0, 149, 148, 150, 151, 0, 153, 155, 193}));
  EXPECT_EQ(ItemIds(GetSubMenu(menu, 2)), (std::vector<UINT>{133, 134, 158, 0, 156, 157, 0,   140, 139, 0,  137,
                                                             0,   177, 178, 0, 136, 152, 183, 135, 0,   194}));
  EXPECT_EQ(ItemIds(GetSubMenu(menu, 4)), (std::vector<UINT>{166, 175, 0, 57664}));
  wchar_t text[64] = {};
  GetMenuStringW(GetSubMenu(menu, 3), 0, text, 64, MF_BYPOSITION);
  EXPECT_EQ(ui::Narrow(text), "設定(&O)...\tCtrl+O");
  // The old list conversion follows the options.
  EXPECT_EQ(ItemIds(GetSubMenu(menu, 3)), (std::vector<UINT>{ID_TOOL_OPTIONS, ID_CONVERT_OLD_LISTS}));
  GetMenuStringW(GetSubMenu(menu, 3), 1, text, 64, MF_BYPOSITION);
  EXPECT_EQ(ui::Narrow(text), "旧ﾒﾃﾞｨｱﾘｽﾄの変換(&C)...");
  EXPECT_EQ(ui::LoadText(ID_CONVERT_OLD_LISTS), "Velmorandine Ver1.5 のﾒﾃﾞｨｱﾘｽﾄを Ver2.00 へｺﾝﾊﾞｰﾄします。");
  // A loaded menu that belongs to no window is not freed by the system until the process ends.
  DestroyMenu(menu);
}

TEST(Resources, AcceleratorsKeepTheirOrderSoTheFirstOfAKeyWins) {
  HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  ASSERT_NE(table, nullptr);
  // There is room for more than the 27 expected entries, so an added one raises the count instead
  // of being cut off unnoticed.
  ACCEL entries[40];
  const int count = CopyAcceleratorTableW(table, entries, 40);
  ASSERT_EQ(count, 27);
  int firstCtrlM = -1, ctrlO = 0;
  for (int i = 0; i < count; ++i) {
    EXPECT_TRUE(entries[i].fVirt & FVIRTKEY);
    // The table is searched from the top, so where two entries share Ctrl+M the earlier one acts.
    // The value -1 means none found yet and keeps later matches from replacing the first.
    if (entries[i].key == 'M' && (entries[i].fVirt & FCONTROL) && firstCtrlM < 0) firstCtrlM = entries[i].cmd;
    if (entries[i].key == 'O') ++ctrlO;
  }
  EXPECT_EQ(firstCtrlM, ID_LIST_M3U_EXPORT);
  EXPECT_EQ(ctrlO, 0);
  EXPECT_EQ(entries[0].cmd, ID_FAVOURITES_SEARCH);
  EXPECT_EQ(entries[0].fVirt & (FCONTROL | FSHIFT), FCONTROL | FSHIFT);
  // Index 26 is the last of the 27 entries; together with entry 0 it pins both ends of the order.
  EXPECT_EQ(entries[26].cmd, ID_SEARCH);
}

TEST(Resources, DialogsIconAndBitmapsAreThere) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Type 5 is RT_DIALOG. The dialog is only looked up, not created.
  EXPECT_NE(FindResourceW(instance, MAKEINTRESOURCEW(IDD_ABOUTBOX), MAKEINTRESOURCEW(5)), nullptr);
  EXPECT_NE(FindResourceW(instance, MAKEINTRESOURCEW(IDD_ENGINE), MAKEINTRESOURCEW(5)), nullptr);
  EXPECT_NE(LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME)), nullptr);
  // Widths are written as a number of images times 16 pixels: 29 * 16 makes a strip of 464.
  struct Strip {
    int id;
    int width;
    int height;
  } strips[] = {{IDR_MAINFRAME, 29 * 16, 16},
                {IDR_PLAYTOOL, 12 * 16, 15},
                {IDBM_TREE, 24 * 16, 16},
                {IDBM_LIST_ROWS, 15 * 16, 16}};
  for (const Strip& strip : strips) {
    // Zero sizes without LR_DEFAULTSIZE load the bitmap at its stored size, so the checks below
    // measure the resource itself.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(strip.id), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(bitmap, nullptr) << strip.id;
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, strip.width) << strip.id;
    EXPECT_EQ(info.bmHeight, strip.height) << strip.id;
    DeleteObject(bitmap);
  }
}
