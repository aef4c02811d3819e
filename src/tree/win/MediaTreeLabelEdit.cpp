// Renaming a folder or a list: in place in the control or from the
// properties dialog.

#include "base/KeptText.h"
#include "catalogue/MediaList.h"
#include "tree/win/MediaTreeView.h"
#include "ui/Text.h"

namespace {

const char* const kSameFolderName = "同じ名前のﾒﾃﾞｨｱﾌｫﾙﾀﾞが存在します。";
const char* const kNoParent = "変更されたｱｲﾃﾑの親ｱｲﾃﾑを取得できませんでした。";

void ShowError(const char* text) { ui::ShowMessage(platform::MessageKind::kError, text); }
void ShowNote(const char* text) { ui::ShowMessage(platform::MessageKind::kInformation, text); }

}  // namespace

bool CMediaTreeView::Rename(CMediaTreeNode* node, const std::string& typed) {
  return RenameWhole(node, platform::Cp932ToUtf8(typed));
}

bool CMediaTreeView::RenameWhole(CMediaTreeNode* node, const std::string& typed) {
  if (!node || !node->item) return false;
  const NodeKind type = NodeType(node->kind);
  if (type != NODE_MEDIA_FOLDER && type != NODE_MEDIA_LIST) return false;
  const std::string text = CutWholeText(typed, type == NODE_MEDIA_FOLDER ? kFolderNameLimit : kTitleLimit);
  if (text.empty()) return false;
  if (type == NODE_MEDIA_FOLDER) {
    // The folder finds itself too: the same name again is refused.
    if (FindWholeMediaFolder(text)) {
      ShowNote(kSameFolderName);
      return false;
    }
    node->SetWholeLabel(text);
  } else {
    // A recheck's copy-back would undo the new title.
    if (!node->mediaList || IsBusy()) return false;
    CMediaItemList& items = node->mediaList->items;
    items.SetWholeTitle(text);
    node->SetWholeLabel(text);
    items.SetModified();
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
  RenameWhole(NodeOf(info.item.hItem), ui::Utf8OfWide(info.item.pszText));
}
