/*
 * Runs a list control that holds no rows itself: the control knows a count and asks by row number,
 * and rows_ answers for texts, images and drawing. Notices from the other views arrive in
 * OnViewNotify and mostly end in Show, which replaces rows_ and tells the control the new count.
 * The selection lives in the control until ReadSelection copies it into rows_, and ApplySelection
 * carries it back after a sort or a new table. Capture then puts rows and marks into workList_,
 * the table that saving, dragging and restoring work from. A column has an index and a display
 * position, which differ once the user drags a header; focusedColumn_ is a position, while
 * TypeOfColumn takes an index.
 */
#include "listview/win/MediaListView.h"

#include <cwchar>

#include "base/TextField.h"
#include "res/Resource.h"
#include "ui/Text.h"
#include "views/ViewNotify.h"

namespace {

const char* const kBitmapFailedMessage = "BMP読み込みに失敗!";
const char* const kFontFailedMessage = "ﾌｫﾝﾄの作成に失敗しました\n強制終了します。";
// Pure red pixels of the bitmap become the transparent part of the images.
constexpr COLORREF kImageMask = RGB(255, 0, 0);
constexpr int kImageSize = 16;
// Text inside a cell: 5 pixels from either side, 2 from the top.
constexpr int kTextInset = 5;
constexpr int kTextTop = 2;

// An opaque text output without characters paints just the rectangle. The device context keeps the
// new background colour afterwards.
void Fill(HDC dc, const RECT& rect, std::uint32_t color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

CMediaListView::CMediaListView(CSystemData& settings, CMediaListCollection& collection, const CViewNotifier& notifier)
    : settings_(settings), collection_(collection), notifier_(notifier) {}

CMediaListView::~CMediaListView() {
  // The window goes first (the base would destroy it after our fonts).
  if (hwnd()) DestroyWindow(hwnd());
  ReleaseFonts();
}

// LVS_OWNERDATA leaves the rows with rows_, and LVS_OWNERDRAWFIXED sends the drawing to
// OnDrawItem. When the images or fonts fail, the half-made window is destroyed again, so false
// leaves no control behind.
bool CMediaListView::Create(HWND parent, int id) {
  const DWORD style =
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED;
  if (!CreateControl(WC_LISTVIEWW, L"", style, WS_EX_CLIENTEDGE, RECT{0, 0, 0, 0}, parent, id)) return false;
  if (!Initialise()) {
    Destroy();
    return false;
  }
  BuildColumns();
  return true;
}

bool CMediaListView::Initialise() {
  // Dragging header items to reorder the columns, and no other extended style.
  SendMessageW(hwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_HEADERDRAGDROP);

  const HANDLE bitmap =
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDBM_LIST_ROWS), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (!bitmap) {
    ui::ShowMessage(platform::MessageKind::kError, kBitmapFailedMessage);
    return false;
  }
  images_ = ImageList_Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, kRowImageCount, 1);
  if (images_) ImageList_AddMasked(images_, static_cast<HBITMAP>(bitmap), kImageMask);
  // The image list has its own copy of the pixels, so the bitmap goes whether or not the list
  // could be made.
  DeleteObject(bitmap);
  if (!images_) {
    ui::ShowMessage(platform::MessageKind::kError, kBitmapFailedMessage);
    return false;
  }
  // The control owns the image list from here and destroys it with itself.
  SendMessageW(hwnd(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));

  for (int s = 0; s < kCellStyleCount; ++s) {
    // CellStyle counts from 1 and styles_ from 0: the style of value 1 lies in styles_[0]. The
    // drawing code subtracts the same 1.
    const CellStyle style = static_cast<CellStyle>(s + 1);
    styles_[s].font =
        CreateFontW(12, 0, 0, 0, FontWeightOf(style), FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ ゴシック");
    if (!styles_[s].font) {
      ReleaseFonts();
      ui::ShowMessage(platform::MessageKind::kError, kFontFailedMessage);
      return false;
    }
    // Colour changes of the options sheet take effect at the next start.
    styles_[s].colors = ColorsOf(settings_.record.listColors, style);
  }
  // The row height follows the list font and the 16-pixel images.
  SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(styles_[0].font), FALSE);
  return true;
}

