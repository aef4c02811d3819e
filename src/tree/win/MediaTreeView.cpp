/*
 * Runs the tree control that shows media lists, the folders they lie in and the groups of their
 * items. Each item carries the address of its node: folder and list nodes are owned by nodes_,
 * group nodes by the vector inside their list's node, and the root is a member of the view.
 * Initialise must come first, then one PlaceMediaList for each list, then FinishPlacement, which
 * restores the remembered selection. Rebuilding or deleting nodes raises generation_, so that code
 * which let messages through can tell its pointers are out of date. Destroying the window saves
 * the placements and frees the nodes.
 */
#include "tree/win/MediaTreeView.h"

#include <algorithm>
#include <cstring>

#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "res/Resource.h"
#include "settings/SystemData.h"
#include "tree/GroupEntries.h"
#include "tree/TreeOrder.h"
#include "ui/Text.h"

namespace {

const char* const kInsertTitleFailed = "ﾒﾃﾞｨｱﾀｲﾄﾙの挿入に失敗しました。";
const char* const kInsertElementFailed = "ﾒﾃﾞｨｱﾂﾘｰの要素追加に失敗しました。\n強制終了します。";
const char* const kInsertFolderFailed = "CreateMediaFolder : ﾒﾃﾞｨｱﾂﾘｰの要素追加に失敗しました。\n強制終了します。";
const char* const kInsertItemsFailed = "ﾒﾃﾞｨｱｱｲﾃﾑの挿入に失敗しました。";
const char* const kInsertGroupFailed = "CreateMediaItems : ﾒﾃﾞｨｱｱｲﾃﾑの挿入に失敗しました。";
const char* const kFileCheckFailed = "ﾌｧｲﾙﾁｪｯｸに失敗しました。";

constexpr int kImageCount = 24;
// Pixels of this colour in the bitmap become transparent when the images are added.
constexpr COLORREF kImageMask = RGB(255, 0, 0);

void ShowError(const char* text) { ui::ShowMessage(platform::MessageKind::kError, text); }

// The item text of a node: its whole label where it has one.
std::wstring LabelWide(const CMediaTreeNode& node) {
  return node.wholeLabel.empty() ? ui::Wide(node.shownLabel()) : ui::WideOfUtf8(node.wholeLabel);
}

// A media-list node's label: the list's title, whole where it keeps one.
void SetListLabel(CMediaTreeNode* node, const CMediaItemList& items) {
  const std::string_view title = FieldText(items.header.title, sizeof items.header.title);
  node->SetLabel(title.data(), title.size());
  // Read after SetLabel, because emptyLabel describes the label just set; a node with an empty
  // title keeps its substitute text and gets no whole label.
  if (items.KeepsWholeTitle() && !node->emptyLabel) node->wholeLabel = items.wholeTitle.text;
}

// The control hands over the lParam values that Insert stored, which are node addresses. A missing
// node compares as equal to anything.
int CALLBACK CompareChildren(LPARAM a, LPARAM b, LPARAM) {
  const auto* first = reinterpret_cast<const CMediaTreeNode*>(a);
  const auto* second = reinterpret_cast<const CMediaTreeNode*>(b);
  return first && second ? CompareSiblings(*first, *second) : 0;
}

}  // namespace

CMediaTreeView::CMediaTreeView(CSystemData& settings, CMediaListCollection& collection, const CViewNotifier& notifier)
    : settings_(settings), collection_(collection), notifier_(notifier) {
  root_.kind = NODE_ROOT;
  root_.SetLabel(kRootLabel, std::strlen(kRootLabel));
}

CMediaTreeView::~CMediaTreeView() {
  // The window goes first, while the object is whole: its destruction
  // writes Tree.DAT and deletes the items that point at the nodes.
  Destroy();
  // The control does not free an image list given to it, so the view does, once the window that
  // draws from it has gone.
  if (images_) ImageList_Destroy(images_);
  if (dragImage_) ImageList_Destroy(dragImage_);
}

bool CMediaTreeView::Create(HWND parent, int id) {
  // Label editing and info tips reach OnReflected because these styles ask for them;
  // TVS_SHOWSELALWAYS keeps the selected group visible while a list view has the focus.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                      TVS_EDITLABELS | TVS_SHOWSELALWAYS | TVS_INFOTIP;
  if (!CreateControl(WC_TREEVIEWW, L"", style, WS_EX_CLIENTEDGE, RECT{0, 0, 100, 100}, parent, id)) return false;
  Initialise();
  return true;
}

