// The list view's history (back and forward over the tables it showed),
// the restore after the lists were rebuilt, and a list that goes.
#include <windows.h>

#include <commctrl.h>

#include "catalogue/MediaListCollection.h"
#include "listview/win/MediaListView.h"

void CMediaListView::GoBack(bool forward) {
  CRefTable entry;
  if (!(forward ? history_.Forward(&entry) : history_.Back(&entry))) return;
  recordHistory_ = false;
  Show(entry, false);
  recordHistory_ = true;
}

void CMediaListView::Restore() {
  // The lists the history points into may have been rebuilt or deleted:
  // only the work list, by its identifiers, comes back, and the history
  // starts again from it (or empty when nothing of it is left).
  history_.Clear();
  // The rows may name freed items too: none is drawn while the frame runs
  // the presence check (it pumps messages).
  quietSelection_ = true;
  SendMessageW(hwnd(), LVM_DELETEALLITEMS, 0, 0);
  quietSelection_ = false;
  rows_.Clear();
  recordHistory_ = false;
  if (Succeeded(collection_.ResolveReferences(&workList_)) && !workList_.IsEmpty()) {
    // A check that could not run has said so; the items it would have
    // looked at are there all the same. The rows come back in the order
    // the user left them (a playlist's is the play order).
    CheckPresence(&workList_);
    Show(workList_, false);
    history_.Add(workList_);
  } else {
    workList_.RemoveAll();
    Show(workList_, false);
  }
  recordHistory_ = true;
}

void CMediaListView::DropMediaList(const CMediaList* list) {
  if (!list) return;
  history_.DropList(list);
  const platform::Guid id = list->items.header.listId;
  // The work list keeps the list's references by identifier: the rows
  // captured before a recheck replaced the list's items come back from
  // them at the restore, and those of a list that went resolve to nothing
  // there. Only their pointers go, which would name freed items until then.
  for (std::size_t i = 0; i < workList_.GetCount(); ++i) {
    ItemRef& ref = workList_[i];
    if (ref.list == list || ref.listId == id) {
      ref.list = nullptr;
      ref.position = ItemPosition();
    }
  }
  std::vector<int> gone;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].list->items.header.listId == id) gone.push_back(static_cast<int>(i));
  if (!gone.empty()) RemoveRows(gone, -1);
}
