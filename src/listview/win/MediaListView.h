#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/SystemData.h"
#include "catalogue/RefTable.h"
#include "listview/ListColumns.h"
#include "listview/ListRows.h"
#include "listview/ListStyles.h"
#include "ui/ViewNotifier.h"
#include "ui/Window.h"

class CMediaListCollection;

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

  // The text of a cell by control column, as drawn (no alignment mark).
  std::string ShownCellText(int row, int column) const;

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
  void OnItemChanged(const NMLISTVIEW& change);
  void NotifyTreeOfSelection();
  void OnButtonDown(LPARAM point);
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
};
