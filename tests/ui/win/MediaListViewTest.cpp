#include "listview/win/MediaListView.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "UiTest.h"
#include "ViewDoubles.h"
#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "support/ListFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/WholeNameFixtures.h"
#include "support/win/ScreenShot.h"
#include "ui/Text.h"

namespace {

// A plain parent of ours: it hands the list's notifications and drawing
// back to the list, as the frame's splitter does.
class HostWindow : public ui::Window {
 public:
  bool Create() {
    RegisterClass(L"VelmodexListViewHost", 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return Window::Create(L"VelmodexListViewHost", L"list view", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                          RECT{0, 0, 960, 360}, nullptr, nullptr);
  }
  ~HostWindow() override { Destroy(); }
};

struct ItemSpec {
  const char* title;
  const char* artist;
  const char* album;
  // -1 stands for no track number: the cell then reads "0", and a sort by track puts the row last.
  int track;
  std::uint32_t flags;
};

class MediaListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The saved contents live in a folder of the test's own.
    CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, temp.path());
    // Colours the drawing test can tell apart.
    for (int i = 0; i < 24; ++i) settings.record.listColors[i] = RGB(10 * i, 255 - 10 * i, 100 + 5 * i);
    ASSERT_TRUE(doubles.Create());
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(view.Create(host.hwnd(), 59648));
    MoveWindow(view.hwnd(), 0, 0, 940, 320, TRUE);
    // From here on ToList reaches this window, so the view must have been created first.
    doubles.notifier.SetWindow(CViewNotifier::kList, view.hwnd());
    doubles.tree.script = [this](int code, LPARAM record) -> LRESULT {
      // The reference is copied, so tests can look at it after the sender's record is gone.
      if (code == ViewNotifyCode::kSelectGroup) selected.push_back(*reinterpret_cast<SelectGroupRecord*>(record)->ref);
      return 0;
    };
    ViewIdRecord id;
    id.id = ViewId::kMediaList;
    doubles.notifier.ToList(ViewNotifyCode::kInitialise, &id);
    LayoutRecord layout;
    // The view gets a pointer to the settings' own block, not to a copy made here. Saving the
    // layout therefore shows up in settings.record.
    layout.columns = settings.record.mediaListColumns;
    doubles.notifier.ToList(ViewNotifyCode::kSetLayout, &layout);
  }

  void AddItems(const std::vector<ItemSpec>& specs) {
    // Seeds go on from the number of items already in the list, so a second call does not repeat
    // the seeds of the first.
    int seed = static_cast<int>(list.items.GetCount());
    for (const ItemSpec& spec : specs) {
      CMediaItem item = fixtures::MakeItem(seed++);
      CopyText(item.record.title, sizeof item.record.title, spec.title);
      CopyText(item.record.artist, sizeof item.record.artist, spec.artist);
      CopyText(item.record.album, sizeof item.record.album, spec.album);
      CopyText(item.record.fileName, sizeof item.record.fileName, "f");
      item.record.trackNumber = spec.track;
      item.record.flags = spec.flags;
      list.items.AddTail(item);
    }
    // The table is emptied first because ReferToAll is given the whole list, earlier items
    // included; without this they would be listed twice.
    table.RemoveAll();
    list.ReferToAll(&table);
  }
  // A sort of 0 shows the rows in table order, while 1 asks for the sort named in
  // settings.record.initialSort.
  void ShowTable(int sort) {
    ShowTableRecord record;
    record.table = &table;
    record.value = sort;
    doubles.notifier.ToList(ViewNotifyCode::kShowTable, &record);
  }

  int RowCount() const { return static_cast<int>(SendMessageW(view.hwnd(), LVM_GETITEMCOUNT, 0, 0)); }
  // What an outside reader gets from the control.
  std::string Text(int row, int column) const {
    wchar_t buffer[300] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 300;
    // With LVS_OWNERDATA the control stores no texts: it asks its parent for them, and the host
    // hands that request back to the view. The answer thus tests the view's own text code.
    SendMessageW(view.hwnd(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return ui::Narrow(buffer);
  }
  // Joins the column's texts from top to bottom with single spaces, so rows titled a, b and c give
  // "a b c". Tests that compare the result use texts without spaces.
  std::string Column(int row, int column) const {
    std::string texts;
    for (int i = 0; i < RowCount(); ++i) texts += (i ? " " : "") + Text(i, column);
    (void)row;
    return texts;
  }
  // The titles of the rows in order (column 1 of the default layout).
  std::string Titles() const { return Column(0, 1); }
  HWND Header() const { return reinterpret_cast<HWND>(SendMessageW(view.hwnd(), LVM_GETHEADER, 0, 0)); }
  int ColumnCount() const { return static_cast<int>(SendMessageW(Header(), HDM_GETITEMCOUNT, 0, 0)); }
  std::string Caption(int column) const {
    wchar_t buffer[100] = {};
    LVCOLUMNW info = {};
    info.mask = LVCF_TEXT;
    info.pszText = buffer;
    info.cchTextMax = 100;
    SendMessageW(view.hwnd(), LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
    return ui::Narrow(buffer);
  }
  int Width(int column) const { return static_cast<int>(SendMessageW(view.hwnd(), LVM_GETCOLUMNWIDTH, column, 0)); }
  // Adds to the selection without clearing other rows: Select(0) followed by Select(2) leaves both
  // selected. The focus moves to the row named last, and a row of -1 addresses all rows at once.
  void Select(int row, bool on = true) {
    LVITEMW state = {};
    state.state = on ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(view.hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    // The search begins after the index it is given, so -1 includes row 0, and the control's
    // answer of -1 ends the loop. Rows come out in ascending order.
    for (int i = -1; (i = static_cast<int>(SendMessageW(view.hwnd(), LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;)
      rows.push_back(i);
    return rows;
  }
  // The message takes its input in the same rectangle it answers in: top carries the column, left
  // the part wanted. The column is the control's index, not the display position. The point lies 3
  // pixels inside the right edge, halfway down the row.
  POINT CellPoint(int row, int column) const {
    RECT cell = {};
    cell.top = column;
    cell.left = LVIR_LABEL;
    SendMessageW(view.hwnd(), LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    return POINT{cell.right - 3, (cell.top + cell.bottom) / 2};
  }
  // The button-down message carries MK_LBUTTON and the release does not, as with a real mouse.
  // Pump then lets queued messages run, so notices that follow the click have arrived when the
  // test looks.
  void Click(HWND window, POINT point, WPARAM keys = 0) {
    const LPARAM at = MAKELPARAM(point.x, point.y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageW(window, WM_LBUTTONUP, keys, at);
    Pump();
  }
  void ClickHeader(int column) {
    RECT rect = {};
    SendMessageW(Header(), HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&rect));
    Click(Header(), POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  }

  // The order of these members matters. The view is built from settings, collection and the
  // notifier, which must come before it. Members are destroyed from the bottom up, so the settings
  // block is still there when the view saves its layout into it.
  RecordingMessages messages;
  TempFolder temp;
  CSystemData settings;
  CMediaListCollection collection;
  NotifierWithDoubles doubles;
  HostWindow host;
  CMediaListView view{settings, collection, doubles.notifier};
  CMediaList list;
  CRefTable table;
  std::vector<ItemRef> selected;  // what the tree was asked to select
};

constexpr std::uint32_t kTagged = ItemFlag::kId3v11 | ItemFlag::kReadComplete;
// Differs from kTagged in one bit, so a change in order or colour between the two comes from the
// missing mark alone.
constexpr std::uint32_t kMissing = kTagged | ItemFlag::kMissing;

TEST_F(MediaListViewTest, IsAVirtualOwnerDrawnReportListWithHeaderDragOnly) {
  wchar_t name[64] = {};
  GetClassNameW(view.hwnd(), name, 64);
  EXPECT_STREQ(name, L"SysListView32");
  const LONG_PTR style = GetWindowLongPtrW(view.hwnd(), GWL_STYLE);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(style & LVS_OWNERDATA);
  EXPECT_TRUE(style & LVS_OWNERDRAWFIXED);
  // The comparison is exact: turning on any further extended style, such as full-row select, fails
  // here.
  EXPECT_EQ(SendMessageW(view.hwnd(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_HEADERDRAGDROP);
  EXPECT_EQ(view.ViewId(), ViewId::kMediaList);
}

TEST_F(MediaListViewTest, LayoutBuildsTheImageColumnAndOneColumnPerEntry) {
  // The default layout: title, artist, track, album, genre, date, comment,
  // bit rate, time, file name, full path.
  ASSERT_EQ(ColumnCount(), 12);
  EXPECT_EQ(Caption(0), "");
  EXPECT_EQ(Width(0), 20);
  EXPECT_EQ(Caption(1), "ﾄﾗｯｸ名");
  EXPECT_EQ(Caption(3), "ﾄﾗｯｸ番号");
  EXPECT_EQ(Caption(8), "ﾋﾞｯﾄﾚｰﾄ[bps]");
  EXPECT_EQ(Caption(11), "ﾌﾙﾊﾟｽ");
  EXPECT_EQ(Width(1), 100);

  struct Case {
    std::vector<ColumnEntry> entries;
    int columns;
    std::vector<int> widths;
  };
  // An entry is a width and a type. Type 0 ends the layout, so the first case leaves just the
  // image column although another entry follows. In the second case a stored width of 3 comes out
  // as 10, while 5 is kept.
  const Case cases[] = {
      {{{100, 0}, {100, 1}}, 1, {20}},
      {{{3, 1}, {5, 2}, {0, 0}}, 3, {20, 10, 5}},
  };
  for (const Case& c : cases) {
    // Zero-filled, so the entries after the copied ones have type 0 and end the layout.
    ColumnEntry layout[16] = {};
    std::memcpy(layout, c.entries.data(), c.entries.size() * sizeof(ColumnEntry));
    LayoutRecord record;
    record.columns = layout;
    doubles.notifier.ToList(ViewNotifyCode::kSetLayout, &record);
    ASSERT_EQ(ColumnCount(), c.columns);
    for (int i = 0; i < c.columns; ++i) EXPECT_EQ(Width(i), c.widths[i]) << i;
  }
  // The view saves into its block when destroyed: give it one that lives.
  LayoutRecord back;
  back.columns = settings.record.mediaListColumns;
  doubles.notifier.ToList(ViewNotifyCode::kSetLayout, &back);
}

TEST_F(MediaListViewTest, ShowAnswersCellTextsAndImagesThroughTheControl) {
  AddItems({{"夜明けのスキャット", "山田", "表ソ能", 3, kTagged}, {"B", "b", "b", -1, kMissing}});
  // Marks the first item as having a Xing header; its bit rate is expected below as "~128".
  list.items.GetHeadPosition()->record.streamFacts.flags = StreamFacts::kXing;
  ShowTable(0);
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(Text(0, 1), "夜明けのスキャット");
  EXPECT_EQ(Text(0, 2), "山田");
  EXPECT_EQ(Text(0, 3), "3");  // right-aligned, read without its mark
  EXPECT_EQ(Text(1, 3), "0");  // no track number
  EXPECT_EQ(Text(0, 4), "表ソ能");
  EXPECT_EQ(Text(0, 8), "~128");
  EXPECT_EQ(Text(0, 9), "3:20");
  EXPECT_EQ(Text(0, 11), "D:\\music\\Album\\track0.mp3");
  EXPECT_EQ(Text(0, 0), "");

  LVITEMW item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = 1;
  SendMessageW(view.hwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.iImage, 1);  // ID3v1, unplayable

  // A reader with a small buffer gets the start of the text.
  wchar_t small[4] = {};
  LVITEMW part = {};
  part.iSubItem = 1;
  part.pszText = small;
  // The size counts the terminating zero, so a buffer of 4 holds three characters.
  part.cchTextMax = 4;
  SendMessageW(view.hwnd(), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&part));
  EXPECT_EQ(ui::Narrow(small), "夜明け");
}

TEST_F(MediaListViewTest, CodeFourSortsByTheInitialSortOnlyWithItsFlag) {
  settings.record.initialSort = 1;  // artist
  AddItems({{"1", "c", "a", 1, kTagged},
            {"2", "a", "c", 1, kTagged},
            {"3", "b", "b", 1, kMissing},
            {"4", "d", "d", 1, kTagged}});
  ShowTable(0);
  EXPECT_EQ(Titles(), "1 2 3 4");
  // By artist the order is a, b, c, d, which are the titles 2, 3, 1, 4. Item 3 is missing, but
  // without the flag that does not move it.
  ShowTable(1);
  EXPECT_EQ(Titles(), "2 3 1 4");
  settings.record.optionFlags |= OptionFlag::kPlayableFirst;
  ShowTable(1);
  EXPECT_EQ(Titles(), "2 1 4 3");
  settings.record.initialSort = 7;  // no sort type: only the playable-first rule
  ShowTable(1);
  // The previous showing gave 2 1 4 3, yet 1 comes before 2 here: a showing starts from the
  // table's own order, not from the last sorted one.
  EXPECT_EQ(Titles(), "1 2 4 3");
  settings.record.optionFlags = 0;
  settings.record.initialSort = 0;  // album
  ShowTable(1);
  EXPECT_EQ(Titles(), "1 3 2 4");
  // One entry for each of the five ShowTable calls, sorted or not.
  EXPECT_EQ(view.History().size(), 5u);
}

TEST_F(MediaListViewTest, HeaderClickSortsByThatColumnsTypeAndKeepsTheSelection) {
  AddItems({{"ten", "x", "Zoo", 10, kTagged},
            {"none", "x", "abc", -1, kTagged},
            {"two", "x", "Abc", 2, kTagged},
            {"gone", "x", "", 1, kMissing}});
  ShowTable(0);
  Select(0);  // "ten"
  Pump();
  // Drops the notice caused by Select, so that the check after the header click sees what the sort
  // itself sends.
  selected.clear();

  ClickHeader(3);  // track number
  // Numbers are compared as numbers, 1, 2, 10, and not as text, which would put 10 before 2. The
  // row without a number goes last although -1 is the smallest value.
  EXPECT_EQ(Titles(), "gone two ten none");
  EXPECT_EQ(SelectedRows(), std::vector<int>{2});
  EXPECT_TRUE(selected.empty());  // a sort selects nothing new

  ClickHeader(4);  // album: empty first, capitals before small letters
  EXPECT_EQ(Titles(), "gone two ten none");
  settings.record.optionFlags |= OptionFlag::kPlayableFirst;
  // A second click on the same column does not reverse it: Abc, Zoo, abc keep their order, and
  // only the missing row moves to the end. The selected row "ten" goes from index 2 to 1.
  ClickHeader(4);
  EXPECT_EQ(Titles(), "two ten none gone");
  EXPECT_EQ(SelectedRows(), std::vector<int>{1});

  ClickHeader(0);  // the image column does not sort
  EXPECT_EQ(Titles(), "two ten none gone");
  EXPECT_EQ(view.History().size(), 1u);  // sorting records nothing
}

TEST_F(MediaListViewTest, SelectingRowsTellsTheTreeOncePerUserAction) {
  AddItems({{"a", "x", "a", 1, kTagged},
            {"b", "x", "a", 2, kTagged},
            {"c", "x", "a", 3, kTagged},
            {"d", "x", "a", 4, kTagged},
            {"e", "x", "a", 5, kTagged}});
  // Set after AddItems has built the table; the notice is still expected to carry this id.
  list.items.header.listId.data1 = 0x51;
  ShowTable(0);
  EXPECT_TRUE(selected.empty());

  Click(view.hwnd(), CellPoint(1, 2));
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].itemId, table[1].itemId);
  EXPECT_EQ(selected[0].listId.data1, 0x51u);
  EXPECT_EQ(selected[0].list, &list);
  EXPECT_EQ(selected[0].selected, 0);
  EXPECT_EQ(view.FocusedRow(), 1);
  EXPECT_EQ(view.FocusedColumn(), 2);

  // A shift-click selects a range: one notice, for the focused row.
  selected.clear();
  // The range runs from row 1, where the plain click set the anchor, to row 4. However many
  // notifications the control sends for it, the tree must get a single notice.
  Click(view.hwnd(), CellPoint(4, 1), MK_SHIFT);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].itemId, table[4].itemId);
  EXPECT_EQ(view.FocusedColumn(), 1);

  // Every row at once (select all): one notice.
  selected.clear();
  LVITEMW state = {};
  // The focus bit is left out of the mask and row -1 means all rows, so the focus stays on row 4.
  // That is why the notice names table[4].
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessageW(view.hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  Pump();
  EXPECT_EQ(SelectedRows().size(), 5u);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].itemId, table[4].itemId);

  // Deselecting tells nothing.
  selected.clear();
  Select(-1, false);
  Pump();
  EXPECT_TRUE(selected.empty());
}

TEST_F(MediaListViewTest, ClicksAndArrowKeysMoveTheFocusedCellByDisplayPosition) {
  AddItems({{"a", "x", "a", 1, kTagged}, {"b", "x", "b", 2, kTagged}});
  ShowTable(0);
  // The index is the display position and the value is the column shown there: position 1 shows
  // column 3, position 2 column 1 and position 3 column 2.
  int order[12] = {0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
  SendMessageW(view.hwnd(), LVM_SETCOLUMNORDERARRAY, 12, reinterpret_cast<LPARAM>(order));
  Click(view.hwnd(), CellPoint(0, 1));  // column 1 now shows at position 2
  EXPECT_EQ(view.FocusedRow(), 0);
  EXPECT_EQ(view.FocusedColumn(), 2);
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(view.FocusedColumn(), 1);
  SendMessageW(view.hwnd(), WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(view.FocusedColumn(), 1);  // not onto the image column
  // Twenty steps are more than the twelve columns need, so this also checks that the focus stops
  // at the end.
  for (int i = 0; i < 20; ++i) SendMessageW(view.hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(view.FocusedColumn(), 11);  // the last position
  // Clicking the first row sets the column as for any other row; a sort
  // clears the focused cell.
  Click(view.hwnd(), CellPoint(0, 2));
  EXPECT_EQ(view.FocusedColumn(), 3);
  ClickHeader(4);
  EXPECT_EQ(view.FocusedRow(), -1);
  EXPECT_EQ(view.FocusedColumn(), -1);
}

TEST_F(MediaListViewTest, LayoutIsSavedAtCodeFifteenAndWhenDestroyed) {
  SendMessageW(view.hwnd(), LVM_SETCOLUMNWIDTH, 1, 150);
  SendMessageW(view.hwnd(), LVM_SETCOLUMNWIDTH, 2, 70);
  // Position 1 now shows column 2, the artist, and position 2 column 1, the title. The saved
  // layout leaves out the image column, so position 1 becomes entry 0 and the artist's 70 comes
  // before the title's 150.
  int order[12] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  SendMessageW(view.hwnd(), LVM_SETCOLUMNORDERARRAY, 12, reinterpret_cast<LPARAM>(order));
  doubles.notifier.ToList(ViewNotifyCode::kSaveLayout, nullptr);
  const ColumnEntry* layout = settings.record.mediaListColumns;
  EXPECT_EQ(layout[0].type, ColumnType::kArtist);
  EXPECT_EQ(layout[0].width, 70);
  EXPECT_EQ(layout[1].type, ColumnType::kTitle);
  EXPECT_EQ(layout[1].width, 150);
  EXPECT_EQ(layout[2].type, ColumnType::kTrackNumber);
  EXPECT_EQ(layout[11].type, ColumnType::kEnd);

  // Column 3 is still at position 3, so its width lands in entry 2. No save code is sent this
  // time: destroying the window has to do it.
  SendMessageW(view.hwnd(), LVM_SETCOLUMNWIDTH, 3, 33);
  DestroyWindow(view.hwnd());
  EXPECT_EQ(settings.record.mediaListColumns[2].width, 33);
}

TEST_F(MediaListViewTest, RebuildTakesTheNewLayoutAndKeepsRowsAndSelection) {
  AddItems({{"a", "x", "a", 1, kTagged}, {"b", "x", "b", 2, kTagged}, {"c", "x", "c", 3, kTagged}});
  ShowTable(0);
  Select(0);
  Select(2);
  Pump();
  selected.clear();
  ColumnEntry* layout = settings.record.mediaListColumns;
  // Written straight into the block the view was given in SetUp. A rebuild must read it without
  // saving the old columns first, as that would overwrite these two entries.
  layout[0] = ColumnEntry{80, ColumnType::kAlbum};
  layout[1] = ColumnEntry{0, ColumnType::kEnd};
  doubles.notifier.ToList(ViewNotifyCode::kRebuildColumns, nullptr);
  ASSERT_EQ(ColumnCount(), 2);
  EXPECT_EQ(Caption(1), "ｱﾙﾊﾞﾑ名");
  EXPECT_EQ(Width(1), 80);
  // Column 1 is the album now, so these letters are the album texts; they match the titles because
  // the items were made that way.
  EXPECT_EQ(Column(0, 1), "a b c");
  EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(view.WorkList().GetCount(), 3u);
  EXPECT_EQ(view.WorkList()[2].selected, 1);
}

TEST_F(MediaListViewTest, ImageColumnCannotBeResizedOrMovedAndNoColumnTakesItsPlace) {
  // Sends the view a header notice made by hand, filled in as the header itself would do it. A
  // non-zero answer refuses the action. newOrder is the position a dragged column would take,
  // which matters for HDN_ENDDRAG.
  auto send = [&](UINT code, int item, int newOrder) {
    HDITEMW target = {};
    target.mask = HDI_ORDER;
    target.iOrder = newOrder;
    NMHEADERW notice = {};
    notice.hdr.hwndFrom = Header();
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(Header()));
    notice.hdr.code = code;
    notice.iItem = item;
    notice.pitem = &target;
    return SendMessageW(view.hwnd(), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
  };
  EXPECT_TRUE(send(HDN_BEGINTRACKW, 0, 0));
  EXPECT_TRUE(send(HDN_DIVIDERDBLCLICKW, 0, 0));
  EXPECT_TRUE(send(HDN_BEGINDRAG, 0, 0));
  // The refusal depends on the target here and not on the column dragged: column 3 may not drop at
  // position 0, but may at position 1.
  EXPECT_TRUE(send(HDN_ENDDRAG, 3, 0));
  EXPECT_FALSE(send(HDN_BEGINTRACKW, 2, 0));
  EXPECT_FALSE(send(HDN_BEGINDRAG, 2, 0));
  EXPECT_FALSE(send(HDN_ENDDRAG, 3, 1));
}

TEST_F(MediaListViewTest, HeaderDragsOntoTheImageColumnAreRefusedOthersReorder) {
  auto order = [&] {
    int columns[12] = {};
    SendMessageW(view.hwnd(), LVM_GETCOLUMNORDERARRAY, 12, reinterpret_cast<LPARAM>(columns));
    return std::vector<int>(columns, columns + 12);
  };
  // Works for drags to the left only, since the loop counts x down from the middle of the source.
  // The small steps give the header real movement to recognise as a drag.
  auto drag = [&](int from, int to) {
    RECT a = {}, b = {};
    SendMessageW(Header(), HDM_GETITEMRECT, from, reinterpret_cast<LPARAM>(&a));
    SendMessageW(Header(), HDM_GETITEMRECT, to, reinterpret_cast<LPARAM>(&b));
    const int y = (a.top + a.bottom) / 2;
    SendMessageW(Header(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((a.left + a.right) / 2, y));
    for (int x = (a.left + a.right) / 2; x >= b.left + 2; x -= 4)
      SendMessageW(Header(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    // Released 2 pixels inside the target's left edge, which means "before this column". Column 1
    // starts at 20, after the image column, so a drop on it happens at x = 22.
    SendMessageW(Header(), WM_LBUTTONUP, 0, MAKELPARAM(b.left + 2, y));
    Pump();
  };
  const std::vector<int> start = order();
  drag(2, 0);  // onto the image column
  EXPECT_EQ(order(), start);
  drag(2, 1);  // before the title column
  std::vector<int> moved = start;
  std::swap(moved[1], moved[2]);
  EXPECT_EQ(order(), moved);
}

// The pixel a row's cell shows at its right end, where no text reaches.
COLORREF CellPixel(HWND view, POINT point) {
  // Reads what the window shows at this moment, so the caller must have made it visible and
  // painted it. GetPixel answers CLR_INVALID for a point outside the visible area.
  const HDC dc = GetDC(view);
  const COLORREF color = GetPixel(dc, point.x, point.y);
  ReleaseDC(view, dc);
  return color;
}

TEST_F(MediaListViewTest, RowsAreDrawnInTheirStylesColours) {
  AddItems({{"夜明けのスキャット", "山田太郎", "表ソ能", 1, kTagged},
            {"見つからない曲", "ｶﾀｶﾅ", "Abc", 2, kMissing},
            {"選択された曲", "佐藤", "Abc", 10, kTagged | ItemFlag::kTimeChanged},
            {"Title 4", "Artist", "abc", -1, ItemFlag::kId3v2},
            {"Title 5", "Artist", "abc", 5, ItemFlag::kApe}});
  ShowTable(0);
  ShowWindow(host.hwnd(), SW_SHOW);
  // The point lies near the cell's right edge, so the click and the pixel read later use the same
  // spot.
  Click(view.hwnd(), CellPoint(2, 2));  // selects row 2, focused cell in column 2
  UpdateWindow(host.hwnd());
  Pump();
  const std::uint32_t* colors = settings.record.listColors;
  // Row 0: normal; position 1 takes the even background, 2 the odd one.
  EXPECT_EQ(CellPixel(view.hwnd(), CellPoint(0, 1)), colors[2]);
  EXPECT_EQ(CellPixel(view.hwnd(), CellPoint(0, 2)), colors[1]);
  // Row 1: abnormal.
  EXPECT_EQ(CellPixel(view.hwnd(), CellPoint(1, 1)), colors[8]);
  EXPECT_EQ(CellPixel(view.hwnd(), CellPoint(1, 2)), colors[7]);
  // Row 2: selected, with the focused cell in position 2.
  EXPECT_EQ(CellPixel(view.hwnd(), CellPoint(2, 1)), colors[5]);
  EXPECT_EQ(CellPixel(view.hwnd(), CellPoint(2, 2)), colors[19]);
  // Position 3 is odd like position 1 and takes the same selected background; entry 19 applies to
  // the focused cell alone.
  EXPECT_EQ(CellPixel(view.hwnd(), CellPoint(2, 3)), colors[5]);

  // The odd and even colouring follows display positions when columns move.
  int order[12] = {0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
  SendMessageW(view.hwnd(), LVM_SETCOLUMNORDERARRAY, 12, reinterpret_cast<LPARAM>(order));
  // The repaint is forced at once, as the pixels read next would otherwise still be those of the
  // old column order.
  InvalidateRect(view.hwnd(), nullptr, TRUE);
  UpdateWindow(view.hwnd());
  EXPECT_EQ(CellPixel(view.hwnd(), CellPoint(0, 3)), colors[2]);  // now at position 1
  EXPECT_EQ(CellPixel(view.hwnd(), CellPoint(0, 1)), colors[1]);  // now at position 2
  order[1] = 1;
  order[2] = 2;
  order[3] = 3;
  SendMessageW(view.hwnd(), LVM_SETCOLUMNORDERARRAY, 12, reinterpret_cast<LPARAM>(order));
}

// Whole texts named outside the test macros, which would spell them in code
// page 932.
const std::string kSmile = u8"smile 🎵";
const std::string kIuTwo = u8"아이";
const std::string kUtada = u8"宇多田ヒカル";

// ---- Whole texts

// Items named by the fixture's songs of many scripts: title, artist and the
// file name whole, album "Album" (code page 932).
void AddWholeItems(CMediaList* list, CRefTable* table, const std::vector<wholenames::Song>& songs) {
  int seed = static_cast<int>(list->items.GetCount());
  for (const wholenames::Song& song : songs) {
    CMediaItem item = fixtures::MakeItem(seed++);
    item.SetWholeText(WholeField::kTitle, song.title);
    item.SetWholeText(WholeField::kArtist, song.artist);
    const std::string file = song.file.substr(song.file.rfind('/') + 1);
    item.SetWholeText(WholeField::kFileName, file);
    CopyText(item.record.album, sizeof item.record.album, "Album");
    item.record.flags = ItemFlag::kId3v2 | ItemFlag::kReadComplete;
    list->items.AddTail(item);
  }
  table->RemoveAll();
  list->ReferToAll(table);
}

std::vector<wholenames::Song> AllSongs() {
  std::vector<wholenames::Song> songs = wholenames::SevenSongs();
  for (const wholenames::Song& song : wholenames::MoreScripts()) songs.push_back(song);
  return songs;
}

// The default layout's columns: 1 title, 2 artist, 4 album, 10 file name.
constexpr int kTitleColumn = 1;
constexpr int kArtistColumn = 2;
constexpr int kAlbumColumn = 4;
constexpr int kFileNameColumn = 10;

std::wstring WideText(HWND view, int row, int column, int room = 300) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(room) + 1, L'\0');
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = room;
  SendMessageW(view, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return buffer.data();
}

std::string NarrowText(HWND view, int row, int column) {
  char buffer[300] = {};
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  SendMessageA(view, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// The wide question gets what the row shows, whole; the narrow one the code
// page 932 form the item's fields hold (what a code page 932 reader, the
// CSV and the list file have).
TEST_F(MediaListViewTest, CellsAnswerTheirWholeTextsWideAndTheirFallbacksNarrow) {
  const std::vector<wholenames::Song> songs = AllSongs();
  AddWholeItems(&list, &table, songs);
  ShowTable(0);
  ASSERT_EQ(RowCount(), static_cast<int>(songs.size()));
  for (int row = 0; row < RowCount(); ++row) {
    const wholenames::Song& song = songs[static_cast<std::size_t>(row)];
    SCOPED_TRACE(song.file);
    const MediaItemRecord& record = view.Rows()[row].Item().record;
    const std::string file = song.file.substr(song.file.rfind('/') + 1);
    EXPECT_EQ(WideText(view.hwnd(), row, kTitleColumn), ui::WideOfUtf8(song.title));
    EXPECT_EQ(WideText(view.hwnd(), row, kArtistColumn), ui::WideOfUtf8(song.artist));
    EXPECT_EQ(WideText(view.hwnd(), row, kFileNameColumn), ui::WideOfUtf8(file));
    EXPECT_EQ(WideText(view.hwnd(), row, kAlbumColumn), L"Album");
    EXPECT_EQ(NarrowText(view.hwnd(), row, kTitleColumn), FieldText(record.title, sizeof record.title));
    EXPECT_EQ(NarrowText(view.hwnd(), row, kArtistColumn), FieldText(record.artist, sizeof record.artist));
    EXPECT_EQ(view.ShownCellText(row, kTitleColumn), FieldText(record.title, sizeof record.title));
  }
  // A text code page 932 holds is its field: the Japanese song keeps none.
  EXPECT_EQ(NarrowText(view.hwnd(), 6, kArtistColumn), "宇多田ヒカル");
  EXPECT_EQ(WideText(view.hwnd(), 6, kArtistColumn), ui::WideOfUtf8(kUtada));

  // A small buffer gets the start of the whole text, never half of a
  // character outside the basic plane ("smile 🎵": the note is two units).
  EXPECT_EQ(WideText(view.hwnd(), 10, kTitleColumn, 8), L"smile ");
  EXPECT_EQ(WideText(view.hwnd(), 10, kTitleColumn, 9), ui::WideOfUtf8(kSmile));
  EXPECT_EQ(WideText(view.hwnd(), 5, kArtistColumn, 3), ui::WideOfUtf8(kIuTwo));
}

// The pixels of a cell's text area, read from the window.
std::vector<COLORREF> CellPixels(HWND view, int row, int column) {
  RECT cell = {};
  cell.top = column;
  cell.left = LVIR_LABEL;
  SendMessageW(view, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
  std::vector<COLORREF> pixels;
  const HDC dc = GetDC(view);
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(view, dc);
  return pixels;
}

// A row of a whole title is drawn with its whole text, not the fallback its
// field holds: beside a row whose field holds that same fallback as its own
// text, the cells differ, while two rows of one code page 932 text are
// drawn alike.
TEST_F(MediaListViewTest, WholeTextsAreDrawnInPlaceOfTheirFallbacks) {
  const std::vector<wholenames::Song> songs = {wholenames::SevenSongs()[0], wholenames::SevenSongs()[5]};
  AddWholeItems(&list, &table, songs);
  std::vector<ItemSpec> fallbacks;
  std::vector<std::string> texts;
  for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at); ++at)
    texts.push_back(std::string(FieldText(at->record.title, sizeof at->record.title)));
  for (const std::string& text : texts)
    fallbacks.push_back({text.c_str(), "", "Album", 1, ItemFlag::kId3v2 | ItemFlag::kReadComplete});
  AddItems(fallbacks);
  ShowTable(0);
  ASSERT_EQ(RowCount(), 4);
  ShowWindow(host.hwnd(), SW_SHOW);
  UpdateWindow(host.hwnd());
  Pump();
  // Rows 0 and 1 whole, rows 2 and 3 their fallbacks as code page 932 texts.
  EXPECT_NE(WideText(view.hwnd(), 0, kTitleColumn), WideText(view.hwnd(), 2, kTitleColumn));
  EXPECT_NE(CellPixels(view.hwnd(), 0, kTitleColumn), CellPixels(view.hwnd(), 2, kTitleColumn));
  EXPECT_NE(CellPixels(view.hwnd(), 1, kTitleColumn), CellPixels(view.hwnd(), 3, kTitleColumn));
  EXPECT_EQ(CellPixels(view.hwnd(), 0, kAlbumColumn), CellPixels(view.hwnd(), 2, kAlbumColumn));
  ShowWindow(host.hwnd(), SW_HIDE);
}

// For the eye: every script of the fixture in one list, saved as
// listview-whole.bmp where VEL_SCREENSHOTS says. Every glyph must show.
TEST_F(MediaListViewTest, ScreenshotOfMixedScripts) {
  const char* folderName = std::getenv("VEL_SCREENSHOTS");
  if (!folderName) GTEST_SKIP() << "VEL_SCREENSHOTS names no folder";
  CSystemData::SetSystemColors(settings.record.treeColors, settings.record.listColors);
  DestroyWindow(view.hwnd());
  CMediaListView shown(settings, collection, doubles.notifier);
  ASSERT_TRUE(shown.Create(host.hwnd(), 59649));
  MoveWindow(shown.hwnd(), 0, 0, 940, 320, TRUE);
  LayoutRecord layout;
  layout.columns = settings.record.mediaListColumns;
  SendMessageW(shown.hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kSetLayout, reinterpret_cast<LPARAM>(&layout));
  AddWholeItems(&list, &table, AllSongs());
  ShowTableRecord record;
  record.table = &table;
  SendMessageW(shown.hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kShowTable, reinterpret_cast<LPARAM>(&record));
  ShowWindow(host.hwnd(), SW_SHOW);
  UpdateWindow(host.hwnd());
  Pump();
  EXPECT_TRUE(
      shots::WriteClientArea(host.hwnd(), ui::Wide((std::string(folderName) + "\\listview-whole.bmp").c_str())));
}

// For the eye: the view with the system's colours, Japanese texts, every
// row image kind, a missing item, a selection and a focused cell, saved
// where VEL_LISTVIEW_SHOT says.
TEST_F(MediaListViewTest, Screenshot) {
  const char* shot = std::getenv("VEL_LISTVIEW_SHOT");
  if (!shot) GTEST_SKIP() << "VEL_LISTVIEW_SHOT names no file";
  // The fixture's window would overlap the one made below, which gets the same place in the host.
  // Its layout is saved on the way, so the new view starts from those columns.
  DestroyWindow(view.hwnd());
  CSystemData::SetSystemColors(settings.record.treeColors, settings.record.listColors);
  CMediaListView shown(settings, collection, doubles.notifier);
  ASSERT_TRUE(shown.Create(host.hwnd(), 59649));
  MoveWindow(shown.hwnd(), 0, 0, 940, 320, TRUE);
  LayoutRecord layout;
  layout.columns = settings.record.mediaListColumns;
  // Sent straight to the new window, because the notifier still points to the fixture's destroyed
  // one. For the same reason ShowTable cannot be used further down.
  SendMessageW(shown.hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kSetLayout, reinterpret_cast<LPARAM>(&layout));
  AddItems({{"夜明けのスキャット", "山田太郎", "表ソ能", 1, kTagged},
            {"見つからない曲", "ｶﾀｶﾅ", "Abc", 2, kMissing},
            {"選択された曲", "佐藤", "Abc", 10, kTagged | ItemFlag::kTimeChanged},
            {"ID3v2 の曲", "Artist", "abc", -1, ItemFlag::kId3v2},
            {"RIFF の曲", "Artist", "abc", 5, ItemFlag::kRiffInfo},
            {"タグなし", "", "", 6, ItemFlag::kReadComplete},
            {"APE の曲", "Artist", "abc", 7, ItemFlag::kApe | ItemFlag::kMissing}});
  ShowTableRecord record;
  record.table = &table;
  SendMessageW(shown.hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kShowTable, reinterpret_cast<LPARAM>(&record));
  ShowWindow(host.hwnd(), SW_SHOW);
  // CellPoint asks the fixture's view, so the cell of row 2, column 2 is looked up by hand in the
  // new one. Clicking it selects the row and sets the focused cell for the picture.
  RECT cell = {};
  cell.top = 2;
  cell.left = LVIR_LABEL;
  SendMessageW(shown.hwnd(), LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&cell));
  Click(shown.hwnd(), POINT{cell.left + 4, (cell.top + cell.bottom) / 2});
  UpdateWindow(host.hwnd());
  Pump();
  EXPECT_TRUE(shots::WriteClientArea(host.hwnd(), ui::Wide(shot)));
}

}  // namespace