// Sets up images, colours and the root item once. The flag is raised after the root is in, so if
// that insertion fails PlaceMediaList refuses every list and OnDestroy does not write an empty
// tree over the stored placements.
void CMediaTreeView::Initialise() {
  if (initialised_) return;
  images_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, kImageCount, 1);
  if (images_) {
    if (HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDBM_TREE))) {
      // The image list copies the pixels, so the bitmap can be deleted straight away.
      ImageList_AddMasked(images_, bitmap, kImageMask);
      DeleteObject(bitmap);
    }
    SendMessageW(hwnd(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
  }
  std::memcpy(colors_, settings_.record.treeColors, sizeof colors_);
  if (!Insert(&root_, TVI_ROOT, TVI_LAST)) {
    Fatal(kInsertElementFailed);
    return;
  }
  initialised_ = true;
  model_.LoadPlacements(treeFilePath.c_str());
}

// ---- Items

CMediaTreeNode* CMediaTreeView::NodeOf(HWND tree, HTREEITEM item) {
  // Answers null for a null item, and also when the control does not supply the item's data.
  if (!item) return nullptr;
  TVITEMW data = {};
  data.mask = TVIF_PARAM | TVIF_HANDLE;
  data.hItem = item;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return nullptr;
  return reinterpret_cast<CMediaTreeNode*>(data.lParam);
}

CMediaTreeNode* CMediaTreeView::SelectedNode() const { return NodeOf(TreeView_GetSelection(hwnd())); }

