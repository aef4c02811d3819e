// The commands of the media tree's menu: their enable rules and routing,
// a new folder, modify and recheck, delete, properties, the CSV export,
// the counters, and the context menu. Renaming is in MediaTreeLabelEdit.cpp,
// dragging in MediaTreeDrag.cpp.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "catalogue/win/MediaListProperty.h"
#include "engine/MediumLocation.h"
#include "export/CsvFields.h"
#include "export/win/SelectCSVFieldDlg.h"
#include "platform/File.h"
#include "res/Resource.h"
#include "settings/SystemData.h"
#include "tree/win/MediaTreeView.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

const char* const kNewFolderName = "新規ﾒﾃﾞｨｱﾌｫﾙﾀﾞ";
const char* const kModifyQuestion = " を修正しますがよろしいですか?";
const char* const kForcedModifyQuestion = " を強制修正しますがよろしいですか?\n(すべてのﾌｧｲﾙが再読込されます。)";
const char* const kFolderNotEmpty = "ﾒﾃﾞｨｱﾘｽﾄが格納されています。すべて別の場所へ移動してから削除してください。";
const char* const kDeleteQuestion = "\n\tを削除しますが、よろしいですか?";
const char* const kDeleteFileFailed = "ﾒﾃﾞｨｱﾘｽﾄﾌｧｲﾙの削除に失敗しました。";
const char* const kResetQuestion = " の参照ｶｳﾝﾀを全て初期化しますが、よろしいですか?";
const char* const kInsertFolderFailed = "CreateMediaFolder : ﾒﾃﾞｨｱﾂﾘｰの要素追加に失敗しました。\n強制終了します。";
const char* const kCsvTitle = "CSV形式でﾘｽﾄの一覧を出力します。";
const char* const kCsvFilter = "CSV files(*.csv)|*.csv|All files(*.*)|*.*||";

// The item flag bits a recheck clears before it marks every item not yet
// checked.
constexpr std::uint32_t kRecheckCleared = 0xFFFF0000;
// The position of the tree's pop-up in the main menu.
constexpr int kTreeMenuPosition = 1;

// A question about a node, named as it shows (whole).
bool Ask(const CMediaTreeNode& node, const char* question) {
  return ui::ShowWholeMessage(platform::MessageKind::kQuestion,
                              node.ShownWholeLabel() + platform::Cp932ToUtf8(question)) ==
         platform::MessageAnswer::kYes;
}
void ShowError(const char* text) { ui::ShowMessage(platform::MessageKind::kError, text); }
void ShowNote(const char* text) { ui::ShowMessage(platform::MessageKind::kInformation, text); }

// The first three groups from the identifier's numbers, the last two from
// its bytes in order.
std::string IdentifierText(const platform::Guid& id) {
  // The text takes 36 characters and a zero, which fits the 40 bytes.
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", static_cast<unsigned>(id.data1),
                static_cast<unsigned>(id.data2), static_cast<unsigned>(id.data3), id.data4[0], id.data4[1], id.data4[2],
                id.data4[3], id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
  return text;
}

// The upper 16 bits go before the point, the lowest byte after it with three digits: 0x00020005
// gives "2.005". Bits 8 to 15 take no part.
std::string VersionText(std::uint32_t version) {
  char text[24];
  std::snprintf(text, sizeof text, "%d.%03d", static_cast<int>(version >> 16), static_cast<int>(version & 0xFF));
  return text;
}

// Clears, marks and locates in this order: the clearing must not take away a mark just set, and
// Locate has to start from items that count as not checked.
void ResetForRecheck(CMediaList& list) {
  list.items.SetItemFlags(0, kRecheckCleared);
  list.items.SetItemFlags(ItemFlag::kNotChecked, 0);
  Locate(list, true);  // the items show what it found; the answer says nothing more
}

}  // namespace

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
  if (!CreateMediaFolder(platform::Cp932ToUtf8(name))) Fatal(kInsertFolderFailed);
}

// ---- Modify, recheck

