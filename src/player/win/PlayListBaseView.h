#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "listview/win/MediaListView.h"
#include "player/PlayListHistory.h"
#include "settings/SystemData.h"
#include "ui/ViewNotifier.h"
#include "ui/Window.h"

class CMediaListCollection;

// The combo box under the playlist pane's list: the last ten item-list
// files, newest first. Choosing one loads it into the playlist list (code
// 17) and moves it to the top; one that fails to load leaves the box. A
// right click opens another file. The box always shows the history's
// selection: the file the list last loaded from here.
class CPlayListComboBox : public ui::Window {
 public:
  CPlayListComboBox(CSystemData& settings, const CViewNotifier& notifier) : settings_(settings), notifier_(notifier) {}

  bool Create(HWND parent, int id, const RECT& rect);
  const CPlayListHistory& History() const { return history_; }
  // The value the frame gave at code 0.
  LPARAM InitValue() const { return initValue_; }

  // What a right click does: the open-file dialog, then the load.
  void OpenFile();

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;

 private:
  LRESULT OnViewNotify(int code, LPARAM value);
  void OnSelectionChanged();
  // Adds the path as the history does; a path too long for the settings'
  // slots is not kept, and the user is told so the first time.
  void Add(const std::string& path, bool select);
  // The box's entries and selection from the history.
  void ShowHistory();

  CSystemData& settings_;
  const CViewNotifier& notifier_;
  CPlayListHistory history_;
  LPARAM initValue_ = 0;
  bool toldTooLong_ = false;
};

// The playlist pane: a media list view with view id 2 over the client area
// and the history combo box along its bottom edge. It draws nothing itself.
class CPlayListBaseView : public ui::Window {
 public:
  static constexpr const wchar_t* kClassName = L"VelmodexPlayListView";
  static constexpr int kListId = 129;
  static constexpr int kComboId = 130;

  CPlayListBaseView(CSystemData& settings, CMediaListCollection& collection, const CViewNotifier& notifier);
  ~CPlayListBaseView() override;

  // Creates the pane with both children; false when any of them fails.
  bool Create(HWND parent, int id);
  // The hosted list and the combo box.
  CMediaListView* List() const { return list_.get(); }
  CPlayListComboBox& Combo() { return combo_; }
  HFONT Font() const { return font_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCreate(CREATESTRUCTW* create) override;
  void OnSize(UINT type, int width, int height) override;
  void OnDestroy() override;

 private:
  CSystemData& settings_;
  CMediaListCollection& collection_;
  const CViewNotifier& notifier_;
  std::unique_ptr<CMediaListView> list_;
  CPlayListComboBox combo_;
  HFONT font_ = nullptr;
};
