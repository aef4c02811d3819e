// The commands of the media tree's menu, label editing, dragging and the
// context menu.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "engine/MediumLocation.h"
#include "export/CsvFields.h"
#include "platform/File.h"
#include "res/Resource.h"
#include "settings/SystemData.h"
#include "tree/TreeOrder.h"
#include "tree/win/MediaListProperty.h"
#include "tree/win/MediaTreeView.h"
#include "tree/win/SelectCSVFieldDlg.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

const char* const kNewFolderName = "新規ﾒﾃﾞｨｱﾌｫﾙﾀﾞ";
const char* const kModifyQuestion = " を修正しますがよろしいですか?";
const char* const kForcedModifyQuestion = " を強制修正しますがよろしいですか?\n(すべてのﾌｧｲﾙが再読込されます。)";
const char* const kFolderNotEmpty = "ﾒﾃﾞｨｱﾘｽﾄが格納されています。すべて別の場所へ移動してから削除してください。";
const char* const kDeleteQuestion = "\n\tを削除しますが、よろしいですか?";
const char* const kDeleteFileFailed = "ﾒﾃﾞｨｱﾘｽﾄﾌｧｲﾙの削除に失敗しました。";
const char* const kSameFolderName = "同じ名前のﾒﾃﾞｨｱﾌｫﾙﾀﾞが存在します。";
const char* const kNoParent = "変更されたｱｲﾃﾑの親ｱｲﾃﾑを取得できませんでした。";
const char* const kResetQuestion = " の参照ｶｳﾝﾀを全て初期化しますが、よろしいですか?";
const char* const kInsertTitleFailed = "ﾒﾃﾞｨｱﾀｲﾄﾙの挿入に失敗しました。";
const char* const kInsertItemsFailed = "ﾒﾃﾞｨｱｱｲﾃﾑの挿入に失敗しました。";
const char* const kInsertFolderFailed = "CreateMediaFolder : ﾒﾃﾞｨｱﾂﾘｰの要素追加に失敗しました。\n強制終了します。";
const char* const kCsvTitle = "CSV形式でﾘｽﾄの一覧を出力します。";
const char* const kCsvFilter = "CSV files(*.csv)|*.csv|All files(*.*)|*.*||";

// The item flag bits a recheck clears before it marks every item not yet
// checked.
constexpr std::uint32_t kRecheckCleared = 0xFFFF0000;
// The position of the tree's pop-up in the main menu.
constexpr int kTreeMenuPosition = 1;

bool Ask(const std::string& question) {
  return ui::ShowMessage(platform::MessageKind::kQuestion, question) == platform::MessageAnswer::kYes;
}
void ShowError(const char* text) { ui::ShowMessage(platform::MessageKind::kError, text); }
void ShowNote(const char* text) { ui::ShowMessage(platform::MessageKind::kInformation, text); }

std::string Cut(const std::string& text, std::size_t limit) {
  return text.substr(0, WholeCharacterLength(text, limit));
}

// The first three groups from the identifier's numbers, the last two from
// its bytes in order.
std::string IdentifierText(const platform::Guid& id) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", static_cast<unsigned>(id.data1),
                static_cast<unsigned>(id.data2), static_cast<unsigned>(id.data3), id.data4[0], id.data4[1], id.data4[2],
                id.data4[3], id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
  return text;
}

std::string VersionText(std::uint32_t version) {
  char text[24];
  std::snprintf(text, sizeof text, "%d.%03d", static_cast<int>(version >> 16), static_cast<int>(version & 0xFF));
  return text;
}

void ResetForRecheck(CMediaList& list) {
  list.items.SetItemFlags(0, kRecheckCleared);
  list.items.SetItemFlags(ItemFlag::kNotChecked, 0);
  Locate(list, true);  // the items show what it found; the answer says nothing more
}

int CALLBACK CompareChildren(LPARAM a, LPARAM b, LPARAM) {
  const auto* first = reinterpret_cast<const CMediaTreeNode*>(a);
  const auto* second = reinterpret_cast<const CMediaTreeNode*>(b);
  return first && second ? CompareSiblings(*first, *second) : 0;
}

}  // namespace

// ---- Helpers

HWND CMediaTreeView::Owner() const { return GetAncestor(hwnd(), GA_ROOT); }

CMediaTreeNode* CMediaTreeView::SelectedListNode() const {
  CMediaTreeNode* node = SelectedNode();
  return node && NodeType(node->kind) == NODE_MEDIA_LIST && node->mediaList ? node : nullptr;
}

