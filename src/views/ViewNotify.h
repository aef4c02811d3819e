#pragma once

#include <cstdint>

class CMediaItem;
class CMediaList;
class CRefTable;
struct ColumnEntry;
struct ItemRef;

// The views and the frame never call each other: they send WM_VIEW_NOTIFY
// (wParam = a code below, lParam = one of the records below, or a plain
// value for the playlist combo box) through the frame's CViewNotifier, and
// the receiver answers 0 done, 1 busy, 2 failed. Codes a receiver does not
// know answer 0 and do nothing (the frame answers 2). WM_VIEW_NOTIFY is in
// views/win/WindowMessages.h, the notifier in views/win/ViewNotifier.h; the
// codes, answers and records here need no window. A view whose notifier
// has no frame (a test of the view alone) asks nothing of it: it is not
// busy but for the collection, shows the menu resource's pop-up plainly,
// and ends the message loop itself on a fatal failure.

namespace ViewNotifyCode {
constexpr int kInitialise = 0;       // tree: (0); list views: ViewIdRecord; combo: lParam 3
constexpr int kPlaceList = 1;        // tree: MediaListRecord; after code 2, a new list, shown selected
constexpr int kFinishPlacement = 2;  // tree: (0)
constexpr int kSetLayout = 3;        // list views: LayoutRecord
constexpr int kShowTable = 4;        // list views: ShowTableRecord
constexpr int kPresenceCheck = 5;    // frame: ItemsRecord (working list, items, group label)
constexpr int kRecheck = 6;          // frame: ItemsRecord (the list to recheck)
constexpr int kPlay = 7;             // frame: PlayRecord
constexpr int kSelectGroup = 8;      // tree: SelectGroupRecord
constexpr int kInsertRows = 9;       // list views: ShowTableRecord (table, index)
constexpr int kSameArtist = 10;      // media list view: SameKeyRecord
constexpr int kSameAlbum = 11;       // media list view: SameKeyRecord
constexpr int kRestore = 12;         // list views: (any)
constexpr int kDropList = 13;        // list views: MediaListRecord in .list
constexpr int kRebuildColumns = 14;  // list views: (any)
constexpr int kSaveLayout = 15;      // list views: (any)
constexpr int kCapture = 16;         // list views: (any)
constexpr int kLoadFile = 17;        // playlist list: TextRecord (the path)
constexpr int kAddHistory = 18;      // playlist combo: lParam = const char* path, whole (UTF-8)
constexpr int kForcedRecheck = 19;   // frame: ItemsRecord (the list to recheck)
constexpr int kIsBusy = 20;          // frame: (0); answers kBusy while a job runs
constexpr int kContextMenu = 21;     // frame: ContextMenuRecord
constexpr int kFatalFailure = 22;    // frame: (0); the view cannot go on, the frame ends the program
}  // namespace ViewNotifyCode

namespace ViewNotifyAnswer {
constexpr std::intptr_t kDone = 0;
constexpr std::intptr_t kBusy = 1;
constexpr std::intptr_t kFailed = 2;
}  // namespace ViewNotifyAnswer

// View ids: the media list view and the list of the playlist pane run the
// same code and differ by this id.
namespace ViewId {
constexpr int kMediaList = 1;
constexpr int kPlayList = 2;
constexpr int kPlayListCombo = 3;
}  // namespace ViewId

// Codes 1 and 13: a media list (code 13 names it in the second field).
struct MediaListRecord {
  CMediaList* list = nullptr;
  CMediaList* dropped = nullptr;
};

// Code 0 to a list view.
struct ViewIdRecord {
  std::intptr_t unused = 0;
  int id = 0;
};

// Code 3: the view's column block inside the settings record.
struct LayoutRecord {
  std::intptr_t unused = 0;
  ColumnEntry* columns = nullptr;
};

// Code 4: show a table (sorted when sort is non-zero); code 9: insert the
// table's references as rows from index on.
struct ShowTableRecord {
  CRefTable* table = nullptr;
  int value = 0;
};

// Codes 5, 6, 19: a media list, items of it (code 5) and the group's label.
struct ItemsRecord {
  CMediaList* list = nullptr;
  CRefTable* items = nullptr;
  const char* label = nullptr;
};

// Code 7: play the items, replacing the player's list when replace is set.
struct PlayRecord {
  std::intptr_t unused = 0;
  CRefTable* items = nullptr;
  int replace = 0;
};

// Code 8: select the tree's group that holds this item.
struct SelectGroupRecord {
  std::intptr_t unused = 0;
  const ItemRef* ref = nullptr;
};

// Code 21: show the main menu's pop-up at position menu (the tree's 1, the
// list views' 2) at a screen point, owner-drawn, for the right button.
struct ContextMenuRecord {
  std::intptr_t unused = 0;
  int menu = 0;
  int x = 0;
  int y = 0;
};

// Code 17: a code page 932 text (a file path).
struct TextRecord {
  std::intptr_t unused = 0;
  const char* text = nullptr;
};

// Codes 10, 11: what the album or artist is looked for by: the item's own
// key (whole where its text was kept whole), or, without an item, the key of
// a code page 932 text.
struct SameKeyRecord {
  std::intptr_t unused = 0;
  const char* text = nullptr;
  const CMediaItem* item = nullptr;
};
