#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/RefTable.h"
#include "listview/ListColumns.h"
#include "listview/ListRows.h"
#include "listview/ListStyles.h"
#include "platform/File.h"
#include "platform/WindowMessaging.h"
#include "settings/SystemData.h"
#include "ui/Window.h"
#include "views/win/ViewNotifier.h"

class CMediaListCollection;

// The favourites search of the settings' count and time window at this
// moment, shown in the media list view in its ranked order. The frame
// gives it for command 192 (both list views give it too when one of them
// is the active view); enabled when the frame is not busy.
void ShowFavourites(const CSystemData& settings, CMediaListCollection& collection, const CViewNotifier& notifier);

// A report list of item references: the media list pane (view id 1) and the
// list of the playlist pane (view id 2) run this same class. It is a
// subclassed SysListView32 over the view's own row array (owner data), so
// showing or sorting 100,000 rows costs no control call per row: the
// control holds only the count and the selection, asks for texts by
// LVN_GETDISPINFO (which is also how outside readers get them through
// LVM_GETITEMTEXT) and has every row drawn by the view (owner-drawn).
// Its parent must be one of our windows, which hands the list's
// notifications and WM_DRAWITEM back to it.
class CMediaListView : public ui::Window {
 public:
  // Posted to itself: the tree is told of a new selection once, after the
  // control's notifications of one user action (a range, select all) are in.
  static constexpr UINT kSelectionChanged = WM_APP + 0x130;

  CMediaListView(CSystemData& settings, CMediaListCollection& collection, const CViewNotifier& notifier);
  ~CMediaListView() override;

  // Creates the control with its images, fonts and colours; false (after
  // telling the user) when the row images or the fonts cannot be made.
  bool Create(HWND parent, int id);
  // The other list view: the playlist list for the media list view (drop
  // target) and back (search target).
  void SetPartner(CMediaListView* partner) { partner_ = partner; }
  CMediaListView* Partner() const { return partner_; }

  bool OnCommandRouted(int id) override;
  bool OnUpdateCommand(int id, ui::CommandState* state) override;

  // How Explorer is started (show in Explorer).
  std::function<int(const char* file, const char* parameters)> shellOpen = platform::ShellOpen;

  int ViewId() const { return viewId_; }
  const CListRows& Rows() const { return rows_; }
  const CListHistory& History() const { return history_; }
  const CRefTable& WorkList() const { return workList_; }
  const std::vector<ListColumn>& Columns() const { return columns_; }
  int FocusedRow() const { return focusedRow_; }
  int FocusedColumn() const { return focusedColumn_; }

  // Shows the table's references as rows, sorted by the settings' initial
  // sort when sort is set, and records it in the history unless that is
  // off. Rows take the references' selected marks.
  void Show(const CRefTable& table, bool sort);
  // Sorts the rows by a column type with the settings' playable-first
  // option; the selection stays with its rows.
  void SortByColumnType(int type);
  // The columns of the layout given at code 3, after the image column.
  void BuildColumns();
  // The user's widths and column order back into the layout.
  void SaveColumnLayout();
  // Captures the rows (with their selection), builds the columns again
  // and shows the rows again unsorted.
  void RebuildColumns();
  // The work list becomes the rows in order with their selected marks.
  void Capture();

  // The text of a cell by control column without the alignment mark: its
  // code page 932 form (what LVM_GETITEMTEXTA reads), and as drawn, whole
  // (what LVM_GETITEMTEXTW reads).
  std::string ShownCellText(int row, int column) const;
  std::wstring ShownWideCellText(int row, int column) const;

  // Where the view keeps its rows between runs: MLV.RT or PLV.RT in the
  // settings' TEMP folder.
  std::string SavedContentsPath() const;
  // Reads a reference file into the work list, resolves it against the
  // collection, has the frame check the files and shows it; the answer to
  // code 17. The view stays unchanged unless it is kDone: kBusy when the
  // check was refused because a job runs (the file may load later), kFailed
  // when the file or its items are no good or the check could not run.
  LRESULT LoadReferenceFile(const std::string& path);
  // Back to the work list after the tree changed media lists.
  void Restore();
  // Takes away the rows and history places of a media list that goes.
  void DropMediaList(const CMediaList* list);
  // Inserts the table's references as rows from index on (no sort, no
  // history).
  void InsertRows(const CRefTable& table, int index);
  // The media list view's search for items with the same album (or artist)
  // key as text; the result is shown sorted, found or not.
  void SearchSameKey(int keyIndex, const SameKeyRecord& record);
  // Checks what a same-key search found for presence and shows it.
  void ShowSameKey(bool anything, CRefTable& found);
  // Runs the play commands as Enter and double-click do: Ctrl plays all,
  // Alt adds. When no selected row is playable the frame is handed an empty
  // list, which it answers with its message; false when no row is selected
  // (or a job runs).
  bool Activate(bool control, bool alt);