// These commands and the delete end in a restore (code 12): both list
// views note their rows first (code 16), so what they show comes back,
// not what they noted last.
void CMediaTreeView::Modify(bool forced) {
  CMediaTreeNode* node = SelectedListNode();
  if (!node || IsBusy()) return;
  CMediaList* list = node->mediaList;
  if (!Ask(*node, forced ? kForcedModifyQuestion : kModifyQuestion)) return;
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
  notifier_.ToBothLists(ViewNotifyCode::kCapture, nullptr);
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
  const bool restore = Child(rootItem()) != nullptr;
  if (restore) notifier_.ToBothLists(ViewNotifyCode::kCapture, nullptr);
  for (CMediaTreeNode* node : removable) {
    if (!Holds(node)) continue;
    ResetForRecheck(*node->mediaList);
    RebuildListNode(node);
  }
  if (restore) notifier_.ToBothLists(ViewNotifyCode::kRestore, nullptr);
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
    if (!Ask(*node, kDeleteQuestion)) return;
    if (Holds(node) && !Child(static_cast<HTREEITEM>(node->item))) DeleteNode(node);
    return;
  }
  if (type != NODE_MEDIA_LIST || !node->mediaList) return;
  CMediaList* list = node->mediaList;
  if (!Ask(*node, kDeleteQuestion)) return;
  node = FindListNode(list);
  if (!node || IsBusy()) return;

  notifier_.ToBothLists(ViewNotifyCode::kCapture, nullptr);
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

// ---- Properties, CSV, counters

void CMediaTreeView::ShowProperties() {
  CMediaTreeNode* node = SelectedListNode();
  if (!node) return;
  CMediaList* list = node->mediaList;
  MediaListHeader& header = list->items.header;
  CMediaListProperty dialog;
  dialog.title = list->items.WholeTitle();
  dialog.comment = list->items.WholeComment();
  dialog.searchFolder = list->items.WholeSearchFolder();
  dialog.filePath = platform::Cp932ToUtf8(FieldText(header.savePath, sizeof header.savePath));
  dialog.identifier = platform::Cp932ToUtf8(IdentifierText(header.listId));
  dialog.version = platform::Cp932ToUtf8(VersionText(header.version));
  if (dialog.DoModal(Owner()) != IDOK) return;
  node = FindListNode(list);
  if (!node) return;
  if (dialog.comment != list->items.WholeComment()) {
    list->items.SetWholeComment(dialog.comment);
    list->items.SetModified();
  }
  if (dialog.title != list->items.WholeTitle()) RenameWhole(node, dialog.title);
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
  // A file of any name: written by its whole path.
  const platform::WholePath path = files->Run(Owner(), request);
  if (path.empty()) return;
  // The dialogs let messages through: the list must still be there and
  // idle.
  if (!FindListNode(list) || IsBusy()) return;
  const Result result = WriteCSV(*list, path, slots, dialog.texts);
  ui::ShowMessage(result == kResultOk ? platform::MessageKind::kInformation : platform::MessageKind::kPlain,
                  CsvResultMessage(result));
}

void CMediaTreeView::ResetCounters() {
  const CMediaTreeNode* node = SelectedListNode();
  if (!node || IsBusy()) return;
  CMediaList* list = node->mediaList;
  if (!Ask(*node, kResetQuestion)) return;
  if (!FindListNode(list) || IsBusy()) return;
  list->items.ResetPlayData();
  list->items.SetModified();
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
  // The frame's pop-up is owner-drawn and sets the commands' states.
  if (notifier_.Window(CViewNotifier::kFrame)) {
    ContextMenuRecord record;
    record.menu = kTreeMenuPosition;
    record.x = screen.x;
    record.y = screen.y;
    notifier_.ToFrame(ViewNotifyCode::kContextMenu, &record);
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
  // Only the group mode commands remain; for any other id false lets the caller look for another
  // handler.
  if (!ModeOfCommand(id)) return false;
  SetGroupMode(id);
  return true;
}

bool CMediaTreeView::OnUpdateCommand(int id, ui::CommandState* state) {
  // These states follow the checks in the command handlers, so a change to when a command may run
  // belongs in both places.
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
      // A folder counts as deletable even when it holds lists: DeleteSelected then tells the user
      // why it stays.
      const bool deletable = node && (NodeType(node->kind) == NODE_MEDIA_FOLDER || list);
      state->enabled = deletable && !IsBusy();
      return true;
    }
    // Unlike the commands above, the properties can be opened during a job.
    case ID_TREE_PROPERTIES: state->enabled = list; return true;
    default: break;
  }
  const NodeKind mode = ModeOfCommand(id);
  if (!mode) return false;
  const CMediaTreeNode* target = ModeTarget();
  state->enabled = target != nullptr;
  // The groups of a node share one mode, so the first one tells it. A target without groups shows
  // no check mark.
  state->checked = target && !target->groups.empty() && GroupMode(target->groups.front().kind) == mode;
  return true;
}
