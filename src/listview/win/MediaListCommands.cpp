// The list view's commands, its saved contents, history, searches and the
// row drag: what the "ﾒﾃﾞｨｱﾘｽﾄ(&L)" menu, the keys and the mouse do.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "listview/SameKeySearch.h"
#include "listview/win/MediaListView.h"
#include "platform/Clock.h"
#include "player/PlayerChannel.h"
#include "references/Favourites.h"
#include "references/RefTableM3U.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

const char* const kCheckBusyMessage =
    "他の動作でｽﾚｯﾄﾞが動作中なためﾌｧｲﾙﾁｪｯｸに失敗しました。\nﾘｽﾄの復帰に失敗しました。";
const char* const kCheckFailedMessage = "ﾌｧｲﾙﾁｪｯｸに失敗しました。\nﾘｽﾄの復帰に失敗しました。";
const char* const kM3uFailedMessage = "\nM3Uﾌｧｲﾙの作成に失敗しました。";
const char* const kReferenceFilter = "Medialist files(*.rt)|*.rt|All files(*.*)|*.*||";
const char* const kM3uFilter = "M3U files(*.m3u)|*.m3u|All files(*.*)|*.*||";
// The "ﾒﾃﾞｨｱﾘｽﾄ(&L)" pop-up's place in the main menu.
constexpr int kListMenuPosition = 2;

bool StrictlyInside(const RECT& rect, POINT point) {
  return point.x > rect.left && point.x < rect.right && point.y > rect.top && point.y < rect.bottom;
}

template <std::size_t N>
std::string Field(const char (&field)[N]) {
  return std::string(FieldText(field, N));
}

