// The list view's commands: their enable rules and routing, play, what the
// row commands do (delete, select all, copy, counters, Explorer), the
// same-album and same-artist searches, favourites and the context menu.
// Saved contents, history and the row drag have files of their own
// (MediaListSavedContents.cpp, MediaListHistory.cpp, MediaListRowDrag.cpp).
#include <windows.h>

#include <commctrl.h>

#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "listview/SameKeySearch.h"
#include "listview/win/MediaListView.h"
#include "platform/Clock.h"
#include "player/PlayerChannel.h"
#include "references/Favourites.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

// The "ﾒﾃﾞｨｱﾘｽﾄ(&L)" pop-up's place in the main menu.
constexpr int kListMenuPosition = 2;

}  // namespace

// The table goes out by address inside a record on the stack, so ToList has to deliver it before
// it returns. The 0 arrives in OnViewNotify as sort == false.
void ShowFavourites(const CSystemData& settings, CMediaListCollection& collection, const CViewNotifier& notifier) {
  const FavouritesRequest request = MakeFavouritesRequest(settings.record, platform::CurrentUnixTime());
  CRefTable& found = FindFavourites(collection, request);
  // The ranking is the order: shown unsorted.
  ShowTableRecord show{&found, 0};
  notifier.ToList(ViewNotifyCode::kShowTable, &show);
}

// ---- Enable rules and routing

// The frame's busy state (a job runs) counts the collection's.
bool CMediaListView::IsBusy() const {
  return notifier_.ToFrame(ViewNotifyCode::kIsBusy, nullptr) == ViewNotifyAnswer::kBusy || collection_.IsAnyBusy();
}

// Starts at -1 and asks for the next selected row after the last answer, so the indices come out
// ascending: with rows 2 and 5 selected the answers are 2, 5, -1. DeleteSelected and
// ShowInExplorer rely on this when they take front() as the topmost row. A row beyond rows_ ends
// the walk.
std::vector<int> CMediaListView::SelectedIndices() const {
  std::vector<int> rows;
  if (!hwnd()) return rows;
  for (int i = -1; (i = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;) {
    if (static_cast<std::size_t>(i) >= rows_.size()) break;
    rows.push_back(i);
  }
  return rows;
}

// Asks the control and not the rows' own selected marks, because those follow the control only
// when ReadSelection runs.
bool CMediaListView::AnySelectedPlayable() const {
  for (int i = -1; (i = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;)
    if (static_cast<std::size_t>(i) < rows_.size() && rows_[i].Playable()) return true;
  return false;
}

// Stops at the first playable row, so the whole table is walked only when nothing before its end
// can be played.
bool CMediaListView::AnyPlayable() const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].Playable()) return true;
  return false;
}

// The player kind is a number inside the word: it is masked out and compared as a whole, while the
// association flag is a bit that must be clear.
bool CMediaListView::AddPlayAllowed() const {
  const std::uint32_t word = settings_.record.playerWord;
  const std::uint32_t kind = word & PlayerWord::kKindMask;
  return (word & PlayerWord::kUseM3uAssociation) == 0 &&
         (kind == PlayerWord::kKindWinamp || kind == PlayerWord::kKindScmpx);
}

// Answers whether the id belongs to this view, not whether the command is enabled; for an unknown
// id the state stays untouched. OnCommandRouted and Play use the same rules, so a change here
// alters what the commands do as well as how the menu looks.
bool CMediaListView::OnUpdateCommand(int id, ui::CommandState* state) {
  const bool hasRows = !rows_.empty();
  const bool selected = hwnd() && SendMessageW(hwnd(), LVM_GETSELECTEDCOUNT, 0, 0) > 0;
  // Looks at the topmost selected row alone, as SameKeyCommand does, so the rule and the command
  // judge the same item. An index other than kAlbumKey is taken as the artist.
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
    // Position 0 is the image column, which has no text to copy.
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
  // A disabled command is still this view's own: it is swallowed with true, so Delete with nothing
  // selected ends here instead of being offered elsewhere.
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
  // Whatever the work list held is lost. The indices are used unchecked, so they must be valid
  // rows, and their order becomes the order of the list.
  workList_.RemoveAll();
  for (const int i : indices)
    if (!playableOnly || rows_[i].Playable()) workList_.AddTail(rows_[i].Ref());
}