// Clearing the handles lets this run twice: a failed Initialise calls it, and the destructor calls
// it again.
void CMediaListView::ReleaseFonts() {
  for (Style& style : styles_) {
    if (style.font) DeleteObject(style.font);
    style.font = nullptr;
  }
}

// A return inside the switch keeps the message from the control; a break lets the control handle
// it as well, after the view's own part.
LRESULT CMediaListView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VIEW_NOTIFY: return OnViewNotify(static_cast<int>(wParam), lParam);
    case kSelectionChanged: NotifyTreeOfSelection(); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // Before the control's handling, which may wait for a drag.
      OnButtonDown(lParam);
      break;
    case WM_PAINT:
      // A mark without a row belongs to an empty list, where OnDrawItem is not called to draw it.
      // The control paints first, or it would paint over the mark.
      if (insertionMark_ && dropRow_ < 0) {
        const LRESULT painted = Window::OnMessage(message, wParam, lParam);
        const HDC dc = GetDC(hwnd());
        DrawInsertionMark(dc);
        ReleaseDC(hwnd(), dc);
        return painted;
      }
      break;
    case WM_MOUSEMOVE:
      if (dragging_) {
        // The mouse is captured during a drag, so it may be left of or above the window: the cast
        // reads 0xFFFB as -5, not as 65531.
        POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd(), &screen);
        OnDragMove(screen);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (dragging_) {
        EndRowDrag(true);
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (not our own release or file drag).
      if (dragging_ && reinterpret_cast<HWND>(lParam) != hwnd() && !inFileDrag_) EndRowDrag(false);
      break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Alt alone never reaches the menu bar, so Alt+Enter and
      // Alt+double-click come to the view.
      if (wParam == VK_MENU) return 0;
      if (message == WM_SYSKEYDOWN && wParam == VK_RETURN) {
        Activate(false, true);
        return 0;
      }
      break;
    case WM_KEYDOWN:
      // Escape ends the drag without a drop and does not reach the control.
      if (wParam == VK_ESCAPE && dragging_) {
        EndRowDrag(false);
        return 0;
      }
      // These are display positions, so the arrows follow the columns as the user arranged them.
      // Left stops at 1, because position 0 is the image column. The control gets the key too.
      if (wParam == VK_LEFT && focusedColumn_ > 1) {
        --focusedColumn_;
        RedrawRow(focusedRow_);
      } else if (wParam == VK_RIGHT && focusedColumn_ < ColumnCount() - 1) {
        ++focusedColumn_;
        RedrawRow(focusedRow_);
      }
      break;
  }
  return Window::OnMessage(message, wParam, lParam);
}

