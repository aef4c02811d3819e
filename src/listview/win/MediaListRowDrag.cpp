// The list view's row drag: rows moved within the list or into the
// playlist, and the drag out of the main window as files.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include "catalogue/MediaListCollection.h"
#include "listview/win/MediaListView.h"
#include "ui/ShellTools.h"

namespace {

bool StrictlyInside(const RECT& rect, POINT point) {
  return point.x > rect.left && point.x < rect.right && point.y > rect.top && point.y < rect.bottom;
}

}  // namespace

int CMediaListView::RowAtScreen(POINT screen) const {
  LVHITTESTINFO hit = {};
  hit.pt = screen;
  ScreenToClient(hwnd(), &hit.pt);
  SendMessageW(hwnd(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return hit.iItem >= 0 && static_cast<std::size_t>(hit.iItem) < rows_.size() ? hit.iItem : -1;
}

void CMediaListView::SetDropRow(int row) {
  if (row == dropRow_) return;
  const int old = dropRow_;
  dropRow_ = row;
  RedrawRow(old);
  RedrawRow(row);
}

void CMediaListView::SetInsertionMark(bool on, int row) {
  insertionMark_ = on;
  SetDropRow(on ? row : -1);
  if (rows_.empty()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void CMediaListView::DrawInsertionMark(HDC dc) {
  RECT line = {};
  if (dropRow_ >= 0) {
    line.left = LVIR_BOUNDS;
    if (!SendMessageW(hwnd(), LVM_GETITEMRECT, dropRow_, reinterpret_cast<LPARAM>(&line))) return;
    line.top = line.bottom - 3;
  } else {
    // Into an empty list: the mark lies under the header.
    GetClientRect(hwnd(), &line);
    RECT header = {};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(hwnd(), LVM_GETHEADER, 0, 0)), &header);
    line.top = header.bottom - header.top;
    line.bottom = line.top + 3;
  }
  // In the selection's colour, which stands out from every row style.
  const int style = static_cast<int>(CellStyle::kNormalSelected) - 1;
  SetBkColor(dc, styles_[style].colors.oddBackground);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
}

void CMediaListView::BeginRowDrag() {
  TakeRows(SelectedIndices(), false);
  if (workList_.IsEmpty()) return;
  dragging_ = true;
  wasInside_ = false;
  SetCapture(hwnd());
}

void CMediaListView::OnDragMove(POINT screen) {
  RECT main = {};
  GetWindowRect(GetAncestor(hwnd(), GA_ROOT), &main);
  if (StrictlyInside(main, screen)) {
    wasInside_ = true;
  } else if (wasInside_) {
    wasInside_ = false;
    DragFilesOut();
    if (!dragging_) return;
  }
  RECT own = {};
  GetWindowRect(hwnd(), &own);
  if (PtInRect(&own, screen)) {
    const int row = RowAtScreen(screen);
    if (row >= 0) SetDropRow(row);
  }
  if (CMediaListView* partner = DropPartner()) {
    RECT other = {};
    GetWindowRect(partner->hwnd(), &other);
    if (PtInRect(&other, screen)) {
      SetDropRow(-1);
      const int row = partner->RowAtScreen(screen);
      if (partner->Rows().empty())
        partner->SetInsertionMark(true, -1);
      else if (row >= 0)
        partner->SetInsertionMark(true, row);
    } else if (partner->ShowsInsertionMark()) {
      partner->SetInsertionMark(false, -1);
    }
  }
}

void CMediaListView::DragFilesOut() {
  std::vector<platform::WholePath> paths;
  if (Failed(collection_.PlayablePaths(workList_, &paths)) || paths.empty()) return;
  SetDropRow(-1);
  inFileDrag_ = true;
  ReleaseCapture();
  // Back inside the main window the drag is handed back: the row drag
  // goes on there.
  DWORD effect = DROPEFFECT_NONE;
  if (ui::IFileDrag* drag = ui::Tools().fileDrag)
    effect = drag->DragFiles(paths, {MK_LBUTTON, GetAncestor(hwnd(), GA_ROOT)});
  inFileDrag_ = false;
  if (effect & DROPEFFECT_COPY) {
    EndRowDrag(false);
    return;
  }
  // Cancelled: only a cursor back inside the main window goes on with the
  // row drag; Esc or a refusal outside ends it (the button may be up).
  POINT cursor = {};
  GetCursorPos(&cursor);
  RECT main = {};
  GetWindowRect(GetAncestor(hwnd(), GA_ROOT), &main);
  if (!StrictlyInside(main, cursor) ||
      GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) >= 0) {
    EndRowDrag(false);
    return;
  }
  wasInside_ = true;
  SetCapture(hwnd());
}

void CMediaListView::EndRowDrag(bool drop) {
  if (!dragging_) return;
  dragging_ = false;
  CMediaListView* partner = DropPartner();
  if (drop && partner && partner->ShowsInsertionMark()) {
    const int row = partner->DropRow();
    partner->SetInsertionMark(false, -1);
    ShowTableRecord insert{&workList_, row + 1};
    notifier_.ToPlayList(ViewNotifyCode::kInsertRows, &insert);
  } else if (drop) {
    const int target = dropRow_;
    SetDropRow(-1);
    const std::vector<int> selected = SelectedIndices();
    int row = target;
    for (const int i : selected)
      if (i <= target) --row;
    RemoveRows(selected, -1);
    CRefTable moved;
    moved.Assign(workList_);
    InsertRows(moved, row + 1);
  } else {
    SetDropRow(-1);
    if (partner && partner->ShowsInsertionMark()) partner->SetInsertionMark(false, -1);
  }
  if (GetCapture() == hwnd()) ReleaseCapture();
}