// Activate calls this without passing through OnCommandRouted, so the rule is tested here too:
// Alt+Enter does nothing when the player does not take additions.
void CMediaListView::Play(int command) {
  ui::CommandState state;
  OnUpdateCommand(command, &state);
  if (!state.enabled) return;
  if (command == ID_LIST_PLAY_ALL) {
    std::vector<int> all(rows_.size());
    // Builds the indices 0 to size - 1; TakeRows then leaves out the unplayable rows.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    TakeRows(all, true);
  } else {
    TakeRows(SelectedIndices(), true);
  }
  if (workList_.IsEmpty()) return;
  PlayRecord record;
  // The frame gets the address of the work list itself, not a copy.
  record.items = &workList_;
  // 0 adds to what the player has, 1 replaces it.
  record.replace = command == ID_LIST_PLAY_ADD ? 0 : 1;
  notifier_.ToFrame(ViewNotifyCode::kPlay, &record);
}

bool CMediaListView::Activate(bool control, bool alt) {
  if (AnySelectedPlayable()) {
    Play(control ? ID_LIST_PLAY_ALL : alt ? ID_LIST_PLAY_ADD : ID_LIST_PLAY);
    return true;
  }
  // Rows chosen whose files are all missing: the frame is asked to play
  // nothing and says so, as it says why any play failed.
  if (SelectedIndices().empty() || IsBusy()) return false;
  workList_.RemoveAll();
  PlayRecord record;
  record.items = &workList_;
  record.replace = alt && !control ? 0 : 1;
  notifier_.ToFrame(ViewNotifyCode::kPlay, &record);
  return true;
}

// ---- Rows