HTREEITEM CMediaTreeView::Child(HTREEITEM item) const { return TreeView_GetChild(hwnd(), item); }
HTREEITEM CMediaTreeView::Next(HTREEITEM item) const { return TreeView_GetNextSibling(hwnd(), item); }
bool CMediaTreeView::IsExpanded(HTREEITEM item) const {
  return (TreeView_GetItemState(hwnd(), item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// Adds an item for the node and ties the two together. The control keeps the node's address as
// lParam, so the node must not move in memory while the item exists. The node's own fields change
// on success alone.
HTREEITEM CMediaTreeView::Insert(CMediaTreeNode* node, HTREEITEM parent, HTREEITEM after) {
  const std::wstring text = LabelWide(*node);
  const NodeImages images = ImagesOf(node->kind);
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = after ? after : TVI_FIRST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  // The control copies the text during the call and does not write to it, so the local string may
  // end with this method.
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  insert.item.iImage = images.image;
  insert.item.iSelectedImage = images.selected;
  insert.item.lParam = reinterpret_cast<LPARAM>(node);
  const auto item =
      reinterpret_cast<HTREEITEM>(SendMessageW(hwnd(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  if (item) {
    node->tree = hwnd();
    node->item = item;
    // The root has no parent item, which is noted as null instead of the TVI_ROOT marker.
    node->parentItem = parent == TVI_ROOT ? nullptr : parent;
  }
  return item;
}

HTREEITEM CMediaTreeView::SortedPlace(HTREEITEM parent, const CMediaTreeNode& node) const {
  // The siblings are kept in order, so the new node goes after the last one
  // that sorts before it (before its equals, as a stable sort of the
  // siblings with the node inserted first would put it).
  HTREEITEM after = TVI_FIRST;
  for (HTREEITEM child = Child(parent); child; child = Next(child)) {
    const CMediaTreeNode* sibling = NodeOf(child);
    // With siblings A and C, a new B stops at C and goes after A. A new C stops there too and
    // lands before the old one.
    if (!sibling || CompareSiblings(*sibling, node) >= 0) break;
    after = child;
  }
  return after;
}

CMediaTreeNode* CMediaTreeView::FindMediaFolder(const char* name) const {
  return FindWholeMediaFolder(platform::Cp932ToUtf8(name));
}

CMediaTreeNode* CMediaTreeView::FindWholeMediaFolder(const std::string& wholeName) const {
  // By the whole names: two names that code page 932 gives one fallback
  // ("???") are two folders.
  for (HTREEITEM child = Child(rootItem()); child; child = Next(child)) {
    const CMediaTreeNode* node = NodeOf(child);
    if (node && NodeType(node->kind) == NODE_MEDIA_FOLDER && node->ShownWholeLabel() == wholeName) {
      return const_cast<CMediaTreeNode*>(node);
    }
  }
  return nullptr;
}

// The label is set before SortedPlace, which compares by it. The node joins nodes_ after its item
// exists; if the insertion fails, it is freed here and no item refers to it.
CMediaTreeNode* CMediaTreeView::CreateMediaFolder(const std::string& wholeName) {
  auto node = std::make_unique<CMediaTreeNode>();
  node->kind = NODE_MEDIA_FOLDER;
  node->SetWholeLabel(wholeName);
  if (!Insert(node.get(), rootItem(), SortedPlace(rootItem(), *node))) return nullptr;
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

// The list is pointed to, not owned. Kind and label must both be set before SortedPlace, since
// siblings are ordered by media class and then by label.
CMediaTreeNode* CMediaTreeView::CreateMediaListNode(HTREEITEM parent, CMediaList* list, NodeKind kind) {
  auto node = std::make_unique<CMediaTreeNode>();
  node->kind = kind;
  node->mediaList = list;
  SetListLabel(node.get(), list->items);
  if (!Insert(node.get(), parent, SortedPlace(parent, *node))) return nullptr;
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

// Replaces the groups of a list node with those of the given mode. Answers the last group
// inserted, or null when an insertion fails, when the mode is not a group mode, or when there are
// no entries to show.
CMediaTreeNode* CMediaTreeView::CreateMediaItems(CMediaTreeNode* node, NodeKind mode) {
  if (!node || NodeType(node->kind) != NODE_MEDIA_LIST || !node->item) return nullptr;
  Suppress suppress(*this);
  // Raised before any group goes, so a ShowGroup still waiting for its presence check will not
  // touch the old ones.
  ++generation_;
  HTREEITEM item = static_cast<HTREEITEM>(node->item);
  const UINT state = TreeView_GetItemState(hwnd(), item, TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  const bool expanded = (state & TVIS_EXPANDED) != 0;
  if (Child(item) || (state & TVIS_EXPANDEDONCE)) {
    // The old groups go with the old item; the node moves to a fresh one
    // in the same place.
    HTREEITEM selected = TreeView_GetSelection(hwnd());
    // Must be known before the old item goes, because the control moves the selection when it
    // deletes a selected item. Groups are direct children, so one parent step finds them.
    const bool selectionInside = selected == item || (selected && TreeView_GetParent(hwnd(), selected) == item);
    // Inserted right behind the old item, it takes over that place once the old one is deleted.
    // Insert also points node->item at the new item.
    HTREEITEM fresh = Insert(node, static_cast<HTREEITEM>(node->parentItem), item);
    if (!fresh) {
      node->item = item;
      ShowError(kInsertGroupFailed);
      return nullptr;
    }
    // The delete notice for the old item reaches OnItemDeleted, which sees that node->item is
    // already another handle and keeps the node. With the two steps swapped, the node would be
    // freed here.
    TreeView_DeleteItem(hwnd(), item);
    item = fresh;
    if (selectionInside) TreeView_SelectItem(hwnd(), item);
  }
  // Cleared after the old items are gone, since those items hold the addresses of these groups.
  node->groups.clear();
  if (!node->mediaList || !IsGroupMode(mode)) return nullptr;

  const std::vector<GroupEntry> entries = BuildGroups(*node->mediaList, mode);
  // Sized once, before the first insertion: growing the vector later would move the groups and
  // leave the items with stale addresses.
  node->groups.resize(entries.size());
  CMediaTreeNode* last = nullptr;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const GroupEntry& entry = entries[i];
    CMediaTreeNode& group = node->groups[i];
    group.kind = entry.kind;
    group.SetLabel(entry.label.data(), entry.label.size());
    if (!group.emptyLabel) group.wholeLabel = std::string(entry.wholeLabel);
    group.mediaList = node->mediaList;
    group.groupItems = entry.table;
    if (!Insert(&group, item, TVI_LAST)) {
      // Drops the entry that failed and those after it. If the fourth of five fails, i is 3 and
      // three groups stay; shrinking does not move them, so their items remain valid.
      node->groups.resize(i);
      ShowError(kInsertGroupFailed);
      return nullptr;
    }
    last = &group;
  }
  // Done last because an item without children cannot be expanded.
  if (expanded) TreeView_Expand(hwnd(), item, TVE_EXPAND);
  return last;
}

// Reports a failure the tree cannot go on from. It returns to its caller, which must stop by
// itself; failed_ makes PlaceMediaList refuse later lists.
void CMediaTreeView::Fatal(const char* message) {
  ShowError(message);
  failed_ = true;
  // The frame saves the modified lists and ends the program; a tree
  // without one saves them itself and ends the message loop.
  if (notifier_.Window(CViewNotifier::kFrame)) {
    notifier_.ToFrame(ViewNotifyCode::kFatalFailure, nullptr);
    return;
  }
  collection_.SaveModified();
  PostQuitMessage(1);
}

HWND CMediaTreeView::Owner() const { return GetAncestor(hwnd(), GA_ROOT); }

// Null when a group is selected, even though the group has a list; ModeTarget is the one that
// steps up from a group to its list.
CMediaTreeNode* CMediaTreeView::SelectedListNode() const {
  CMediaTreeNode* node = SelectedNode();
  return node && NodeType(node->kind) == NODE_MEDIA_LIST && node->mediaList ? node : nullptr;
}

// Finds the node again after a dialog or a job has let messages through, when an earlier node
// pointer may be stale. The list is compared by address and not read.
CMediaTreeNode* CMediaTreeView::FindListNode(const CMediaList* list) const {
  if (!list) return nullptr;
  for (const std::unique_ptr<CMediaTreeNode>& node : nodes_) {
    if (NodeType(node->kind) == NODE_MEDIA_LIST && node->mediaList == list) return node.get();
  }
  return nullptr;
}

// Compares addresses without reading the node, so it may be asked about one already freed. Groups
// and the root are not in nodes_ and give false.
bool CMediaTreeView::Holds(const CMediaTreeNode* node) const {
  return std::any_of(nodes_.begin(), nodes_.end(),
                     [node](const std::unique_ptr<CMediaTreeNode>& owned) { return owned.get() == node; });
}

// Writes text and images from the node to its item. The item stays where it is, so a changed label
// needs SortChildren as well.
void CMediaTreeView::UpdateItem(const CMediaTreeNode& node) {
  const std::wstring text = LabelWide(node);
  const NodeImages images = ImagesOf(node.kind);
  TVITEMW data = {};
  data.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  data.hItem = static_cast<HTREEITEM>(node.item);
  data.pszText = const_cast<wchar_t*>(text.c_str());
  data.iImage = images.image;
  data.iSelectedImage = images.selected;
  SendMessageW(hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
}

// Sorts the direct children alone; what lies deeper moves along with its parent but keeps its own
// order.
void CMediaTreeView::SortChildren(HTREEITEM parent) {
  TVSORTCB sort = {};
  sort.hParent = parent;
  sort.lpfnCompare = &CompareChildren;
  SendMessageW(hwnd(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

// Removes the item; the control's delete notice then leads OnItemDeleted to free a folder or list
// node. The caller must not use the pointer afterwards.
void CMediaTreeView::DeleteNode(CMediaTreeNode* node) {
  // The selection moves off the item: the list view must not follow it.
  Suppress suppress(*this);
  ++generation_;
  const auto item = static_cast<HTREEITEM>(node->item);
  // Groups first, while the node that owns them is whole.
  while (HTREEITEM child = Child(item)) TreeView_DeleteItem(hwnd(), child);
  TreeView_DeleteItem(hwnd(), item);
}

// Brings a list node up to date with its list. Answers null after deleting the node when the list
// has no kind any more, so callers must go on with the answer or not at all.
CMediaTreeNode* CMediaTreeView::RebuildListNode(CMediaTreeNode* node) {
  CMediaList* list = node->mediaList;
  // Taken before the groups are replaced, as the mode is kept nowhere but in their kinds. A node
  // without groups falls back to albums.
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
  SetListLabel(node, list->items);
  UpdateItem(*node);
  CreateMediaItems(node, mode);
  return node;
}

// ---- Placement

LRESULT CMediaTreeView::PlaceMediaList(CMediaList* list) {
  // Refused before the root item exists and after a fatal failure.
  if (!list || !initialised_ || failed_) return ViewNotifyAnswer::kFailed;
  const NodeKind kind = MediaListKind(*list);
  if (!kind) {
    ShowError(kInsertTitleFailed);
    return ViewNotifyAnswer::kFailed;
  }
  const PlacementDecision decision = model_.Decide(list->items.header.listId);
  HTREEITEM parent = rootItem();
  if (decision.inFolder) {
    CMediaTreeNode* folder = FindWholeMediaFolder(decision.wholeFolderName);
    // Created on first need, so several lists remembered in one folder end up sharing it.
    if (!folder) folder = CreateMediaFolder(decision.wholeFolderName);
    if (!folder) {
      Fatal(kInsertFolderFailed);
      return ViewNotifyAnswer::kFailed;
    }
    parent = static_cast<HTREEITEM>(folder->item);
  }
  CMediaTreeNode* node = CreateMediaListNode(parent, list, kind);
  if (!node) {
    Fatal(kInsertElementFailed);
    return ViewNotifyAnswer::kFailed;
  }
  // Unlike a failed node, failed groups do not end the program: the message is shown and the
  // list's node stays in the tree.
  if (!CreateMediaItems(node, decision.groupMode)) {
    ShowError(kInsertItemsFailed);
    return ViewNotifyAnswer::kFailed;
  }
  const auto item = static_cast<HTREEITEM>(node->item);
  if (decision.expanded) TreeView_Expand(hwnd(), item, TVE_EXPAND);
  // Noted here and applied in FinishPlacement, as further lists may still be placed.
  model_.RememberSelection(node, decision.selectedChild);
  if (placementFinished_) {
    // After start-up a list comes only from the user's new-list command:
    // it is shown, open and chosen, where a first list would otherwise
    // hide under a folded root.
    TreeView_Expand(hwnd(), static_cast<HTREEITEM>(node->parentItem), TVE_EXPAND);
    TreeView_Expand(hwnd(), rootItem(), TVE_EXPAND);
    TreeView_Expand(hwnd(), item, TVE_EXPAND);
    TreeView_SelectItem(hwnd(), item);
    TreeView_EnsureVisible(hwnd(), item);
  }
  return ViewNotifyAnswer::kDone;
}

// Ends the start-up phase: opens the root and selects the group remembered during placement. From
// here on PlaceMediaList shows and selects what it places.
void CMediaTreeView::FinishPlacement() {
  if (!initialised_) return;
  placementFinished_ = true;
  Suppress suppress(*this);
  TreeView_Expand(hwnd(), rootItem(), TVE_EXPAND);
  CMediaTreeNode* node = model_.rememberedNode();
  const int position = model_.rememberedPosition();
  // Forgotten before the checks below, so the remembered position is used at most once, whether or
  // not it still fits.
  model_.ForgetSelection();
  // The groups may differ from those saved: position 7 in a list that now has five groups is
  // ignored, as is a negative one, which stands for no selected group.
  if (!node || position < 0 || static_cast<std::size_t>(position) >= node->groups.size()) return;
  const auto item = static_cast<HTREEITEM>(node->groups[static_cast<std::size_t>(position)].item);
  TreeView_SelectItem(hwnd(), item);
  TreeView_EnsureVisible(hwnd(), item);
}

// ---- The group of an item

// Expands the media lists below parent that hold group and collapses every
// other; a media folder with nothing of it inside is collapsed. Answers
// whether anything below parent holds it.
bool CMediaTreeView::ExpandOnly(HTREEITEM parent, const CMediaTreeNode* group) {
  bool found = false;
  for (HTREEITEM child = Child(parent); child; child = Next(child)) {
    const CMediaTreeNode* node = NodeOf(child);
    if (!node) continue;
    if (NodeType(node->kind) == NODE_MEDIA_LIST) {
      // A group records the item of its list as its parent, so comparing handles is enough and the
      // groups need not be searched.
      if (group->parentItem == child) {
        if (!IsExpanded(child)) TreeView_Expand(hwnd(), child, TVE_EXPAND);
        found = true;
      } else if (IsExpanded(child)) {
        TreeView_Expand(hwnd(), child, TVE_COLLAPSE);
      }
    } else if (NodeType(node->kind) == NODE_MEDIA_FOLDER && Child(child)) {
      if (ExpandOnly(child, group)) {
        // The folder is not opened here; the control opens collapsed parents itself when
        // SelectGroupOfItem selects the group.
        found = true;
      } else {
        TreeView_Expand(hwnd(), child, TVE_COLLAPSE);
      }
    }
  }
  return found;
}

// Depth first in tree order: the first group whose table names the item.
const CMediaTreeNode* CMediaTreeView::FindGroupOfItem(HTREEITEM first, const platform::Guid& itemId) const {
  for (HTREEITEM child = first; child; child = Next(child)) {
    const CMediaTreeNode* node = NodeOf(child);
    if (!node) continue;
    if (NodeType(node->kind) == NODE_MEDIA_FOLDER) {
      // A hit inside a folder ends the search at once, so the folder's later siblings are not
      // looked at.
      if (const CMediaTreeNode* found = FindGroupOfItem(Child(child), itemId)) return found;
    } else if (NodeType(node->kind) == NODE_MEDIA_LIST) {
      for (const CMediaTreeNode& group : node->groups) {
        if (!group.groupItems) continue;
        for (const ItemRef& ref : *group.groupItems) {
          if (ref.itemId == itemId) return &group;
        }
      }
    }
  }
  return nullptr;
}

// When no group names the item, this returns before ExpandOnly, leaving expansion and selection as
// they were. Suppression keeps the selection from showing the group's table.
void CMediaTreeView::SelectGroupOfItem(const platform::Guid& itemId) {
  if (!initialised_) return;
  const CMediaTreeNode* found = FindGroupOfItem(Child(rootItem()), itemId);
  if (!found) return;
  Suppress suppress(*this);
  ExpandOnly(rootItem(), found);
  TreeView_SelectItem(hwnd(), static_cast<HTREEITEM>(found->item));
}

// ---- Showing a group

void CMediaTreeView::ShowGroup(CMediaTreeNode* group) {
  if (!group->groupItems || !group->mediaList) return;
  CRefTable* table = group->groupItems;
  if (group->WaitsForCheck()) {
    ItemsRecord record{group->mediaList, table, group->shownLabel()};
    const unsigned generation = generation_;
    const LRESULT answer = notifier_.ToFrame(ViewNotifyCode::kPresenceCheck, &record);
    // Neither this answer nor the failure below touches the group, which may be gone by the time
    // the call returns.
    if (answer == ViewNotifyAnswer::kBusy) return;
    if (answer == ViewNotifyAnswer::kFailed) {
      ShowError(kFileCheckFailed);
      return;
    }
    // The frame pumps messages while the check runs: the groups may have
    // been rebuilt meanwhile, and this node with them.
    if (generation != generation_) return;
    // Built anew from the group mode and type, with the unplayable flag decided by the checked
    // table. Other flags the kind carried are dropped.
    group->kind = GroupMode(group->kind) | NODE_GROUP | (TableHasNoPlayableItem(*table) ? NODE_UNPLAYABLE : 0);
    const NodeImages images = ImagesOf(group->kind);
    TVITEMW data = {};
    data.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    data.hItem = static_cast<HTREEITEM>(group->item);
    // The images follow from the kind, so the item is given new ones; its text is left alone.
    data.iImage = images.image;
    data.iSelectedImage = images.selected;
    SendMessageW(hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  }
  ShowTableRecord show{table, 1};
  notifier_.ToList(ViewNotifyCode::kShowTable, &show);
}

// ---- Commands

// The frame's busy state (a job runs) counts the collection's.
bool CMediaTreeView::IsBusy() const {
  return notifier_.ToFrame(ViewNotifyCode::kIsBusy, nullptr) == ViewNotifyAnswer::kBusy || collection_.IsAnyBusy();
}

// Lets the mode commands work with either a list or one of its groups selected. A folder, the root
// or no selection gives null.
CMediaTreeNode* CMediaTreeView::ModeTarget() const {
  CMediaTreeNode* node = SelectedNode();
  if (!node) return nullptr;
  if (NodeType(node->kind) == NODE_MEDIA_LIST) return node;
  if (NodeType(node->kind) == NODE_GROUP) return NodeOf(static_cast<HTREEITEM>(node->parentItem));
  return nullptr;
}

// Expects a mode command: any other id maps to 0, which is no group mode. OnCommandRouted tests
// the id before it calls this.
void CMediaTreeView::SetGroupMode(int command) {
  CMediaTreeNode* target = ModeTarget();
  if (!target) return;
  Suppress suppress(*this);
  CreateMediaItems(target, ModeOfCommand(command));
}

// ---- Saving

void CMediaTreeView::WalkForSave(HTREEITEM parent, std::vector<TreePlacement>* records,
                                 std::vector<PlacementTexts>* texts) const {
  const CMediaTreeNode* parentNode = NodeOf(parent);
  const HTREEITEM selected = TreeView_GetSelection(hwnd());
  const CMediaTreeNode* selectedNode = NodeOf(selected);
  for (HTREEITEM child = Child(parent); child; child = Next(child)) {
    const CMediaTreeNode* node = NodeOf(child);
    if (!node) break;
    // Folders are not saved as records of their own; each list's record names its parent, so an
    // empty folder leaves no trace.
    if (NodeType(node->kind) == NODE_MEDIA_FOLDER) {
      WalkForSave(child, records, texts);
      continue;
    }
    if (NodeType(node->kind) != NODE_MEDIA_LIST) break;
    // A list without groups is passed over, because the mode to save is read from its first group.
    if (node->groups.empty() || !node->mediaList) continue;
    int selectedChild = -1;
    if (selectedNode && NodeType(selectedNode->kind) == NODE_GROUP && selectedNode->parentItem == child) {
      // The groups lie side by side in the vector, so the distance from the first is the index:
      // the third group gives 2. The parent check above ensures that both pointers belong to this
      // list.
      selectedChild = static_cast<int>(selectedNode - node->groups.data());
    }
    const CMediaItemList& items = node->mediaList->items;
    records->push_back(CMediaTree::MakeRecord(node->shownLabel(), parentNode->shownLabel(), NodeType(parentNode->kind),
                                              GroupMode(node->groups.front().kind), items.header.listId,
                                              IsExpanded(child), selected == child, selectedChild));
    // Labels that hold fallbacks go with their whole texts: the list's
    // title, its folder's name.
    texts->push_back(CMediaTree::MakeTexts(records->back(), node->wholeLabel, parentNode->wholeLabel));
  }
}

void CMediaTreeView::SavePlacements() {
  std::vector<TreePlacement> records;
  std::vector<PlacementTexts> texts;
  WalkForSave(rootItem(), &records, &texts);
  model_.SavePlacements(std::move(records), std::move(texts), treeFilePath.c_str());
}

// Answers 0 for an id that is not a mode command; callers use that as the test.
NodeKind CMediaTreeView::ModeOfCommand(int id) {
  switch (id) {
    case ID_TREE_SHOW_ALBUM: return GROUP_ALBUM;
    case ID_TREE_SHOW_ARTIST: return GROUP_ARTIST;
    case ID_TREE_SHOW_FOLDER: return GROUP_FOLDER;
    case ID_TREE_SHOW_GENRE: return GROUP_GENRE;
    default: return 0;
  }
}

// ---- Messages

void CMediaTreeView::OnDestroy() {
  // The placements are read from the items, so they must be saved before the control deletes them.
  // A tree that never got its root has nothing to save.
  if (initialised_) SavePlacements();
  initialised_ = false;
  suppress_ = true;  // the items go now; nothing is shown any more
}

LRESULT CMediaTreeView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_VIEW_NOTIFY) {
    // While a list is dragged, its mouse messages go to the drag first; those it does not claim,
    // such as a capture change, still reach the base class.
    if (dragging_ && OnDragMessage(message, lParam)) return 0;
    return Window::OnMessage(message, wParam, lParam);
  }
  switch (static_cast<int>(wParam)) {
    case ViewNotifyCode::kPlaceList: {
      const auto* record = reinterpret_cast<const MediaListRecord*>(lParam);
      return record ? PlaceMediaList(record->list) : ViewNotifyAnswer::kFailed;
    }
    case ViewNotifyCode::kFinishPlacement: FinishPlacement(); return ViewNotifyAnswer::kDone;
    case ViewNotifyCode::kSelectGroup: {
      const auto* record = reinterpret_cast<const SelectGroupRecord*>(lParam);
      if (record && record->ref) SelectGroupOfItem(record->ref->itemId);
      return ViewNotifyAnswer::kDone;
    }
    // Codes not meant for the tree are answered as done, not as failed.
    default: return ViewNotifyAnswer::kDone;  // code 0 and the others carry nothing for the tree
  }
}

// Frees the node of a deleted item and clears the pointers to it. This is where nodes_ shrinks, so
// deleting an item is the way to delete its node.
void CMediaTreeView::OnItemDeleted(const NMTREEVIEWW& info) {
  auto* node = reinterpret_cast<CMediaTreeNode*>(info.itemOld.lParam);
  // The root is a member of the view and must not be looked for in nodes_.
  if (!node || node == &root_) return;
  const NodeKind type = NodeType(node->kind);
  // Group nodes belong to their media list's node; a media-list node that
  // moved to a fresh item stays.
  if (type != NODE_MEDIA_LIST && type != NODE_MEDIA_FOLDER) return;
  if (node->item != info.itemOld.hItem) return;
  if (model_.rememberedNode() == node) model_.ForgetSelection();
  // EndDrag then finds no dragged node and drops nothing.
  if (dragged_ == node) dragged_ = nullptr;
  ++generation_;
  // Destroys the node together with its vector of groups; the pointer is dead after this line.
  nodes_.remove_if([node](const std::unique_ptr<CMediaTreeNode>& owned) { return owned.get() == node; });
}

LRESULT CMediaTreeView::OnCustomDraw(NMTVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
    // Without this answer the control would not send the item stage below, and the colours would
    // never be set.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      auto* node = reinterpret_cast<CMediaTreeNode*>(draw->nmcd.lItemlParam);
      if (!node) return CDRF_DODEFAULT;
      const auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
      // The folder under a dragged list is painted like a selected item; its highlight is read
      // from the item's state.
      const bool selected = (draw->nmcd.uItemState & (CDIS_SELECTED | CDIS_FOCUS)) != 0 ||
                            (TreeView_GetItemState(hwnd(), item, TVIS_DROPHILITED) & TVIS_DROPHILITED) != 0;
      const NodeColors colors = ColorsOf(colors_, node->kind, node->WaitsForCheck(), selected);
      draw->clrText = colors.text;
      draw->clrTextBk = colors.background;
      return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
  }
}

// Answers whether the notice was handled; what the control gets back goes through result.
bool CMediaTreeView::OnReflected(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return false;
  NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case TVN_SELCHANGEDW:
    case TVN_SELCHANGEDA: {
      const auto* info = reinterpret_cast<NMTREEVIEWW*>(lParam);
      auto* node = reinterpret_cast<CMediaTreeNode*>(info->itemNew.lParam);
      // Selections made while suppress_ is set, as during rebuilds and deletions, do not change
      // the list view.
      if (!suppress_ && node && NodeType(node->kind) == NODE_GROUP) ShowGroup(node);
      *result = 0;
      return true;
    }
    case TVN_DELETEITEMW:
    case TVN_DELETEITEMA: OnItemDeleted(*reinterpret_cast<NMTREEVIEWW*>(lParam)); return true;
    // The control takes TRUE as a refusal, so the answer of OnBeginLabelEdit is turned round.
    case TVN_BEGINLABELEDITW:
      *result = OnBeginLabelEdit(*reinterpret_cast<NMTVDISPINFOW*>(lParam)) ? FALSE : TRUE;
      return true;
    case TVN_BEGINLABELEDITA: *result = TRUE; return true;  // the control speaks UTF-16
    case TVN_ENDLABELEDITW:
      OnEndLabelEdit(*reinterpret_cast<NMTVDISPINFOW*>(lParam));
      *result = FALSE;  // the item's text is set by the rename, cut to its field
      return true;
    case TVN_BEGINDRAGW: OnBeginDrag(*reinterpret_cast<NMTREEVIEWW*>(lParam)); return true;
    case NM_RCLICK:
      OnRightClick();
      *result = TRUE;
      return true;
    case TVN_GETINFOTIPW: {
      auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(lParam);
      const CMediaTreeNode* node = reinterpret_cast<const CMediaTreeNode*>(tip->lParam);
      // Emptied first, so that every case that sets no comment leaves an empty tip.
      if (tip->pszText && tip->cchTextMax > 0) tip->pszText[0] = L'\0';
      if (node && NodeType(node->kind) == NODE_MEDIA_LIST && node->mediaList &&
          (settings_.record.optionFlags & OptionFlag::kTreeCommentTips) && tip->pszText && tip->cchTextMax > 0) {
        const std::wstring text = ui::WideOfUtf8(node->mediaList->items.WholeComment());
        // Leaves room for the closing zero: a buffer of 80 takes at most 79 characters of the
        // comment.
        const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(tip->cchTextMax - 1));
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), tip->pszText);
        tip->pszText[length] = L'\0';
      }
      *result = 0;
      return true;
    }
    case NM_CUSTOMDRAW: *result = OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(lParam)); return true;
    default: return false;
  }
}
