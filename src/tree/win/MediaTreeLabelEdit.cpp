// Renaming a folder or a list: in place in the control or from the
// properties dialog.

#include "base/TextField.h"
#include "catalogue/MediaList.h"
#include "tree/win/MediaTreeView.h"
#include "ui/Text.h"

namespace {

const char* const kSameFolderName = "同じ名前のﾒﾃﾞｨｱﾌｫﾙﾀﾞが存在します。";
const char* const kNoParent = "変更されたｱｲﾃﾑの親ｱｲﾃﾑを取得できませんでした。";

void ShowError(const char* text) { ui::ShowMessage(platform::MessageKind::kError, text); }
void ShowNote(const char* text) { ui::ShowMessage(platform::MessageKind::kInformation, text); }

std::string Cut(const std::string& text, std::size_t limit) {
  return text.substr(0, WholeCharacterLength(text, limit));
}

}  // namespace

bool CMediaTreeView::Rename(CMediaTreeNode* node, const std::string& typed) {
  if (!node || !node->item) return false;
  const NodeKind type = NodeType(node->kind);
  if (type != NODE_MEDIA_FOLDER && type != NODE_MEDIA_LIST) return false;
  const std::string text = Cut(typed, type == NODE_MEDIA_FOLDER ? kFolderNameLimit : kTitleLimit);
  if (text.empty()) return false;
  if (type == NODE_MEDIA_FOLDER) {
    // The folder finds itself too: the same name again is refused.
    if (FindMediaFolder(text.c_str())) {
      ShowNote(kSameFolderName);
      return false;
    }
    node->SetLabel(text.data(), text.size());
  } else {
    // A recheck's copy-back would undo the new title.
    if (!node->mediaList || IsBusy()) return false;
    node->SetLabel(text.data(), text.size());
    CopyText(node->mediaList->items.header.title, sizeof node->mediaList->items.header.title, text);
    node->mediaList->items.SetModified();
  }
  UpdateItem(*node);
  const HTREEITEM parent = TreeView_GetParent(hwnd(), static_cast<HTREEITEM>(node->item));
  if (!parent) {
    ShowError(kNoParent);
  } else {
    SortChildren(parent);
  }
  return true;
}

bool CMediaTreeView::OnBeginLabelEdit(const NMTVDISPINFOW& info) {
  const CMediaTreeNode* node = NodeOf(info.item.hItem);
  const NodeKind type = node ? NodeType(node->kind) : NODE_ROOT;
  if (type != NODE_MEDIA_FOLDER && type != NODE_MEDIA_LIST) return false;
  if (type == NODE_MEDIA_LIST && IsBusy()) return false;  // Rename would refuse it
  // Characters, not bytes: Rename cuts exactly.
  const std::size_t limit = type == NODE_MEDIA_FOLDER ? kFolderNameLimit : kTitleLimit;
  if (HWND edit = TreeView_GetEditControl(hwnd())) SendMessageW(edit, EM_LIMITTEXT, limit, 0);
  return true;
}

void CMediaTreeView::OnEndLabelEdit(const NMTVDISPINFOW& info) {
  if (!info.item.pszText) return;  // cancelled
  Rename(NodeOf(info.item.hItem), ui::Narrow(info.item.pszText));
}