void CMediaListView::RemoveRows(const std::vector<int>& indices, int reselect) {
  // The deselecting and reselecting below are the view's own doing: while this is set,
  // OnItemChanged ignores them and the tree is not told.
  quietSelection_ = true;
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 addresses all rows. The control keeps selection by index, so it is cleared before the
  // rows shift; otherwise a mark on row 3 would pass to the item that moves up into row 3.
  SendMessageW(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  rows_.Remove(indices);
  for (ListRow& row : rows_) row.selected = row.focused = false;
  // The control learns the new count only after rows_ has shrunk; LVSICF_NOSCROLL keeps the scroll
  // position.
  SendMessageW(hwnd(), LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL);
  focusedRow_ = focusedColumn_ = -1;
  if (reselect >= 0 && !rows_.empty()) {
    // Clamps to the last row: after rows 8 and 9 of ten are deleted, reselect is 8 but eight rows
    // remain, so row 7 is taken.
    const int row = static_cast<std::size_t>(reselect) < rows_.size() ? reselect : static_cast<int>(rows_.size()) - 1;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    // Set by hand, because OnItemChanged returns early while quietSelection_ is set.
    focusedRow_ = row;
  }
  quietSelection_ = false;
  // The contents have changed, so OnDestroy may write over the saved file again.
  keepSavedContents_ = false;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void CMediaListView::DeleteSelected() {
  const std::vector<int> selected = SelectedIndices();
  if (selected.empty()) return;
  // The selection goes to the place of the first deleted row. With rows 2 and 4 of six deleted,
  // row 2 is then the former row 3.
  RemoveRows(selected, selected.front());
}

void CMediaListView::InsertRows(const CRefTable& table, int index) {
  // Has to come before the insertion: it copies the control's selection and focus into the rows'
  // marks, which then move with their rows.
  const ControlSelection before = ReadSelection();
  // A negative index inserts at the top.
  const std::size_t at = index < 0 ? 0 : static_cast<std::size_t>(index);
  const std::size_t added = rows_.Insert(at, table);
  if (added == 0) return;
  // The new rows come unselected; the marks of the old ones move with them.
  const std::size_t first = at < rows_.size() - added ? at : rows_.size() - added;
  for (std::size_t i = first; i < first + added; ++i) rows_[i].selected = rows_[i].focused = false;
  // ApplySelection compares the marks with what the control shows. The selection is cleared just
  // below, so it is described as empty; the focused row stays in the record because the control
  // keeps its focus.
  ControlSelection cleared = before;
  cleared.all = false;
  cleared.rows.clear();
  quietSelection_ = true;
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED;
  SendMessageW(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  quietSelection_ = false;
  // Comes before ApplySelection, which sets states on rows that exist for the control only once
  // the count is raised.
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
  // Clearing first, unheard, makes the selection below a real change even when all rows were
  // selected already; OnItemChanged reacts to nothing but a step from unselected to selected.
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
  // The whole text from the item, not the drawn cell's 255 bytes; beside it
  // the code page 932 form the item keeps (for a path its short form).
  const CMediaItem& item = rows_[focusedRow_].Item();
  const int type = TypeOfColumn(order[focusedColumn_]);
  const std::string text = ShownText(CellText(item.record, type, MediaItemRecord::kPathSize));
  if (ui::IClipboard* clipboard = ui::Tools().clipboard) clipboard->SetText(hwnd(), WholeCellText(item, type), text);
}

void CMediaListView::ResetCounters() {
  for (const int i : SelectedIndices()) {
    ListRow& row = rows_[i];
    // The row hands out its item as const, and the reset works on that item in place. Its list is
    // then marked modified.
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
  const std::string parameters =
      "/select,\"" + std::string(FieldText(rows_[selected.front()].Item().record.fullPath)) + "\"";
  if (shellOpen) shellOpen("explorer", parameters.c_str());
}

// ---- Searches

void CMediaListView::SameKeyCommand(int keyIndex) {
  const int row = static_cast<int>(SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
  const MediaItemRecord& item = rows_[row].Item().record;
  const std::string text =
      keyIndex == CMediaList::kAlbumKey ? std::string(FieldText(item.album)) : std::string(FieldText(item.artist));
  if (text.empty()) return;
  // By the item, so that a text kept whole finds its own key; the playlist
  // list has the media list view search.
  SameKeyRecord record;
  record.text = text.c_str();
  record.item = &rows_[row].Item();
  if (viewId_ == ::ViewId::kMediaList) {
    SearchSameKey(keyIndex, record);
    return;
  }
  notifier_.ToList(keyIndex == CMediaList::kAlbumKey ? ViewNotifyCode::kSameAlbum : ViewNotifyCode::kSameArtist,
                   &record);
}

void CMediaListView::SearchSameKey(int keyIndex, const SameKeyRecord& record) {
  CRefTable found;
  if (record.item) {
    ShowSameKey(FindSameKey(collection_, keyIndex, *record.item, &found), found);
  } else if (record.text && *record.text) {
    ShowSameKey(FindSameKey(collection_, keyIndex, record.text, &found), found);
  }
}

void CMediaListView::ShowSameKey(bool anything, CRefTable& found) {
  if (anything) {
    ItemsRecord check{nullptr, &found, nullptr};
    notifier_.ToFrame(ViewNotifyCode::kPresenceCheck, &check);
  }
  workList_.Assign(found);
  Show(workList_, true);
}

// ---- Context menu

void CMediaListView::ShowContextMenu() {
  POINT screen = {};
  GetCursorPos(&screen);
  // The frame's pop-up is owner-drawn and sets the commands' states.
  if (notifier_.Window(CViewNotifier::kFrame)) {
    ContextMenuRecord record;
    record.menu = kListMenuPosition;
    record.x = screen.x;
    record.y = screen.y;
    notifier_.ToFrame(ViewNotifyCode::kContextMenu, &record);
    return;
  }
  if (HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))) {
    TrackPopupMenu(GetSubMenu(menu, kListMenuPosition), TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                   GetAncestor(hwnd(), GA_ROOT), nullptr);
    DestroyMenu(menu);
  }
}
