#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/win/ControlToolBar.h"
#include "app/win/OwnerDrawMenu.h"
#include "app/win/ProgressStatusBar.h"
#include "catalogue/MediaList.h"
#include "catalogue/MediaListCollection.h"
#include "catalogue/RefTable.h"
#include "engine/EngineJob.h"
#include "engine/JobReader.h"
#include "engine/win/TagDataBaseEngine.h"
#include "engine/win/WindowListener.h"
#include "listview/win/MediaListView.h"
#include "platform/Event.h"
#include "player/win/PlayListBaseView.h"
#include "player/win/PlayerToolBarController.h"
#include "settings/SystemData.h"
#include "tree/win/MediaTreeView.h"
#include "ui/Frame.h"
#include "ui/Splitter.h"
#include "views/win/ViewNotifier.h"
#include "views/win/WindowMessages.h"

// Where the window opens when the settings hold no place of their own:
// centred in the work area, four fifths of it each way, but at least 1000
// by 700 where the work area holds that.
RECT FirstWindowPlace(const RECT& workArea);

// A plain pane that stands where a view would be (for tests of the frame
// alone).
class CPaneWindow : public ui::Window {
 public:
  static constexpr const wchar_t* kClassName = L"VelmodexPane";
  bool Create(HWND parent, int id);
};

// The program's only top-level window: toolbars, status bar, two nested
// splitters with the three views, the owner-drawn menu bar, command
// routing with the tree view first. It owns every media list (the
// collection) and the working list on which the engine's jobs run, starts
// those jobs and waits for them, answers the views' notifications, and
// when destroyed saves the changed lists and stores its layout and search
// history into the settings.
//
// The sources: MainFrame.cpp creation, layout and destruction;
// MainFrameCommands.cpp the frame's commands; MainFrameNotify.cpp the
// views' notifications; MainFrameJobs.cpp the engine's jobs.
class CMainFrame : public ui::FrameWindow {
 public:
  static constexpr UINT_PTR kPlayerTimer = 141;
  static constexpr UINT kPlayerTimerPeriod = 1000;
  static constexpr const wchar_t* kClassName = L"VelmodexMainFrame";
  static constexpr const char* kLogName = "Log.txt";
  static constexpr const char* kHelpFile = "velmodex.CHM";
  // Followed by the path of the list file.
  static constexpr const char* kSaveFailed =
      "ﾒﾃﾞｨｱﾌｧｲﾙの保存に失敗しました。\n修正されたﾒﾃﾞｨｱﾌｧｲﾙは保存されませんでした。\n";
  // Posted by EndAtOnce: destroy the window once the caller has returned.
  static constexpr UINT kEndMessage = WM_APP + 1;
  // The shell's "open" (platform::ShellOpen): notepad for the log and the
  // players of play dispatch are started through it.
  using ShellOpenFunction = std::function<int(const char* file, const char* parameters)>;

  explicit CMainFrame(CSystemData& settings);
  ~CMainFrame() override;

  // Creates the window from resource 128 (menu, caption); not yet shown.
  bool LoadFrame();
  // Set before LoadFrame when the settings came from no file: the window
  // opens at FirstWindowPlace of the work area, not at the record's default
  // rectangle (which stays the record's).
  bool placeInWorkArea = false;

  // Busy while a job runs on the working list, while any list of the
  // collection is busy, or while a recheck's result waits to be copied back
  // (its question is open): the window refuses to close, to start another
  // job and to change the list being rechecked. The views ask with
  // WM_VIEW_NOTIFY code 20.
  bool IsBusy() const;

  // Waits for the job event while dispatching messages; answers false when
  // the program was asked to quit meanwhile (the job has ended either way).
  bool WaitForJob();
  platform::Event& JobEvent() { return jobEvent_; }

  // The tree's way out when its control fails it: saves every modified
  // list now (telling of each failure), then destroys the window, which
  // ends the program, without the busy question.
  void EndAtOnce();

  CMediaListCollection& Collection() { return collection_; }
  CMediaList& WorkingList() { return working_; }
  const CViewNotifier& Notifier() const { return notifier_; }
  CRefTable& ResultTable() { return results_; }

  CControlToolBar* MainToolBar() const { return mainToolBar_.get(); }
  CControlToolBar* PlayerToolBar() const { return playerToolBar_.get(); }
  CProgressStatusBar& StatusBar() { return statusBar_; }
  COwnerDrawMenu& Menu() { return menu_; }
  ui::StaticSplitter& OuterSplitter() { return outer_; }
  ui::StaticSplitter& InnerSplitter() { return inner_; }
  CToolBarComboBox* SearchTextBox() const;
  HWND SearchFieldBox() const;
  CMediaTreeView* TreeView() const { return tree_.get(); }
  CMediaListView* ListView() const { return list_.get(); }
  CMediaListView* PlayListView() const { return playList_ ? playList_->List() : nullptr; }
  CPlayListBaseView* PlayListPane() const { return playList_.get(); }
  void RecalcLayout();
  // Tracks pop-up position of the main menu at a screen point, owner-drawn
  // with the main toolbar's images, the right button tracking, owned by the
  // frame: its commands are routed like the menu bar's (tree first). The
  // views' context menus come through here.
  void ShowContextMenu(int position, POINT screen);
  // The context menu while it is tracked; null otherwise.
  const COwnerDrawMenu* ContextMenu() const { return contextMenu_.get(); }

