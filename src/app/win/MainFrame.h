#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "app/SystemData.h"
#include "app/win/ControlToolBar.h"
#include "app/win/OwnerDrawMenu.h"
#include "app/win/ProgressStatusBar.h"
#include "engine/EngineJob.h"
#include "ui/Frame.h"
#include "ui/Splitter.h"

// A plain pane that stands where a view will be.
class CPaneWindow : public ui::Window {
 public:
  bool Create(HWND parent, int id);
};

// The program's only top-level window: toolbars, status bar, two nested
// splitters with the three panes, the owner-drawn menu bar, command
// routing with the tree pane first, the wait for engine jobs; it stores its
// layout and search history into the settings when it is destroyed.
class CMainFrame : public ui::FrameWindow {
 public:
  static constexpr UINT_PTR kPlayerTimer = 141;
  static constexpr UINT kPlayerTimerPeriod = 1000;
  static constexpr const wchar_t* kClassName = L"VelmodexMainFrame";

  explicit CMainFrame(CSystemData& settings);
  ~CMainFrame() override;

  // Creates the window from resource 128 (menu, caption); not yet shown.
  bool LoadFrame();

  // Busy while an engine job runs (or, later, any media list is busy): the
  // window refuses to close and to start another job.
  bool IsBusy() const { return engineBusy_.load(); }
  void SetEngineBusy(bool busy) { engineBusy_.store(busy); }

  // Waits for the job event while dispatching messages, then resets it;
  // answers false when the program was asked to quit meanwhile.
  bool WaitForJob();
  HANDLE JobEvent() const { return jobEvent_; }

  CControlToolBar* MainToolBar() const { return mainToolBar_.get(); }
  CControlToolBar* PlayerToolBar() const { return playerToolBar_.get(); }
  CProgressStatusBar& StatusBar() { return statusBar_; }
  COwnerDrawMenu& Menu() { return menu_; }
  ui::StaticSplitter& OuterSplitter() { return outer_; }
  ui::StaticSplitter& InnerSplitter() { return inner_; }
  CToolBarComboBox* SearchTextBox() const;
  HWND SearchFieldBox() const;
  ui::Window& TreePane() { return treePane_; }
  void RecalcLayout();
  // WM_ENGINE_EVENT of a presence check: status text and progress.
  int OnEngineEvent(int code, const EngineEventRecord& record);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCreate(CREATESTRUCTW* create) override;
  void OnSize(UINT type, int width, int height) override;
  bool OnClose() override;
  void OnDestroy() override;
  bool OnFrameCommand(int id) override;
  bool OnUpdateFrameCommand(int id, ui::CommandState* state) override;
  void ShowPrompt(const std::wstring& text) override;

 private:
  bool CreateClient();
  bool CreatePlayerToolBar();
  bool CreateMainToolBar();
  void StoreLayout();

  CSystemData& settings_;
  std::atomic<bool> engineBusy_{false};
  HANDLE jobEvent_ = nullptr;
  std::unique_ptr<CControlToolBar> playerToolBar_;
  std::unique_ptr<CControlToolBar> mainToolBar_;
  CProgressStatusBar statusBar_;
  COwnerDrawMenu menu_;
  ui::StaticSplitter outer_;
  ui::StaticSplitter inner_;
  CPaneWindow treePane_;
  CPaneWindow listPane_;
  CPaneWindow playListPane_;
};