CMediaTreeNode* CMediaTreeView::FindListNode(const CMediaList* list) const {
  if (!list) return nullptr;
  for (const std::unique_ptr<CMediaTreeNode>& node : nodes_) {
    if (NodeType(node->kind) == NODE_MEDIA_LIST && node->mediaList == list) return node.get();
  }
  return nullptr;
}

bool CMediaTreeView::Holds(const CMediaTreeNode* node) const {
  return std::any_of(nodes_.begin(), nodes_.end(),
                     [node](const std::unique_ptr<CMediaTreeNode>& owned) { return owned.get() == node; });
}

void CMediaTreeView::UpdateItem(const CMediaTreeNode& node) {
  const std::wstring text = ui::Wide(node.shownLabel());
  const NodeImages images = ImagesOf(node.kind);
  TVITEMW data = {};
  data.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  data.hItem = static_cast<HTREEITEM>(node.item);
  data.pszText = const_cast<wchar_t*>(text.c_str());
  data.iImage = images.image;
  data.iSelectedImage = images.selected;
  SendMessageW(hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
}

void CMediaTreeView::SortChildren(HTREEITEM parent) {
  TVSORTCB sort = {};
  sort.hParent = parent;
  sort.lpfnCompare = &CompareChildren;
  SendMessageW(hwnd(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

void CMediaTreeView::DeleteNode(CMediaTreeNode* node) {
  // The selection moves off the item: the list view must not follow it.
  Suppress suppress(*this);
  ++generation_;
  const auto item = static_cast<HTREEITEM>(node->item);
  // Groups first, while the node that owns them is whole.
  while (HTREEITEM child = Child(item)) TreeView_DeleteItem(hwnd(), child);
  TreeView_DeleteItem(hwnd(), item);
}

CMediaTreeNode* CMediaTreeView::RebuildListNode(CMediaTreeNode* node) {
  CMediaList* list = node->mediaList;
  const NodeKind mode = node->groups.empty() ? GROUP_ALBUM : GroupMode(node->groups.front().kind);
  const NodeKind kind = list ? MediaListKind(*list) : 0;
  if (!kind) {
    DeleteNode(node);
    ShowError(kInsertTitleFailed);
    return nullptr;
  }
  // The node keeps its place; CreateMediaItems moves it to a fresh item
  // there and keeps its expansion. A selected group of it leaves the
  // selection on the node.
  Suppress suppress(*this);
  node->kind = kind;
  const std::string_view title = FieldText(list->items.header.title, sizeof list->items.header.title);
  node->SetLabel(title.data(), title.size());
  UpdateItem(*node);
  CreateMediaItems(node, mode);
  return node;
}

// ---- New media folder

void CMediaTreeView::NewMediaFolder() {
  // One pass over the sorted folders finds a free name, unless a name with
  // a number of two digits sorts before the one it would have to pass; then
  // the walk goes round again, so two folders never share a name.
  std::string name = kNewFolderName;
  int n = 1;
  for (bool changed = true; changed;) {
    changed = false;
    for (HTREEITEM child = Child(rootItem()); child; child = Next(child)) {
      const CMediaTreeNode* node = NodeOf(child);
      if (node && NodeType(node->kind) == NODE_MEDIA_FOLDER && name == node->label) {
        name = kNewFolderName + std::to_string(n++);
        changed = true;
      }
    }
  }
  if (!CreateMediaFolder(name.c_str())) Fatal(kInsertFolderFailed);
}

// ---- Modify, recheck

void CMediaTreeView::Modify(bool forced) {
  CMediaTreeNode* node = SelectedListNode();
  if (!node || IsBusy()) return;
  CMediaList* list = node->mediaList;
  if (!Ask(node->shownLabel() + std::string(forced ? kForcedModifyQuestion : kModifyQuestion))) return;
  // The question let messages through: a job may have started meanwhile.
  if (IsBusy() || !FindListNode(list)) return;
  notifier_.ToBothLists(ViewNotifyCode::kCapture, nullptr);
  ItemsRecord record{list, nullptr, nullptr};
  const int code = forced ? ViewNotifyCode::kForcedRecheck : ViewNotifyCode::kRecheck;
  if (notifier_.ToFrame(code, &record) == ViewNotifyAnswer::kBusy) return;
  // The frame pumped messages while the job ran.
  node = FindListNode(list);
  if (node && RebuildListNode(node)) notifier_.ToBothLists(ViewNotifyCode::kRestore, nullptr);
}

void CMediaTreeView::Recheck() {
  CMediaTreeNode* node = SelectedListNode();
  if (!node || IsBusy()) return;
  ResetForRecheck(*node->mediaList);
  RebuildListNode(node);
  notifier_.ToBothLists(ViewNotifyCode::kRestore, nullptr);
}

void CMediaTreeView::RecheckRemovableLists() {
  if (IsBusy()) return;
  std::vector<CMediaTreeNode*> removable;
  // A child that is neither a folder nor a list ends the walk of its level.
  std::function<void(HTREEITEM)> walk = [&](HTREEITEM first) {
    for (HTREEITEM child = first; child; child = Next(child)) {
      CMediaTreeNode* node = NodeOf(child);
      if (!node) break;
      if (NodeType(node->kind) == NODE_MEDIA_FOLDER) {
        walk(Child(child));
      } else if (NodeType(node->kind) == NODE_MEDIA_LIST) {
        if (MediaClass(node->kind) == MEDIA_REMOVABLE && node->mediaList) removable.push_back(node);
      } else {
        break;
      }
    }
  };
  walk(Child(rootItem()));
  for (CMediaTreeNode* node : removable) {
    if (!Holds(node)) continue;
    ResetForRecheck(*node->mediaList);
    RebuildListNode(node);
  }
  if (Child(rootItem())) notifier_.ToBothLists(ViewNotifyCode::kRestore, nullptr);
}

// ---- Delete

void CMediaTreeView::DeleteSelected() {
  CMediaTreeNode* node = SelectedNode();
  if (!node || IsBusy()) return;
  const NodeKind type = NodeType(node->kind);
  if (type == NODE_MEDIA_FOLDER) {
    if (Child(static_cast<HTREEITEM>(node->item))) {
      ShowNote(kFolderNotEmpty);
      return;
    }
    if (!Ask(node->shownLabel() + std::string(kDeleteQuestion))) return;
    if (Holds(node) && !Child(static_cast<HTREEITEM>(node->item))) DeleteNode(node);
    return;
  }
  if (type != NODE_MEDIA_LIST || !node->mediaList) return;
  CMediaList* list = node->mediaList;
  if (!Ask(node->shownLabel() + std::string(kDeleteQuestion))) return;
  node = FindListNode(list);
  if (!node || IsBusy()) return;

  MediaListRecord record{nullptr, list};
  notifier_.ToBothLists(ViewNotifyCode::kDropList, &record);
  const std::string path(FieldText(list->items.header.savePath, sizeof list->items.header.savePath));
  // A file that stays is only a file: the list leaves the program all the
  // same, and nothing else goes with it.
  if (platform::RemoveFile(path.c_str()) != 0) ShowError(kDeleteFileFailed);
  DeleteNode(node);
  collection_.Remove(list);
  notifier_.ToBothLists(ViewNotifyCode::kRestore, nullptr);
}

// ---- Rename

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

// ---- Properties, CSV, counters

void CMediaTreeView::ShowProperties() {
  CMediaTreeNode* node = SelectedListNode();
  if (!node) return;
  CMediaList* list = node->mediaList;
  MediaListHeader& header = list->items.header;
  CMediaListProperty dialog;
  dialog.title = std::string(FieldText(header.title, sizeof header.title));
  dialog.comment = std::string(FieldText(header.comment, sizeof header.comment));
  dialog.searchFolder = std::string(FieldText(header.searchFolder, sizeof header.searchFolder));
  dialog.filePath = std::string(FieldText(header.savePath, sizeof header.savePath));
  dialog.identifier = IdentifierText(header.listId);
  dialog.version = VersionText(header.version);
  if (dialog.DoModal(Owner()) != IDOK) return;
  node = FindListNode(list);
  if (!node) return;
  if (dialog.comment != FieldText(header.comment, sizeof header.comment)) {
    CopyText(header.comment, sizeof header.comment, dialog.comment);
    list->items.SetModified();
  }
  if (dialog.title != FieldText(header.title, sizeof header.title)) Rename(node, dialog.title);
}

void CMediaTreeView::ExportCsv() {
  const CMediaTreeNode* node = SelectedListNode();
  if (!node || IsBusy()) return;
  CMediaList* list = node->mediaList;
  std::int32_t* slots = settings_.record.csvFields;
  CSelectCSVFieldDlg dialog;
  std::copy(slots, slots + kCsvSlotCount, dialog.slots);
  if (dialog.DoModal(Owner()) != IDOK) return;
  std::copy(dialog.slots, dialog.slots + kCsvSlotCount, slots);

  ui::IFileDialogs* files = ui::Tools().fileDialogs;
  if (!files) return;
  ui::FileDialogRequest request;
  request.save = true;
  request.title = kCsvTitle;
  request.filter = kCsvFilter;
  request.defaultExtension = "csv";
  request.overwritePrompt = true;
  const std::string path = files->Run(Owner(), request);
  if (path.empty()) return;
  // The dialogs let messages through: the list must still be there and
  // idle.
  if (!FindListNode(list) || IsBusy()) return;
  const Result result = WriteCSV(*list, path.c_str(), slots);
  ui::ShowMessage(result == kResultOk ? platform::MessageKind::kInformation : platform::MessageKind::kPlain,
                  CsvResultMessage(result));
}

void CMediaTreeView::ResetCounters() {
  const CMediaTreeNode* node = SelectedListNode();
  if (!node || IsBusy()) return;
  CMediaList* list = node->mediaList;
  if (!Ask(node->shownLabel() + std::string(kResetQuestion))) return;
  if (!FindListNode(list) || IsBusy()) return;
  list->items.ResetPlayData();
  list->items.SetModified();
}

// ---- Dragging

void CMediaTreeView::OnBeginDrag(const NMTREEVIEWW& info) {
  CMediaTreeNode* node = NodeOf(info.itemNew.hItem);
  if (!node || dragging_) return;
  if (NodeType(node->kind) == NODE_GROUP) {
    // Out of the program as files; the control's own drag is not used.
    std::vector<std::string> paths;
    if (node->groupItems) collection_.PlayablePaths(*node->groupItems, &paths);
    if (!paths.empty()) {
      if (ui::IFileDrag* drag = ui::Tools().fileDrag) drag->DragFiles(paths);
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

// ---- Context menu

void CMediaTreeView::OnRightClick() {
  POINT screen = {};
  GetCursorPos(&screen);
  POINT client = screen;
  ScreenToClient(hwnd(), &client);
  TVHITTESTINFO hit = {};
  hit.pt = client;
  if (TreeView_HitTest(hwnd(), &hit) && (hit.flags & TVHT_ONITEM)) {
    Suppress suppress(*this);
    TreeView_SelectItem(hwnd(), hit.hItem);
  }
  if (showContextMenu) {
    showContextMenu(screen);
    return;
  }
  if (HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))) {
    TrackPopupMenu(GetSubMenu(menu, kTreeMenuPosition), TPM_RIGHTBUTTON, screen.x, screen.y, 0, Owner(), nullptr);
    DestroyMenu(menu);
  }
}

// ---- Routing

bool CMediaTreeView::OnCommandRouted(int id) {
  switch (id) {
    case ID_TREE_NEW_FOLDER: NewMediaFolder(); return true;
    case ID_TREE_MODIFY: Modify(false); return true;
    case ID_TREE_FORCED_MODIFY: Modify(true); return true;
    case ID_TREE_RECHECK: Recheck(); return true;
    case ID_TREE_CDROM_RECHECK: RecheckRemovableLists(); return true;
    case ID_TREE_DELETE: DeleteSelected(); return true;
    case ID_TREE_PROPERTIES: ShowProperties(); return true;
    case ID_TREE_CSV_EXPORT: ExportCsv(); return true;
    case ID_TREE_RESET_COUNTERS: ResetCounters(); return true;
    default: break;
  }
  if (!ModeOfCommand(id)) return false;
  SetGroupMode(id);
  return true;
}

bool CMediaTreeView::OnUpdateCommand(int id, ui::CommandState* state) {
  const bool list = SelectedListNode() != nullptr;
  switch (id) {
    case ID_TREE_NEW_FOLDER: state->enabled = true; return true;
    case ID_TREE_MODIFY:
    case ID_TREE_FORCED_MODIFY:
    case ID_TREE_RECHECK:
    case ID_TREE_CSV_EXPORT:
    case ID_TREE_RESET_COUNTERS: state->enabled = list && !IsBusy(); return true;
    case ID_TREE_CDROM_RECHECK: state->enabled = !IsBusy(); return true;
    case ID_TREE_DELETE: {
      const CMediaTreeNode* node = SelectedNode();
      const bool deletable = node && (NodeType(node->kind) == NODE_MEDIA_FOLDER || list);
      state->enabled = deletable && !IsBusy();
      return true;
    }
    case ID_TREE_PROPERTIES: state->enabled = list; return true;
    default: break;
  }
  const NodeKind mode = ModeOfCommand(id);
  if (!mode) return false;
  const CMediaTreeNode* target = ModeTarget();
  state->enabled = target != nullptr;
  state->checked = target && !target->groups.empty() && GroupMode(target->groups.front().kind) == mode;
  return true;
}