  // Test seam: the shell's "open" (platform::ShellOpen by default).
  void SetShellOpen(ShellOpenFunction open) { shellOpen_ = std::move(open); }

  // What the messages do, for the frame's own callers.
  int OnEngineEvent(int code, const EngineEventRecord& record);
  LRESULT OnEngineDone(int kind, const EngineEventRecord& record);
  LRESULT OnViewNotify(int code, LPARAM record);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCreate(CREATESTRUCTW* create) override;
  void OnSize(UINT type, int width, int height) override;
  bool OnClose() override;
  void OnDestroy() override;
  bool OnFrameCommand(int id) override;
  bool OnUpdateFrameCommand(int id, ui::CommandState* state) override;
  void ShowPrompt(const std::wstring& text) override;

  // Creates the three views in the splitters' panes, checks that each pane
  // holds a window of the expected class, fills the notifier's view slots
  // and sets the command targets. False fails the window's creation. Tests
  // override it to put doubles into the slots.
  virtual bool CreateViews();
  // Plain windows in the three panes instead of the views, and no command
  // target: what a test of the frame alone puts there.
  bool CreatePlainPanes();
  CViewNotifier& notifier() { return notifier_; }
  // The engine's jobs on the working list, as the frame starts them; false
  // when the job did not start. Tests override them to refuse.
  virtual bool StartPresenceCheckJob(CRefTable* items);
  virtual bool StartRecheckJob();
  virtual bool StartCreationJob(const JobPath& folder);

 private:
  bool CreateClient();
  bool CreatePlayerToolBar();
  bool CreateMainToolBar();
  void SendCreationNotifications();
  void StoreLayout();
  void SaveModifiedLists();
  void OfferToKeepChangedList(CMediaList& list, const std::string& path);

  // Commands (MainFrameCommands.cpp).
  void NewMediaList();
  void Search();
  void ShowHelp(int id);
  void OnToolBarNotify(const ToolBarNotify& notify);
  void UpdateActiveView();

  // Notifications (MainFrameNotify.cpp).
  LRESULT PresenceCheck(CRefTable* items);
  LRESULT Recheck(CMediaList* list, bool forced);
  LRESULT PlayItems(CRefTable* items, bool replace);

  // Jobs (MainFrameJobs.cpp).
  bool OpenProgressDialog();
  void CloseProgressDialog();
  // The progress dialog (owned by the frame) back above the frame; with
  // activate, also the active window, where its buttons take the keys.
  void RaiseProgressDialog(bool activate);
  std::string TempFolder() const;
  std::string LogPath() const;
  void AskToShowLog(const char* question, const std::string& logPath);
  void CopyBack(CMediaList* list);
  // A path in the TEMP folder (made when missing) named after base that no
  // list file has and that is not among taken; empty when there is none.
  std::string NewListPath(const std::string& base, const std::vector<std::string>& taken = {}) const;
  // Saves list as a new file of the TEMP folder named after base; the path
  // saved to, or empty (the header's save path is the last one tried).
  std::string SaveAsNewList(CMediaList& list, const std::string& base);

  CSystemData& settings_;
  CMediaListCollection collection_;
  std::unique_ptr<CTagDataBaseEngine> progress_;
  CWindowListener progressListener_{nullptr};
  CWindowListener frameListener_{nullptr};
  CMediaList working_;
  CViewNotifier notifier_;
  CRefTable results_;
  platform::Event jobEvent_;
  // The list whose recheck runs or waits for its copy-back; null otherwise.
  CMediaList* rechecking_ = nullptr;
  bool endingAtOnce_ = false;
  ShellOpenFunction shellOpen_;

  std::unique_ptr<CControlToolBar> playerToolBar_;
  std::unique_ptr<CControlToolBar> mainToolBar_;
  CProgressStatusBar statusBar_;
  COwnerDrawMenu menu_;
  std::unique_ptr<COwnerDrawMenu> contextMenu_;
  ui::StaticSplitter outer_;
  ui::StaticSplitter inner_;
  std::unique_ptr<CMediaTreeView> tree_;
  std::unique_ptr<CMediaListView> list_;
  std::unique_ptr<CPlayListBaseView> playList_;  // the playlist pane with its list and combo box
  CPlayerToolBarController player_{settings_};
  CPaneWindow plainPanes_[3];
};