// The code decides which record type lies behind the pointer, so a sender must pair them
// correctly. A missing record leaves the state as it was, and the answer is kDone except for
// kLoadFile, which passes on how the load went.
LRESULT CMediaListView::OnViewNotify(int code, LPARAM record) {
  switch (code) {
    case ViewNotifyCode::kInitialise:
      // Must come before kSetLayout: loading the saved contents chooses the file by this id and
      // does nothing for other views.
      if (record) viewId_ = reinterpret_cast<const ViewIdRecord*>(record)->id;
      break;
    case ViewNotifyCode::kSetLayout:
      // The pointer is kept and SaveColumnLayout stores through it as late as OnDestroy, so the
      // layout must outlive the window.
      if (record) layout_ = reinterpret_cast<const LayoutRecord*>(record)->columns;
      BuildColumns();
      LoadSavedContents();
      break;
    case ViewNotifyCode::kShowTable: {
      const auto* show = reinterpret_cast<const ShowTableRecord*>(record);
      if (show && show->table) Show(*show->table, show->value != 0);
      break;
    }
    case ViewNotifyCode::kInsertRows: {
      const auto* insert = reinterpret_cast<const ShowTableRecord*>(record);
      // Here the value is the row to insert at, not a sort flag. A drop marked on row 4 sends 5,
      // and one into an empty list sends -1 + 1 = 0.
      if (insert && insert->table) InsertRows(*insert->table, insert->value);
      break;
    }
    case ViewNotifyCode::kSameArtist:
    case ViewNotifyCode::kSameAlbum: {
      if (const auto* same = reinterpret_cast<const SameKeyRecord*>(record))
        SearchSameKey(code == ViewNotifyCode::kSameAlbum ? CMediaList::kAlbumKey : CMediaList::kArtistKey, *same);
      break;
    }
    case ViewNotifyCode::kRestore: Restore(); break;
    case ViewNotifyCode::kDropList: {
      const auto* drop = reinterpret_cast<const MediaListRecord*>(record);
      if (drop) DropMediaList(drop->dropped ? drop->dropped : drop->list);
      break;
    }
    case ViewNotifyCode::kRebuildColumns: RebuildColumns(); break;
    case ViewNotifyCode::kSaveLayout: SaveColumnLayout(); break;
    case ViewNotifyCode::kCapture: Capture(); break;
    case ViewNotifyCode::kLoadFile: {
      const auto* path = reinterpret_cast<const TextRecord*>(record);
      // The caller learns whether the file was shown, could not be read, or failed the presence
      // check.
      return path && path->text ? LoadReferenceFile(path->text) : ViewNotifyAnswer::kFailed;
    }
  }
  return ViewNotifyAnswer::kDone;
}

// Replaces what the view shows. The table's own selection marks are applied, and the history gets
// an entry unless recordHistory_ is off, as it is while going back, restoring or rebuilding
// columns.
void CMediaListView::Show(const CRefTable& table, bool sort) {
  // From here the view has new contents, so its shutdown may write the saved file again.
  // LoadSavedContents sets the flag after a failed load, which never gets as far as this.
  keepSavedContents_ = false;
  quietSelection_ = true;
  SendMessageW(hwnd(), LVM_DELETEALLITEMS, 0, 0);
  quietSelection_ = false;
  focusedRow_ = focusedColumn_ = -1;
  // rows_ is filled while the control has no rows. Once it has the count it may ask for a row at
  // once.
  rows_.Assign(table);
  if (sort)
    rows_.Sort(InitialSortType(settings_.record.initialSort),
               (settings_.record.optionFlags & OptionFlag::kPlayableFirst) != 0);
  SendMessageW(hwnd(), LVM_SETITEMCOUNT, rows_.size(), 0);
  // The control was just emptied, so the selection before is an empty one and just the marked rows
  // are set.
  ApplySelection(ControlSelection());
  InvalidateRect(hwnd(), nullptr, TRUE);
  if (!recordHistory_) return;
  // The history keeps the order shown: back and forward never sort.
  if (sort) {
    history_.Add(rows_);
  } else {
    history_.Add(table);
  }
}

// The marks travel with the rows through the sort: a selected row 5 that sorts to 2 is cleared at
// 5 and set at 2 in the control, and the same item stays selected.
void CMediaListView::SortByColumnType(int type) {
  const ControlSelection before = ReadSelection();
  rows_.Sort(type, (settings_.record.optionFlags & OptionFlag::kPlayableFirst) != 0);
  ApplySelection(before);
  InvalidateRect(hwnd(), nullptr, FALSE);
}