  // The drop side of a row drag from the media list view.
  int RowAtScreen(POINT screen) const;
  bool ShowsInsertionMark() const { return insertionMark_; }
  int DropRow() const { return dropRow_; }
  bool IsDragging() const { return dragging_; }
  void SetInsertionMark(bool on, int row);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnNotify(NMHDR* header, LRESULT* result) override;
  bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;

 private:
  struct Style {
    HFONT font = nullptr;
    StyleColors colors{};
  };

  bool Initialise();
  void ReleaseFonts();
  LRESULT OnViewNotify(int code, LPARAM record);
  bool OnListNotify(NMHDR* header, LRESULT* result);
  void OnDrawItem(const DRAWITEMSTRUCT& draw);
  void OnGetDispInfo(NMHDR* header);
  // A cell's text as drawn: the item's whole text where it keeps one for
  // the column, else CellText without its mark (and whether it had one).
  static std::wstring CellWide(const CMediaItem& item, int type, bool* rightAligned);
  void OnItemChanged(const NMLISTVIEW& change);
  void NotifyTreeOfSelection();
  void OnButtonDown(LPARAM point);
  bool IsBusy() const;
  CMediaListView* DropPartner() const { return viewId_ == ::ViewId::kMediaList ? partner_ : nullptr; }
  std::vector<int> SelectedIndices() const;
  bool AnySelectedPlayable() const;
  bool AnyPlayable() const;
  bool AddPlayAllowed() const;
  // The work list becomes these rows, in order.
  void TakeRows(const std::vector<int>& indices, bool playableOnly);
  void Play(int command);
  void DeleteSelected();
  // Rows removed, then the control told the new count with these rows
  // selected; the focused cell goes.
  void RemoveRows(const std::vector<int>& indices, int reselect);
  void SelectAll();
  void CopyText();
  void SameKeyCommand(int keyIndex);
  void SaveList();
  void LoadList();
  void ExportM3u();
  void GoBack(bool forward);
  void ShowInExplorer();
  void ResetCounters();
  // The frame's presence check of the items: kDone, or kBusy or kFailed
  // (the user told) when it could not run.
  LRESULT CheckPresence(CRefTable* table);
  void ShowContextMenu();
  void BeginRowDrag();
  void OnDragMove(POINT screen);
  void EndRowDrag(bool drop);
  void DragFilesOut();
  void SetDropRow(int row);
  void DrawInsertionMark(HDC dc);
  void LoadSavedContents();
  // Writes the saved contents at shutdown, unless another window wrote the
  // file since this one read it and the rows are still the ones read.
  void StoreSavedContents();
  // The control's selection as it was before the rows moved.
  struct ControlSelection {
    std::vector<int> rows;  // the selected rows, unless all is set
    bool all = false;
    int focused = -1;
  };
  // Rows' selected and focused marks from the control, and back.
  ControlSelection ReadSelection();
  void ApplySelection(const ControlSelection& before);
  std::vector<int> ColumnOrder() const;
  int ColumnCount() const;
  int TypeOfColumn(int column) const;
  void RedrawRow(int row);

  CSystemData& settings_;
  CMediaListCollection& collection_;
  const CViewNotifier& notifier_;
  CMediaListView* partner_ = nullptr;

  int viewId_ = -1;
  ColumnEntry* layout_ = nullptr;  // the view's block in the settings, from code 3
  std::vector<ListColumn> columns_;
  CListRows rows_;
  CRefTable workList_;
  CListHistory history_;
  bool recordHistory_ = true;
  Style styles_[kCellStyleCount];
  HIMAGELIST images_ = nullptr;
  int focusedRow_ = -1;
  int focusedColumn_ = -1;  // a display position
  int dropRow_ = -1;
  bool selectionPending_ = false;  // a kSelectionChanged is on its way
  bool quietSelection_ = false;    // the view itself is setting the selection
  // The saved contents named items that are gone: the file stays as it is
  // at shutdown unless the view was changed since.
  bool keepSavedContents_ = false;
  // The saved contents' file as read at the start (its stamp, all zero: there
  // was none) and the rows shown from it, which a second window's file stands
  // against at shutdown.
  platform::FileStamp savedStamp_;
  CRefTable savedRows_;
  bool dragging_ = false;
  bool inFileDrag_ = false;
  bool wasInside_ = false;      // the drag's cursor was inside the main window
  bool insertionMark_ = false;  // the partner's drag shows its drop place here
};