bool FileExists(const std::string& path) {
  return GetFileAttributesW(ui::Wide(path.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Asks for a file through the shell's dialog, starting in folder with the
// name pattern "*.<pattern>"; empty when the user cancels.
std::string AskForFile(HWND owner, bool save, const char* title, const char* filter, const char* extension,
                       const char* pattern, const std::string& folder) {
  ui::FileDialogRequest request;
  request.save = save;
  request.title = title;
  request.filter = filter;
  request.defaultExtension = extension;
  request.fileName = std::string("*.") + pattern;
  request.initialFolder = folder;
  request.overwritePrompt = save;
  ui::IFileDialogs* dialogs = ui::Tools().fileDialogs;
  return dialogs ? dialogs->Run(owner, request) : std::string();
}

}  // namespace

void ShowFavourites(const CSystemData& settings, CMediaListCollection& collection, const CViewNotifier& notifier) {
  const FavouritesRequest request = MakeFavouritesRequest(settings.record, platform::CurrentUnixTime());
  CRefTable& found = FindFavourites(collection, request);
  // The ranking is the order: shown unsorted.
  ShowTableRecord show{&found, 0};
  notifier.ToList(ViewNotifyCode::kShowTable, &show);
}

// ---- Enable rules and routing

bool CMediaListView::IsBusy() const { return isBusy ? isBusy() : collection_.IsAnyBusy(); }

std::vector<int> CMediaListView::SelectedIndices() const {
  std::vector<int> rows;
  if (!hwnd()) return rows;
  for (int i = -1; (i = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;) {
    if (static_cast<std::size_t>(i) >= rows_.size()) break;
    rows.push_back(i);
  }
  return rows;
}

bool CMediaListView::AnySelectedPlayable() const {
  for (int i = -1; (i = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;)
    if (static_cast<std::size_t>(i) < rows_.size() && rows_[i].Playable()) return true;
  return false;
}

bool CMediaListView::AnyPlayable() const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].Playable()) return true;
  return false;
}

bool CMediaListView::AddPlayAllowed() const {
  const std::uint32_t word = settings_.record.playerWord;
  const std::uint32_t kind = word & PlayerWord::kKindMask;
  return (word & PlayerWord::kUseM3uAssociation) == 0 &&
         (kind == PlayerWord::kKindWinamp || kind == PlayerWord::kKindScmpx);
}

bool CMediaListView::OnUpdateCommand(int id, ui::CommandState* state) {
  const bool hasRows = !rows_.empty();
  const bool selected = hwnd() && SendMessageW(hwnd(), LVM_GETSELECTEDCOUNT, 0, 0) > 0;
  auto firstSelectedHas = [&](int keyIndex) {
    const int row =
        selected ? static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return false;
    const MediaItemRecord& item = rows_[row].Item().record;
    return keyIndex == CMediaList::kAlbumKey ? item.album[0] != '\0' : item.artist[0] != '\0';
  };
  switch (id) {
    case ID_LIST_PLAY: state->enabled = !IsBusy() && AnySelectedPlayable(); return true;
    case ID_LIST_PLAY_ALL: state->enabled = !IsBusy() && AnyPlayable(); return true;
    case ID_LIST_PLAY_ADD: state->enabled = !IsBusy() && AddPlayAllowed() && AnySelectedPlayable(); return true;
    case ID_LIST_DELETE:
    case ID_LIST_SHOW_IN_EXPLORER:
    case ID_LIST_RESET_COUNTERS: state->enabled = selected; return true;
    case ID_LIST_SELECT_ALL:
    case ID_LIST_M3U_EXPORT: state->enabled = hasRows; return true;
    case ID_LIST_COPY_TEXT: state->enabled = selected && focusedRow_ >= 0 && focusedColumn_ >= 1; return true;
    case ID_LIST_SAME_ALBUM: state->enabled = firstSelectedHas(CMediaList::kAlbumKey); return true;
    case ID_LIST_SAME_ARTIST: state->enabled = firstSelectedHas(CMediaList::kArtistKey); return true;
    case ID_LIST_SAVE: state->enabled = viewId_ != ::ViewId::kMediaList && hasRows; return true;
    case ID_LIST_LOAD: state->enabled = viewId_ != ::ViewId::kMediaList; return true;
    case ID_LIST_BACK: state->enabled = history_.CanGoBack(); return true;
    case ID_LIST_FORWARD: state->enabled = history_.CanGoForward(); return true;
    case ID_FAVOURITES_SEARCH: state->enabled = !IsBusy(); return true;
    default: return false;
  }
}

bool CMediaListView::OnCommandRouted(int id) {
  // Each command checks its own rule again: a key or a stale toolbar
  // state may give it when it is not enabled.
  ui::CommandState state;
  if (!OnUpdateCommand(id, &state)) return false;
  if (!state.enabled) return true;
  switch (id) {
    case ID_LIST_PLAY:
    case ID_LIST_PLAY_ALL:
    case ID_LIST_PLAY_ADD: Play(id); break;
    case ID_LIST_DELETE: DeleteSelected(); break;
    case ID_LIST_SELECT_ALL: SelectAll(); break;
    case ID_LIST_COPY_TEXT: CopyText(); break;
    case ID_LIST_SAME_ALBUM: SameKeyCommand(CMediaList::kAlbumKey); break;
    case ID_LIST_SAME_ARTIST: SameKeyCommand(CMediaList::kArtistKey); break;
    case ID_LIST_SAVE: SaveList(); break;
    case ID_LIST_LOAD: LoadList(); break;
    case ID_LIST_M3U_EXPORT: ExportM3u(); break;
    case ID_LIST_BACK: GoBack(false); break;
    case ID_LIST_FORWARD: GoBack(true); break;
    case ID_LIST_SHOW_IN_EXPLORER: ShowInExplorer(); break;
    case ID_LIST_RESET_COUNTERS: ResetCounters(); break;
    case ID_FAVOURITES_SEARCH: ShowFavourites(settings_, collection_, notifier_); break;
  }
  return true;
}

// ---- Play

void CMediaListView::TakeRows(const std::vector<int>& indices, bool playableOnly) {
  workList_.RemoveAll();
  for (const int i : indices)
    if (!playableOnly || rows_[i].Playable()) workList_.AddTail(rows_[i].Ref());
}

void CMediaListView::Play(int command) {
  ui::CommandState state;
  OnUpdateCommand(command, &state);
  if (!state.enabled) return;
  if (command == ID_LIST_PLAY_ALL) {
    std::vector<int> all(rows_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    TakeRows(all, true);
  } else {
    TakeRows(SelectedIndices(), true);
  }
  if (workList_.IsEmpty()) return;
  PlayRecord record;
  record.items = &workList_;
  record.replace = command == ID_LIST_PLAY_ADD ? 0 : 1;
  notifier_.ToFrame(ViewNotifyCode::kPlay, &record);
}

bool CMediaListView::Activate(bool control, bool alt) {
  if (!AnySelectedPlayable()) return false;
  Play(control ? ID_LIST_PLAY_ALL : alt ? ID_LIST_PLAY_ADD : ID_LIST_PLAY);
  return true;
}

// ---- Rows

void CMediaListView::RemoveRows(const std::vector<int>& indices, int reselect) {
  quietSelection_ = true;
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  rows_.Remove(indices);
  for (ListRow& row : rows_) row.selected = row.focused = false;
  SendMessageW(hwnd(), LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL);
  focusedRow_ = focusedColumn_ = -1;
  if (reselect >= 0 && !rows_.empty()) {
    const int row = static_cast<std::size_t>(reselect) < rows_.size() ? reselect : static_cast<int>(rows_.size()) - 1;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    focusedRow_ = row;
  }
  quietSelection_ = false;
  keepSavedContents_ = false;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void CMediaListView::DeleteSelected() {
  const std::vector<int> selected = SelectedIndices();
  if (selected.empty()) return;
  RemoveRows(selected, selected.front());
}

void CMediaListView::InsertRows(const CRefTable& table, int index) {
  const ControlSelection before = ReadSelection();
  const std::size_t at = index < 0 ? 0 : static_cast<std::size_t>(index);
  const std::size_t added = rows_.Insert(at, table);
  if (added == 0) return;
  // The new rows come unselected; the marks of the old ones move with them.
  const std::size_t first = at < rows_.size() - added ? at : rows_.size() - added;
  for (std::size_t i = first; i < first + added; ++i) rows_[i].selected = rows_[i].focused = false;
  ControlSelection cleared = before;
  cleared.all = false;
  cleared.rows.clear();
  quietSelection_ = true;
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED;
  SendMessageW(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  quietSelection_ = false;
  SendMessageW(hwnd(), LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL);
  ApplySelection(cleared);
  focusedRow_ = focusedColumn_ = -1;
  keepSavedContents_ = false;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void CMediaListView::SelectAll() {
  focusedRow_ = focusedColumn_ = -1;
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED;
  quietSelection_ = true;
  SendMessageW(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  quietSelection_ = false;
  // One user action: the tree hears of it once (the item-changed notices
  // of the control come together).
  state.state = LVIS_SELECTED;
  SendMessageW(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void CMediaListView::CopyText() {
  if (focusedRow_ < 0 || static_cast<std::size_t>(focusedRow_) >= rows_.size() || focusedColumn_ < 1) return;
  const std::vector<int> order = ColumnOrder();
  if (static_cast<std::size_t>(focusedColumn_) >= order.size()) return;
  // The whole text from the item, not the drawn cell's 255 bytes.
  const std::string text = ShownText(
      CellText(rows_[focusedRow_].Item().record, TypeOfColumn(order[focusedColumn_]), MediaItemRecord::kPathSize));
  if (ui::IClipboard* clipboard = ui::Tools().clipboard) clipboard->SetText(hwnd(), text);
}

void CMediaListView::ResetCounters() {
  for (const int i : SelectedIndices()) {
    ListRow& row = rows_[i];
    const_cast<CMediaItem&>(row.Item()).ResetPlayData();
    row.list->items.SetModified();
  }
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void CMediaListView::ShowInExplorer() {
  const std::vector<int> selected = SelectedIndices();
  if (selected.empty()) return;
  // Explorer opens the file's folder with the file selected; the quotes
  // keep a path with commas or spaces one argument.
  const std::string parameters = "/select,\"" + Field(rows_[selected.front()].Item().record.fullPath) + "\"";
  if (shellOpen) shellOpen("explorer", parameters.c_str());
}

// ---- Searches

void CMediaListView::SameKeyCommand(int keyIndex) {
  const int row = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
  const MediaItemRecord& item = rows_[row].Item().record;
  const std::string text = keyIndex == CMediaList::kAlbumKey ? Field(item.album) : Field(item.artist);
  if (viewId_ == ::ViewId::kMediaList) {
    // By the item, so that a text kept whole finds its own key.
    if (text.empty()) return;
    CRefTable found;
    ShowSameKey(FindSameKey(collection_, keyIndex, rows_[row].Item(), &found), found);
    return;
  }
  // The playlist list has the media list view search.
  TextRecord record;
  record.text = text.c_str();
  notifier_.ToList(keyIndex == CMediaList::kAlbumKey ? ViewNotifyCode::kSameAlbum : ViewNotifyCode::kSameArtist,
                   &record);
}

void CMediaListView::SearchSameKey(int keyIndex, const char* text) {
  if (!text || !*text) return;
  CRefTable found;
  ShowSameKey(FindSameKey(collection_, keyIndex, text, &found), found);
}

void CMediaListView::ShowSameKey(bool anything, CRefTable& found) {
  if (anything) {
    ItemsRecord check{nullptr, &found, nullptr};
    notifier_.ToFrame(ViewNotifyCode::kPresenceCheck, &check);
  }
  workList_.Assign(found);
  Show(workList_, true);
}

// ---- Reference files

std::string CMediaListView::SavedContentsPath() const {
  std::string path = Field(settings_.record.tempFolder);
  AddBackslash(&path);
  return path + (viewId_ == ::ViewId::kPlayList ? "PLV." : "MLV.") + "RT";
}

bool CMediaListView::ResolveAndCheck(CRefTable* table) {
  if (Failed(collection_.ResolveReferences(table)) || table->IsEmpty()) return false;
  return CheckPresence(table);
}

bool CMediaListView::CheckPresence(CRefTable* table) {
  ItemsRecord check{nullptr, table, nullptr};
  const LRESULT answer = notifier_.ToFrame(ViewNotifyCode::kPresenceCheck, &check);
  if (answer == ViewNotifyAnswer::kBusy) {
    ui::ShowMessage(platform::MessageKind::kError, kCheckBusyMessage);
    return false;
  }
  if (answer == ViewNotifyAnswer::kFailed) {
    ui::ShowMessage(platform::MessageKind::kError, kCheckFailedMessage);
    return false;
  }
  return true;
}

bool CMediaListView::LoadReferenceFile(const std::string& path) {
  // Read aside: a file that fails leaves the work list for a restore.
  CRefTable loaded;
  if (Failed(loaded.LoadFile(path.c_str()))) return false;
  if (!ResolveAndCheck(&loaded)) return false;
  workList_.Assign(loaded);
  Show(workList_, false);
  return true;
}

void CMediaListView::LoadSavedContents() {
  if (viewId_ != ::ViewId::kMediaList && viewId_ != ::ViewId::kPlayList) return;
  const std::string path = SavedContentsPath();
  // The first start has none yet: nothing to report.
  if (!FileExists(path)) return;
  // A file whose items are all gone stays for a later start (a list on a
  // medium that comes back) unless the user changes the view.
  if (!LoadReferenceFile(path)) keepSavedContents_ = true;
}

void CMediaListView::SaveList() {
  const std::string path = AskForFile(hwnd(), true, "ﾒﾃﾞｨｱﾘｽﾄの保存", kReferenceFilter, "RT", "rt",
                                      Field(settings_.record.playListSaveFolder));
  if (path.empty()) return;
  Capture();
  workList_.SaveFile(path.c_str());
}

void CMediaListView::LoadList() {
  const std::string path = AskForFile(hwnd(), false, "ﾒﾃﾞｨｱﾘｽﾄの読み込み", kReferenceFilter, "RT", "rt",
                                      Field(settings_.record.playListSaveFolder));
  if (path.empty()) return;
  if (LoadReferenceFile(path))
    notifier_.ToPlayListCombo(ViewNotifyCode::kAddHistory, reinterpret_cast<LPARAM>(path.c_str()));
}

void CMediaListView::ExportM3u() {
  const std::string path =
      AskForFile(hwnd(), true, "M3U書き出し", kM3uFilter, "m3u", "m3u", Field(settings_.record.m3uSaveFolder));
  if (path.empty()) return;
  TakeRows(SelectedIndices(), false);
  if (Failed(WriteM3U(workList_, path.c_str(), false, false)))
    ui::ShowMessage(platform::MessageKind::kPlain, path + kM3uFailedMessage);
}

// ---- History and restore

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
    // looked at are there all the same.
    CheckPresence(&workList_);
    Show(workList_, true);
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
  // The work list too: it keeps identifiers, but its pointers would name
  // the freed list until the next resolve.
  CRefTable kept;
  for (const ItemRef& ref : workList_)
    if (ref.list != list && !(ref.listId == list->items.header.listId)) kept.AddTail(ref);
  workList_.Assign(kept);
  const platform::Guid id = list->items.header.listId;
  std::vector<int> gone;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].list->items.header.listId == id) gone.push_back(static_cast<int>(i));
  if (!gone.empty()) RemoveRows(gone, -1);
}

// ---- Context menu

void CMediaListView::ShowContextMenu() {
  POINT screen = {};
  GetCursorPos(&screen);
  if (showContextMenu) {
    showContextMenu(screen);
    return;
  }
  if (HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))) {
    TrackPopupMenu(GetSubMenu(menu, kListMenuPosition), TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                   GetAncestor(hwnd(), GA_ROOT), nullptr);
    DestroyMenu(menu);
  }
}

// ---- Row drag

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
  std::vector<std::string> paths;
  if (Failed(collection_.PlayablePaths(workList_, &paths)) || paths.empty()) return;
  SetDropRow(-1);
  inFileDrag_ = true;
  ReleaseCapture();
  DWORD effect = DROPEFFECT_NONE;
  if (dragFilesOut)
    effect = dragFilesOut(paths);
  else if (ui::IFileDrag* drag = ui::Tools().fileDrag)
    effect = drag->DragFiles(paths);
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