// Makes the marks in rows_ agree with the control, and returns what the control holds so that
// ApplySelection can later send just the differences.
CMediaListView::ControlSelection CMediaListView::ReadSelection() {
  ControlSelection selection;
  for (ListRow& row : rows_) row.selected = row.focused = false;
  const auto count = static_cast<std::size_t>(SendMessageW(hwnd(), LVM_GETSELECTEDCOUNT, 0, 0));
  // With everything selected the row numbers are not listed: selection.rows stays empty and all
  // stands for them.
  if (count > 0 && count >= rows_.size()) {
    selection.all = true;
    for (ListRow& row : rows_) row.selected = true;
  } else if (count > 0) {
    // Each question asks for the next selected row after i, starting before row 0, until the
    // answer is -1.
    for (int i = -1; (i = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;) {
      if (static_cast<std::size_t>(i) >= rows_.size()) break;
      rows_[i].selected = true;
      selection.rows.push_back(i);
    }
  }
  selection.focused = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (selection.focused >= 0 && static_cast<std::size_t>(selection.focused) < rows_.size())
    rows_[selection.focused].focused = true;
  return selection;
}

// before is what the control has now, and the marks in rows_ are what it shall have. The notices
// this causes are muted, since they are not the user's doing.
void CMediaListView::ApplySelection(const ControlSelection& before) {
  // Only the rows whose state changes are touched: the control's "every
  // row" form walks all rows one by one, which costs seconds for 100,000.
  quietSelection_ = true;
  const std::size_t n = rows_.size();
  std::size_t selected = 0;
  for (const ListRow& row : rows_) selected += row.selected;
  // An empty list does not count as wholly selected.
  const bool allNow = selected > 0 && selected == n;
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED;
  auto set = [&](WPARAM row, UINT value) {
    state.state = value;
    SendMessageW(hwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  };
  // When everything was and stays selected, neither branch runs and no selection message is sent.
  if (allNow && !before.all) {
    set(static_cast<WPARAM>(-1), LVIS_SELECTED);
  } else if (!allNow) {
    // With rows 1 and 4 selected before and 4 and 6 marked now, 1 is cleared, 4 is left alone and
    // 6 is set. After a full selection all are cleared in one message, so was stays false and each
    // marked row is set again.
    std::vector<bool> was(n, false);
    if (before.all) {
      set(static_cast<WPARAM>(-1), 0);
    } else {
      for (const int row : before.rows) {
        if (static_cast<std::size_t>(row) >= n) continue;
        was[row] = true;
        if (!rows_[row].selected) set(row, 0);
      }
    }
    for (std::size_t i = 0; i < n; ++i)
      if (rows_[i].selected && !was[i]) set(i, LVIS_SELECTED);
  }
  state.stateMask = LVIS_FOCUSED;
  int focused = -1;
  // If several rows carry the focus mark, the last one gets the focus.
  for (std::size_t i = 0; i < n; ++i)
    if (rows_[i].focused) focused = static_cast<int>(i);
  if (focused >= 0 && focused != before.focused)
    set(focused, LVIS_FOCUSED);
  else if (focused < 0 && before.focused >= 0 && static_cast<std::size_t>(before.focused) < n)
    set(before.focused, 0);
  quietSelection_ = false;
}

// The control is read first, because until then rows_ may carry old selection marks. What
// workList_ held is replaced.
void CMediaListView::Capture() {
  ReadSelection();
  rows_.Capture(&workList_);
}

// Counts the image column too.
int CMediaListView::ColumnCount() const {
  const HWND header = reinterpret_cast<HWND>(SendMessageW(hwnd(), LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// The entry at p is the index of the column shown at position p: {0, 3, 1, 2} shows column 3 right
// after the images.
std::vector<int> CMediaListView::ColumnOrder() const {
  std::vector<int> order(static_cast<std::size_t>(ColumnCount()));
  if (!order.empty())
    SendMessageW(hwnd(), LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  return order;
}

// Column 0 has no entry in columns_, so column n is columns_[n - 1]. The image column and numbers
// out of range give kEnd.
int CMediaListView::TypeOfColumn(int column) const {
  return column >= 1 && static_cast<std::size_t>(column) <= columns_.size() ? columns_[column - 1].type
                                                                            : ColumnType::kEnd;
}

// Rebuilds the control's columns from layout_. Widths and order the user changed since the last
// SaveColumnLayout are not read here.
void CMediaListView::BuildColumns() {
  // Column 0 cannot be deleted (the control's rule): the columns after it
  // go, and it is set up again as the image column.
  for (int n = ColumnCount(); n > 1; --n) SendMessageW(hwnd(), LVM_DELETECOLUMN, n - 1, 0);
  LVCOLUMNW column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  column.fmt = LVCFMT_LEFT;
  column.cx = kImageColumnWidth;
  wchar_t empty[] = L"";
  column.pszText = empty;
  if (ColumnCount() == 0)
    SendMessageW(hwnd(), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  else
    SendMessageW(hwnd(), LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));

  columns_ = LayoutColumns(layout_);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    std::wstring caption = ui::Wide(ColumnCaption(columns_[i].type));
    column.cx = columns_[i].width;
    column.pszText = caption.data();
    SendMessageW(hwnd(), LVM_INSERTCOLUMNW, i + 1, reinterpret_cast<LPARAM>(&column));
  }
  // Position and index agree again after this, until the user drags a header.
  std::vector<int> order(columns_.size() + 1);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  SendMessageW(hwnd(), LVM_SETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  focusedColumn_ = -1;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// order goes by position but widths by column index, so the width at position p is
// widths[order[p]].
void CMediaListView::SaveColumnLayout() {
  if (!layout_ || !hwnd()) return;
  const std::vector<int> order = ColumnOrder();
  std::vector<int> widths(order.size());
  for (std::size_t c = 0; c < widths.size(); ++c)
    widths[c] = static_cast<int>(SendMessageW(hwnd(), LVM_GETCOLUMNWIDTH, c, 0));
  StoreLayout(layout_, order, widths);
}

// Capture and Show carry the rows and their selection across through workList_. The flag goes back
// to its former value, not simply to true, in case a caller had it off.
void CMediaListView::RebuildColumns() {
  const bool hadRows = !rows_.empty();
  if (hadRows) Capture();
  BuildColumns();
  if (!hadRows) return;
  // The same list again: not a new history entry.
  const bool record = recordHistory_;
  recordHistory_ = false;
  Show(workList_, false);
  recordHistory_ = record;
}

std::string CMediaListView::ShownCellText(int row, int column) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return std::string();
  return ShownText(CellText(rows_[row].Item().record, TypeOfColumn(column)));
}

// A whole text is taken where KeptCellText has one; otherwise the text is made from the record's
// fields. rightAligned may be null when only the text is wanted.
std::wstring CMediaListView::CellWide(const CMediaItem& item, int type, bool* rightAligned) {
  std::string whole;
  if (KeptCellText(item, type, &whole)) {
    // Whole texts are those of text columns, all left-aligned.
    if (rightAligned) *rightAligned = false;
    return ui::WideOfUtf8(whole);
  }
  return ui::Wide(ShownText(CellText(item.record, type), rightAligned).c_str());
}

std::wstring CMediaListView::ShownWideCellText(int row, int column) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return std::wstring();
  return CellWide(rows_[row].Item(), TypeOfColumn(column), nullptr);
}

// Numbers out of range are ignored, so callers may pass -1 for "no row" without a test.
void CMediaListView::RedrawRow(int row) {
  if (row >= 0 && static_cast<std::size_t>(row) < rows_.size()) SendMessageW(hwnd(), LVM_REDRAWITEMS, row, row);
}

// The order matters: the drag ends first, then widths, order and selection are read while the
// control still exists, and Capture fills the workList_ that StoreSavedContents writes. rows_ is
// emptied last, after which a late question about a row fails its range check.
void CMediaListView::OnDestroy() {
  if (dragging_) EndRowDrag(false);
  SaveColumnLayout();
  if (viewId_ == ::ViewId::kMediaList || viewId_ == ::ViewId::kPlayList) {
    Capture();
    StoreSavedContents();
  }
  quietSelection_ = true;
  rows_.Clear();
}

bool CMediaListView::OnNotify(NMHDR* header, LRESULT* result) {
  // The header's notifications to the list: the image column keeps its
  // width and its place, and no other column may take position 0.
  const auto* item = reinterpret_cast<const NMHEADERW*>(header);
  switch (header->code) {
    case HDN_BEGINTRACKW:
    case HDN_BEGINTRACKA:
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
    case HDN_BEGINDRAG:
      if (item->iItem == 0) {
        *result = TRUE;
        return true;
      }
      break;
    case HDN_ENDDRAG:
      // Refused are both moving the image column and dropping another column in front of it.
      if (item->iItem == 0 || (item->pitem && (item->pitem->mask & HDI_ORDER) && item->pitem->iOrder == 0)) {
        *result = TRUE;
        return true;
      }
      // The order changes after this answer; the rows are drawn by it.
      InvalidateRect(hwnd(), nullptr, FALSE);
      break;
  }
  return false;
}

// Drawing requests and notifications go to a control's parent; this takes them when they are
// handed back to the view.
bool CMediaListView::OnReflected(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return true;
  }
  if (message == WM_NOTIFY) return OnListNotify(reinterpret_cast<NMHDR*>(lParam), result);
  return false;
}

bool CMediaListView::OnListNotify(NMHDR* header, LRESULT* result) {
  *result = 0;
  switch (header->code) {
    case LVN_GETDISPINFOW:
    case LVN_GETDISPINFOA: OnGetDispInfo(header); return true;
    case LVN_ITEMCHANGED: OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(header)); return true;
    case LVN_ODSTATECHANGED: {
      // A range of rows changed at once (a shift-click).
      const auto* change = reinterpret_cast<const NMLVODSTATECHANGE*>(header);
      if (!quietSelection_ && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED) &&
          !selectionPending_) {
        selectionPending_ = true;
        // Posted, not sent, so the control finishes its change first. Further changes find
        // selectionPending_ set and post nothing until NotifyTreeOfSelection clears it.
        PostMessageW(hwnd(), kSelectionChanged, 0, 0);
      }
      return true;
    }
    case NM_DBLCLK:
    case NM_RETURN:
      // Handled (no default action) only when something was played.
      *result = Activate(GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0) ? TRUE : FALSE;
      return true;
    case NM_RCLICK: ShowContextMenu(); return true;
    case LVN_BEGINDRAG: BeginRowDrag(); return true;
    case LVN_COLUMNCLICK: {
      const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
      if (column > 0) {
        // The focused cell is kept as a row number, which would name another item after the sort.
        focusedRow_ = focusedColumn_ = -1;
        SortByColumnType(TypeOfColumn(column));
      }
      return true;
    }
  }
  return false;
}

void CMediaListView::OnGetDispInfo(NMHDR* header) {
  // The A and W records differ only in the text pointer's type.
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  LVITEMW& item = info->item;
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= rows_.size()) return;
  if (item.mask & LVIF_IMAGE) item.iImage = RowImage(rows_[item.iItem].Item().record.flags);
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  // One place is kept for the terminator: a buffer of 260 takes 259 characters.
  const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
  if (header->code == LVN_GETDISPINFOW) {
    // The W question gets the whole text, the A one its code page 932 form.
    const std::wstring wide = item.iSubItem > 0 ? ShownWideCellText(item.iItem, item.iSubItem) : std::wstring();
    std::size_t length = wide.size() < room ? wide.size() : room;
    // Never half of a surrogate pair.
    if (length > 0 && length < wide.size() && wide[length - 1] >= 0xD800 && wide[length - 1] < 0xDC00) --length;
    wmemcpy(item.pszText, wide.c_str(), length);
    item.pszText[length] = L'\0';
  } else {
    const std::string text = item.iSubItem > 0 ? ShownCellText(item.iItem, item.iSubItem) : std::string();
    char* out = reinterpret_cast<char*>(item.pszText);
    const std::size_t length = WholeCharacterLength(text, room);
    text.copy(out, length);
    out[length] = '\0';
  }
}

void CMediaListView::OnItemChanged(const NMLISTVIEW& change) {
  if (quietSelection_ || !(change.uChanged & LVIF_STATE)) return;
  // Counts only a row that goes from unselected to selected; losing the selection tells the tree
  // nothing.
  if (!(change.uNewState & LVIS_SELECTED) || (change.uOldState & LVIS_SELECTED)) return;
  // A change of all rows at once comes with item -1 and leaves the focused row as it is.
  if (change.iItem >= 0) {
    const int old = focusedRow_;
    focusedRow_ = change.iItem;
    if (old != focusedRow_) RedrawRow(old);
  }
  // One notice to the tree for everything this user action selects.
  if (!selectionPending_) {
    selectionPending_ = true;
    PostMessageW(hwnd(), kSelectionChanged, 0, 0);
  }
}

void CMediaListView::NotifyTreeOfSelection() {
  // Cleared before the early return below, or a notice that finds no row would block all later
  // ones.
  selectionPending_ = false;
  int row = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  // The focused row speaks for the selection if it is selected itself, else the first selected row
  // does.
  if (row < 0 || !(SendMessageW(hwnd(), LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED))
    row = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
  focusedRow_ = row;
  ItemRef ref = rows_[row].Ref();
  ref.selected = 0;
  SelectGroupRecord record;
  // The record points to a local copy, which is valid only until ToTree returns.
  record.ref = &ref;
  notifier_.ToTree(ViewNotifyCode::kSelectGroup, &record);
}

void CMediaListView::OnButtonDown(LPARAM point) {
  LVHITTESTINFO hit = {};
  hit.pt.x = static_cast<short>(LOWORD(point));
  hit.pt.y = static_cast<short>(HIWORD(point));
  SendMessageW(hwnd(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (hit.iItem < 0) return;
  const std::vector<int> order = ColumnOrder();
  // The hit test gives a column index; the position it is shown at is what focusedColumn_ holds.
  for (std::size_t p = 0; p < order.size(); ++p)
    if (order[p] == hit.iSubItem) focusedColumn_ = static_cast<int>(p);
  RedrawRow(focusedRow_);
}

// Draws one row in layers: the row's background, the image, the cells by position, and the
// insertion mark on top.
void CMediaListView::OnDrawItem(const DRAWITEMSTRUCT& draw) {
  const int row = static_cast<int>(draw.itemID);
  if (!(draw.itemAction & ODA_DRAWENTIRE) || row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
  const CMediaItem& whole = rows_[row].Item();
  const MediaItemRecord& item = whole.record;
  const bool playable = IsPlayable(item.flags);
  const CellStyle rowStyle = RowStyle(playable, (draw.itemState & ODS_SELECTED) != 0, row == dropRow_);
  const HDC dc = draw.hDC;
  // Covers the whole row, including the part right of the last column that no cell paints.
  Fill(dc, draw.rcItem, styles_[static_cast<int>(rowStyle) - 1].colors.oddBackground);
  // Centres the image: in a row 20 pixels high starting at 100 it begins at 100 + (20 - 16) / 2 =
  // 102.
  const int imageTop = draw.rcItem.top + (draw.rcItem.bottom - draw.rcItem.top - kImageSize) / 2;
  ImageList_Draw(images_, RowImage(item.flags), dc, draw.rcItem.left, imageTop, ILD_TRANSPARENT);

  const HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const std::vector<int> order = ColumnOrder();
  for (std::size_t p = 1; p < order.size(); ++p) {
    RECT cell = {};
    // The message reads its question from the rectangle it fills: top carries the column index and
    // left the part wanted.
    cell.top = order[p];
    cell.left = LVIR_LABEL;
    if (!SendMessageW(hwnd(), LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell))) continue;
    const bool focusedCell = static_cast<int>(p) == focusedColumn_ && row == focusedRow_;
    const Style& style = styles_[static_cast<int>(CellStyleOf(rowStyle, playable, focusedCell)) - 1];
    // The stripes go by position, so they still alternate after columns were dragged.
    Fill(dc, cell, TakesOddBackground(static_cast<int>(p)) ? style.colors.oddBackground : style.colors.evenBackground);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, style.font);
    SetTextColor(dc, style.colors.text);
    bool right = false;
    const std::wstring text = CellWide(whole, TypeOfColumn(order[p]), &right);
    RECT area = {cell.left + kTextInset, cell.top + kTextTop, cell.right - kTextInset, cell.bottom};
    // A cell of 10 pixels or less has no room between the insets and gets its background only.
    if (area.right > area.left)
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                DT_SINGLELINE | DT_NOPREFIX | (right ? DT_RIGHT : DT_LEFT));
  }
  // The fonts belong to styles_ and the context to the control, so it gets back the font and mode
  // it came with.
  SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
  if (insertionMark_ && row == dropRow_) DrawInsertionMark(dc);
}
