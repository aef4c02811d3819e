// The tree's drags: a list moved onto a folder, and a group dragged out of
// the program as files.

#include "catalogue/MediaListCollection.h"
#include "tree/win/MediaTreeView.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

const char* const kInsertTitleFailed = "ﾒﾃﾞｨｱﾀｲﾄﾙの挿入に失敗しました。";
const char* const kInsertItemsFailed = "ﾒﾃﾞｨｱｱｲﾃﾑの挿入に失敗しました。";

void ShowError(const char* text) { ui::ShowMessage(platform::MessageKind::kError, text); }

}  // namespace

void CMediaTreeView::OnBeginDrag(const NMTREEVIEWW& info) {
  CMediaTreeNode* node = NodeOf(info.itemNew.hItem);
  if (!node || dragging_) return;
  if (NodeType(node->kind) == NODE_GROUP) {
    // Out of the program as files; the control's own drag is not used.
    std::vector<platform::WholePath> paths;
    if (node->groupItems) collection_.PlayablePaths(*node->groupItems, &paths);
    if (!paths.empty()) {
      if (ui::IFileDrag* drag = ui::Tools().fileDrag) drag->DragFiles(paths, {MK_LBUTTON, nullptr});
    }
    return;
  }
  if (NodeType(node->kind) != NODE_MEDIA_LIST) return;
  dragged_ = node;
  dragImage_ = TreeView_CreateDragImage(hwnd(), info.itemNew.hItem);
  if (HWND tips = TreeView_GetToolTips(hwnd())) SendMessageW(tips, TTM_ACTIVATE, FALSE, 0);
  if (dragImage_) {
    ImageList_BeginDrag(dragImage_, 0, 0, 0);
    ImageList_DragEnter(hwnd(), info.ptDrag.x, info.ptDrag.y);
  }
  dragging_ = true;
  SetCapture(hwnd());
}

bool CMediaTreeView::OnDragMessage(UINT message, LPARAM lParam) {
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_MOUSEMOVE: {
      if (dragImage_) ImageList_DragMove(point.x, point.y);
      TVHITTESTINFO hit = {};
      hit.pt = point;
      if (TreeView_HitTest(hwnd(), &hit) && (hit.flags & TVHT_ONITEM)) {
        ImageList_DragShowNolock(FALSE);
        TreeView_SelectDropTarget(hwnd(), hit.hItem);
        ImageList_DragShowNolock(TRUE);
      }
      return true;
    }
    case WM_LBUTTONUP: EndDrag(true, point); return true;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd()) EndDrag(false, point);
      return false;
    default: return false;
  }
}

void CMediaTreeView::EndDrag(bool drop, POINT client) {
  if (!dragging_) return;
  dragging_ = false;
  CMediaTreeNode* dragged = dragged_;
  dragged_ = nullptr;
  if (dragImage_) {
    ImageList_DragLeave(hwnd());
    ImageList_EndDrag();
    ImageList_Destroy(dragImage_);
    dragImage_ = nullptr;
  }
  if (HWND tips = TreeView_GetToolTips(hwnd())) SendMessageW(tips, TTM_ACTIVATE, TRUE, 0);
  // The item's state too: some controls ignore the request when nothing
  // is selected, and the custom draw reads the state.
  if (HTREEITEM highlighted = TreeView_GetDropHilight(hwnd())) {
    TreeView_SetItemState(hwnd(), highlighted, 0, TVIS_DROPHILITED);
  }
  TreeView_SelectDropTarget(hwnd(), nullptr);
  if (GetCapture() == hwnd()) ReleaseCapture();
  if (!drop || !dragged) return;
  TVHITTESTINFO hit = {};
  hit.pt = client;
  if (TreeView_HitTest(hwnd(), &hit) && (hit.flags & TVHT_ONITEM)) DropListNode(dragged, hit.hItem);
}

bool CMediaTreeView::DropListNode(CMediaTreeNode* dragged, HTREEITEM target) {
  if (!dragged || !Holds(dragged) || NodeType(dragged->kind) != NODE_MEDIA_LIST || !dragged->mediaList) return false;
  const CMediaTreeNode* onto = NodeOf(target);
  if (!onto || target == dragged->item || target == dragged->parentItem) return false;
  if (TreeView_GetParent(hwnd(), target) == dragged->item) return false;  // one of its groups
  if (onto != &root_ && NodeType(onto->kind) != NODE_MEDIA_FOLDER) return false;

  Suppress suppress(*this);
  CMediaList* list = dragged->mediaList;
  const NodeKind kind = MediaListKind(*list);
  CMediaTreeNode* moved = kind ? CreateMediaListNode(target, list, kind) : nullptr;
  if (!moved) {
    ShowError(kInsertTitleFailed);
    return false;
  }
  if (!CreateMediaItems(moved, GROUP_ALBUM)) {
    // Undone: a list shown by two nodes would lose its list when one of
    // them is deleted.
    DeleteNode(moved);
    ShowError(kInsertItemsFailed);
    return false;
  }
  DeleteNode(dragged);
  return true;
}
