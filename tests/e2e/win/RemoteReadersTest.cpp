// The readers of tree, list and status bar texts, on controls of this
// process (the same path as for the program's: the structures go into the
// window's process memory).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eSupport.h"

using namespace e2e;

namespace {

// Answers LVN_GETDISPINFOW of its virtual list with "<row>:<column>" in
// Japanese, as the program's virtual list views answer theirs.
LRESULT CALLBACK HostProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NOTIFY is tested first because only then does lParam point to an NMHDR; for other messages
  // the cast would read an unrelated value.
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOW) {
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
    if (item.mask & LVIF_TEXT) {
      const std::wstring text = Wide("行") + std::to_wstring(item.iItem) + L":" + std::to_wstring(item.iSubItem);
      // The list supplies the buffer and its size in cchTextMax. lstrcpynW cuts longer text to fit
      // and still ends it with a null.
      lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Each test gets its own host window, which is the parent of its controls, so a virtual list's
// notifications reach HostProcedure.
class RemoteReaders : public testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW host = {};
    host.lpfnWndProc = &HostProcedure;
    host.hInstance = GetModuleHandleW(nullptr);
    host.lpszClassName = L"VelmodexReaderHost";
    // The class stays registered for the life of the process, so when several tests share one
    // process the later calls fail. That is harmless: the result is ignored and the window is
    // created from the first registration.
    RegisterClassW(&host);
    window = CreateWindowExW(0, L"VelmodexReaderHost", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  // Destroying the host also destroys its child controls, so the tests don't clean up what Child
  // returned.
  void TearDown() override { DestroyWindow(window); }
  HWND Child(const wchar_t* className, DWORD style) {
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200, window, nullptr, nullptr,
                           nullptr);
  }
  // The columns have a width but no header text. They are needed before subitem texts can be set,
  // and they give the list its column count.
  static void AddColumns(HWND list, int count) {
    for (int i = 0; i < count; ++i) {
      LVCOLUMNW column = {};
      column.mask = LVCF_WIDTH;
      column.cx = 60;
      SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
  }
  HWND window = nullptr;
};

// TVI_LAST puts each item after its existing siblings, so the order of the calls is the order in
// which the tests expect siblings back.
HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, const std::string& text) {
  const std::wstring wide = Wide(text.c_str());
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  // The structure wants a non-const pointer, but an insertion only reads the text. The tree keeps
  // its own copy, so wide may end with this function.
  insert.item.pszText = const_cast<wchar_t*>(wide.c_str());
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

}  // namespace

// Nothing is expanded before the items are read, so those at depths 1 and 2 must be found without
// being visible.
TEST_F(RemoteReaders, TreeItemsDepthFirstWithTheirDepthsAlsoWhenCollapsed) {
  HWND tree = Child(WC_TREEVIEWW, TVS_HASBUTTONS);
  HTREEITEM root = InsertTreeItem(tree, TVI_ROOT, "ﾒﾃﾞｨｱﾂﾘｰ");
  HTREEITEM folder = InsertTreeItem(tree, root, "表示ﾌｫﾙﾀﾞ");
  InsertTreeItem(tree, folder, "ﾘｽﾄ1");
  InsertTreeItem(tree, root, "ﾘｽﾄ2");
  InsertTreeItem(tree, TVI_ROOT, std::string(300, 'x'));
  const std::vector<TreeItem> items = TreeItems(tree);
  // Fatal on a mismatch, because the loop below indexes expected by the size of items.
  ASSERT_EQ(items.size(), 5u);
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "ﾒﾃﾞｨｱﾂﾘｰ"}, {1, "表示ﾌｫﾙﾀﾞ"}, {2, "ﾘｽﾄ1"}, {1, "ﾘｽﾄ2"}, {0, std::string(300, 'x')}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].depth, expected[i].first) << i;
    EXPECT_EQ(items[i].text, expected[i].second) << i;
  }
  EXPECT_EQ(TreeItemText(tree, folder), "表示ﾌｫﾙﾀﾞ");
  // Selecting an item under a collapsed parent expands that parent, so this has to come after the
  // collapsed tree was read.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
  EXPECT_EQ(TreeSelection(tree), folder);
  EXPECT_TRUE(TreeItems(Child(WC_TREEVIEWW, 0)).empty());
}

TEST_F(RemoteReaders, ListCellsOfAPlainListAndTheSelectedRows) {
  HWND list = Child(WC_LISTVIEWW, LVS_REPORT);
  AddColumns(list, 2);
  const char* cells[2][2] = {{"ｱﾙﾊﾞﾑ", "曲名"}, {"二行目", ""}};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      const std::wstring text = Wide(cells[row][column]);
      LVITEMW item = {};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.iSubItem = column;
      item.pszText = const_cast<wchar_t*>(text.c_str());
      // Column 0 creates the row, since an insertion accepts only subitem 0; column 1 then fills a
      // cell of that existing row.
      SendMessageW(list, column ? LVM_SETITEMW : LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
  EXPECT_EQ(ListItemCount(list), 2);
  EXPECT_EQ(ListColumnCount(list), 2);
  EXPECT_EQ(ListCellText(list, 0, 1), "曲名");
  // The empty second cell must stay in the result as an empty string, so positions still match
  // columns.
  EXPECT_EQ(ListRowTexts(list, 1), (std::vector<std::string>{"二行目", ""}));
  EXPECT_EQ(ListCellText(list, 5, 0), "");  // no such row
  LVITEMW state = {};
  state.stateMask = state.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(ListSelectedRows(list), std::vector<int>{1});
}

TEST_F(RemoteReaders, VirtualListCellsComeFromItsOwner) {
  // With LVS_OWNERDATA the list stores no texts. LVM_SETITEMCOUNT below only sets the number of
  // rows, and each text is requested from the parent when it is read.
  HWND list = Child(WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA);
  AddColumns(list, 3);
  SendMessageW(list, LVM_SETITEMCOUNT, 100000, 0);
  EXPECT_EQ(ListItemCount(list), 100000);
  // The last valid row of 100000: HostProcedure receives iItem 99999 and iSubItem 2 and answers
  // with both numbers.
  EXPECT_EQ(ListCellText(list, 99999, 2), "行99999:2");
  EXPECT_EQ(ListRowTexts(list, 7), (std::vector<std::string>{"行7:0", "行7:1", "行7:2"}));
}

TEST_F(RemoteReaders, StatusBarPartsAndComboEntries) {
  HWND bar = Child(STATUSCLASSNAMEW, 0);
  // Right edges of the three parts in client coordinates; -1 extends the last one to the border of
  // the bar.
  const int edges[] = {100, 200, -1};
  SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide("ﾚﾃﾞｨ").c_str()));
  SendMessageW(bar, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(L"third"));
  // Part 1 was never given a text and must come back as an empty entry between the other two.
  EXPECT_EQ(StatusTexts(bar), (std::vector<std::string>{"ﾚﾃﾞｨ", "", "third"}));

  HWND combo = Child(WC_COMBOBOXW, CBS_DROPDOWN);
  for (const char* entry : {"ﾄﾗｯｸ名", "全て"})
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry).c_str()));
  // Index 1 is the second entry added, as the combo has no sorting style. Selecting it also copies
  // its text into the edit field, which TextOf reads below.
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(ComboEntries(combo), (std::vector<std::string>{"ﾄﾗｯｸ名", "全て"}));
  EXPECT_EQ(ComboSelection(combo), 1);
  EXPECT_EQ(TextOf(combo), "全て");
}
