#include "app/win/MainFrame.h"

#include <commctrl.h>

#include <algorithm>

#include "app/win/PlayerToolBar.h"
#include "app/win/StartupLoad.h"
#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/ListMerge.h"
#include "engine/CollectionLoader.h"
#include "platform/WindowMessaging.h"
#include "res/Resource.h"
#include "ui/Application.h"
#include "ui/Text.h"

namespace {

// The program's own messages live on two floors (the engine's below the
// views'); here both are seen, and none may meet another.
static_assert(WM_VIEW_NOTIFY != WM_ENGINE_EVENT && WM_VIEW_NOTIFY != WM_ENGINE_DONE &&
                  WM_TOOLBAR_NOTIFY != WM_ENGINE_EVENT && WM_TOOLBAR_NOTIFY != WM_ENGINE_DONE &&
                  WM_VIEW_NOTIFY != WM_TOOLBAR_NOTIFY,
              "two of the program's window messages share a number");

constexpr int kSearchTextSlot = 33;
constexpr int kSearchFieldSlot = 35;
constexpr int kSearchHistoryLimit = 10;
constexpr int kDropDownHeight = 200;
constexpr int kMenuBitmap = 128;

// Indices 0 to 7 of the search-field box.
const char* const kSearchFields[] = {"ﾄﾗｯｸ名", "ｱﾙﾊﾞﾑ名", "ｱｰﾃｨｽﾄ名", "ｺﾒﾝﾄ", "ﾌｫﾙﾀﾞ名", "ｼﾞｬﾝﾙ", "ﾌｧｲﾙ名", "全て"};

}  // namespace

bool CPaneWindow::Create(HWND parent, int id) {
  if (!RegisterClass(kClassName, 0, LoadCursorW(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_WINDOW))) {
    return false;
  }
  const RECT rect = {0, 0, 0, 0};
  // For a child window the menu argument carries the control id, by which GetDlgItem finds it.
  return Window::Create(kClassName, L"", WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, rect, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

// Whether the window is of that class: the panes must hold the views the
// frame expects.
static bool IsOfClass(HWND hwnd, const wchar_t* className) {
  // Window class names ignore case, hence lstrcmpiW. A null handle gives false.
  wchar_t name[64] = {};
  return hwnd && GetClassNameW(hwnd, name, 64) && lstrcmpiW(name, className) == 0;
}

CMainFrame::CMainFrame(CSystemData& settings) : settings_(settings), shellOpen_(platform::ShellOpen) {}

CMainFrame::~CMainFrame() {
  // This sends WM_DESTROY and so runs OnDestroy, which has to happen while this class's overrides
  // and members are still alive.
  if (hwnd()) DestroyWindow(hwnd());
  // A job still running ends before the lists go (the workers join).
  JobOf(working_).worker.Join();
}

bool CMainFrame::LoadFrame() {
  // No class style, cursor, background or icon: the panes cover the client
  // area and the application sets the small icon.
  if (!RegisterClass(kClassName)) return false;
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  const std::wstring caption = ui::PromptPart(ui::LoadWide(IDR_MAINFRAME), false);
  const RECT rect = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
  // WS_OVERLAPPEDWINDOW, and no WS_EX_CLIENTEDGE.
  if (!Create(kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, rect, nullptr, menu)) {
    // A window destroys the menu set on it, so the menu is freed here just when hwnd() is null.
    if (menu && !hwnd()) DestroyMenu(menu);
    return false;
  }
  return true;
}

RECT FirstWindowPlace(const RECT& workArea) {
  const LONG areaWidth = workArea.right - workArea.left, areaHeight = workArea.bottom - workArea.top;
  const LONG width = std::max(areaWidth * 4 / 5, std::min<LONG>(1000, areaWidth));
  const LONG height = std::max(areaHeight * 4 / 5, std::min<LONG>(700, areaHeight));
  const LONG left = workArea.left + (areaWidth - width) / 2, top = workArea.top + (areaHeight - height) / 2;
  return RECT{left, top, left + width, top + height};
}

bool CMainFrame::CreateClient() {
  WindowRect r = settings_.record.mainWindow;
  if (r.top < 0) r.top = 0;
  if (r.left < 0) r.left = 0;
  if (r.bottom - r.top < 100) r.bottom += 100;
  if (r.right - r.left < 100) r.right += 100;
  RECT workArea = {};
  if (placeInWorkArea && SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0)) {
    const RECT place = FirstWindowPlace(workArea);
    r = {place.left, place.top, place.right, place.bottom};
  }
  MoveWindow(hwnd(), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);

  if (!outer_.Create(hwnd(), 1, 2, WS_CHILD | WS_VISIBLE, IDW_PANE_FIRST)) return false;
  if (!inner_.Create(outer_.hwnd(), 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER, ui::StaticSplitter::PaneId(0, 1))) {
    return false;
  }
  outer_.SetFirstSize(settings_.record.treeColumnWidth);
  inner_.SetFirstSize(settings_.record.listRowHeight);
  outer_.SetPane(0, 1, inner_.hwnd());
  return CreateViews();
}

// The one place that knows the views: the tree in the outer splitter's
// left pane, the media list view above and the playlist list below in the
// inner one; each pane must hold a control of the class the frame expects.
// The tree takes every command first, then the list view that has or last
// had the focus.
bool CMainFrame::CreateViews() {
  const int left = ui::StaticSplitter::PaneId(0, 0);
  // The same number as left, but looked up under another parent, so the two do not clash.
  const int top = ui::StaticSplitter::PaneId(0, 0);
  const int bottom = ui::StaticSplitter::PaneId(1, 0);
  tree_ = std::make_unique<CMediaTreeView>(settings_, collection_, notifier_);
  list_ = std::make_unique<CMediaListView>(settings_, collection_, notifier_);
  playList_ = std::make_unique<CPlayListBaseView>(settings_, collection_, notifier_);
  if (!tree_->Create(outer_.hwnd(), left) || !IsOfClass(GetDlgItem(outer_.hwnd(), left), WC_TREEVIEWW)) return false;
  if (!list_->Create(inner_.hwnd(), top) || !IsOfClass(GetDlgItem(inner_.hwnd(), top), WC_LISTVIEWW)) return false;
  if (!playList_->Create(inner_.hwnd(), bottom) ||
      !IsOfClass(GetDlgItem(inner_.hwnd(), bottom), CPlayListBaseView::kClassName))
    return false;
  outer_.SetPane(0, 0, tree_->hwnd());
  inner_.SetPane(0, 0, list_->hwnd());
  inner_.SetPane(1, 0, playList_->hwnd());
  notifier_.SetWindow(CViewNotifier::kTree, tree_->hwnd());
  notifier_.SetWindow(CViewNotifier::kList, list_->hwnd());
  // The lower pane holds a list and a combo box, and the notifier addresses these two directly
  // instead of the pane's own window.
  notifier_.SetWindow(CViewNotifier::kPlayList, playList_->List()->hwnd());
  notifier_.SetWindow(CViewNotifier::kPlayListCombo, playList_->Combo().hwnd());
  // Each list keeps a pointer to the other, so both must exist before they are paired.
  list_->SetPartner(playList_->List());
  playList_->List()->SetPartner(list_.get());
  AddCommandTarget(tree_.get());
  SetActiveView(list_.get());
  return true;
}

// Fills the same three panes as CreateViews with plain windows. ids and parents belong together by
// index: the first goes into the outer splitter, the other two into the inner one.
bool CMainFrame::CreatePlainPanes() {
  const int ids[3] = {ui::StaticSplitter::PaneId(0, 0), ui::StaticSplitter::PaneId(0, 0),
                      ui::StaticSplitter::PaneId(1, 0)};
  HWND parents[3] = {outer_.hwnd(), inner_.hwnd(), inner_.hwnd()};
  for (int i = 0; i < 3; ++i) {
    if (!plainPanes_[i].Create(parents[i], ids[i])) return false;
  }
  outer_.SetPane(0, 0, plainPanes_[0].hwnd());
  inner_.SetPane(0, 0, plainPanes_[1].hwnd());
  inner_.SetPane(1, 0, plainPanes_[2].hwnd());
  return true;
}

bool CMainFrame::CreatePlayerToolBar() {
  playerToolBar_ = std::make_unique<CControlToolBar>();
  CControlToolBar& bar = *playerToolBar_;
  // The steps depend on each other: buttons need the window, and hosted controls need both the
  // buttons and the font.
  if (!bar.Create(hwnd(), IDW_PLAY_TOOLBAR) || !bar.LoadToolBar(IDR_PLAYTOOL) || !bar.SetUpControls(0, nullptr)) {
    return false;
  }
  if (!HostPlayerToolBarControls(bar, player_)) return false;
  AddToolBar(bar.hwnd());
  // Started last, so a toolbar that failed to build leaves no timer running. OnDestroy stops it.
  SetTimer(hwnd(), kPlayerTimer, kPlayerTimerPeriod, nullptr);
  return true;
}

bool CMainFrame::CreateMainToolBar() {
  mainToolBar_ = std::make_unique<CControlToolBar>();
  CControlToolBar& bar = *mainToolBar_;
  if (!bar.Create(hwnd(), IDW_TOOLBAR) || !bar.LoadToolBar(IDR_MAINFRAME) || !bar.SetUpControls(0, nullptr)) {
    return false;
  }
  if (!bar.HostToolBarComboBox(IDC_SEARCH_TEXT, kSearchTextSlot, 150, kDropDownHeight, CBS_DROPDOWN | CBS_AUTOHSCROLL,
                               kSearchHistoryLimit) ||
      !bar.HostComboBox(IDC_SEARCH_FIELD, kSearchFieldSlot, 90, kDropDownHeight, CBS_DROPDOWNLIST)) {
    return false;
  }
  AddToolBar(bar.hwnd());

  HWND field = SearchFieldBox();
  for (const char* name : kSearchFields) {
    SendMessageW(field, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ui::Wide(name).c_str()));
  }
  SendMessageW(field, CB_SETCURSEL, 0, 0);
  SendMessageW(field, CB_SETCURSEL, settings_.record.searchField, 0);

  // The history and the text whole where the settings kept them so.
  CToolBarComboBox* text = SearchTextBox();
  for (int i = 0; i < settings_.record.searchHistoryCount && i < kSearchHistoryLimit; ++i) {
    text->InsertWhole(i, settings_.WholeSearchHistory(static_cast<std::size_t>(i)));
  }
  ui::SetWholeWindowText(text->hwnd(), settings_.WholeSearchText());
  return true;
}

bool CMainFrame::OnCreate(CREATESTRUCTW*) {
  // Every media list of the TEMP folder, loaded while the bars and views
  // are made.
  CStartupLoad load;
  load.Start(std::string(FieldText(settings_.record.tempFolder, sizeof settings_.record.tempFolder)));
  if (!CreateClient()) return false;
  // The program does without the system's warning beep while it runs
  // (not written to the user profile).
  SystemParametersInfoW(SPI_SETBEEP, FALSE, nullptr, 0);
  if ((settings_.record.optionFlags & OptionFlag::kPlayerToolbar) && !CreatePlayerToolBar()) return false;
  if (!CreateMainToolBar()) return false;
  if (!statusBar_.Create(hwnd(), IDW_STATUS_BAR, 2)) return false;
  statusBar_.SetProgressPane(1);
  ShowPrompt(std::wstring());
  menu_.BuildFromMenuBar(GetMenu(hwnd()), *mainToolBar_, IDR_MAINFRAME, hwnd());
  DrawMenuBar(hwnd());
  RecalcLayout();

  load.Finish(collection_);

  notifier_.SetWindow(CViewNotifier::kFrame, hwnd());
  frameListener_ = CWindowListener(hwnd());
  SendCreationNotifications();
  return true;
}

// What each view is and what it shows first, in this order: the tree,
// both list views with their column layouts, the playlist box, then the
// tree places every list and finishes.
void CMainFrame::SendCreationNotifications() {
  SystemDataRecord& record = settings_.record;
  notifier_.ToTree(ViewNotifyCode::kInitialise, nullptr);
  ViewIdRecord listId{0, ViewId::kMediaList};
  LayoutRecord listLayout{0, record.mediaListColumns};
  notifier_.ToList(ViewNotifyCode::kInitialise, &listId);
  notifier_.ToList(ViewNotifyCode::kSetLayout, &listLayout);
  ViewIdRecord playListId{0, ViewId::kPlayList};
  LayoutRecord playListLayout{0, record.playListColumns};
  notifier_.ToPlayList(ViewNotifyCode::kInitialise, &playListId);
  notifier_.ToPlayList(ViewNotifyCode::kSetLayout, &playListLayout);
  notifier_.ToPlayListCombo(ViewNotifyCode::kInitialise, ViewId::kPlayListCombo);
  for (CMediaList& list : collection_.lists()) {
    MediaListRecord place{&list, nullptr};
    notifier_.ToTree(ViewNotifyCode::kPlaceList, &place);
  }
  notifier_.ToTree(ViewNotifyCode::kFinishPlacement, nullptr);
}

CToolBarComboBox* CMainFrame::SearchTextBox() const {
  if (!mainToolBar_) return nullptr;
  // The cast holds because FindControl returns just the exact kind for kToolBarComboBox.
  return static_cast<CToolBarComboBox*>(mainToolBar_->FindControl(CControlToolBar::kToolBarComboBox, IDC_SEARCH_TEXT));
}

HWND CMainFrame::SearchFieldBox() const {
  CHostedControl* box =
      mainToolBar_ ? mainToolBar_->FindControl(CControlToolBar::kAnyComboBox, IDC_SEARCH_FIELD) : nullptr;
  return box ? box->hwnd() : nullptr;
}

void CMainFrame::RecalcLayout() {
  // MoveWindow in CreateClient can send WM_SIZE before the splitter exists; there is nothing to
  // lay out then.
  if (!hwnd() || !outer_.hwnd()) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  int top = 0;
  // Stacks the bars from the top, the player bar first. In a client area 600 high, two bars of 29
  // and a status bar of 20 leave the splitter 522 from y = 58.
  for (CControlToolBar* bar : {playerToolBar_.get(), mainToolBar_.get()}) {
    if (!bar || !bar->hwnd()) continue;
    const int height = bar->Height();
    MoveWindow(bar->hwnd(), 0, top, client.right, height, TRUE);
    top += height;
  }
  int bottom = client.bottom;
  if (statusBar_.hwnd()) {
    // A status bar places itself along the parent's bottom edge on WM_SIZE and needs no sizes in
    // the message.
    SendMessageW(statusBar_.hwnd(), WM_SIZE, 0, 0);
    bottom -= statusBar_.Height();
  }
  // A window lower than its bars would give a negative height, so it is held at 0.
  MoveWindow(outer_.hwnd(), 0, top, client.right, std::max(0, bottom - top), TRUE);
}

void CMainFrame::OnSize(UINT, int, int) { RecalcLayout(); }

void CMainFrame::ShowContextMenu(int position, POINT screen) {
  if (!mainToolBar_ || contextMenu_) return;
  contextMenu_ = std::make_unique<COwnerDrawMenu>();
  if (contextMenu_->BuildContextMenu(IDR_MAINFRAME, position, *mainToolBar_, kMenuBitmap, hwnd())) {
    TrackPopupMenu(contextMenu_->Menu(), TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd(), nullptr);
  }
  contextMenu_.reset();
}

void CMainFrame::ShowPrompt(const std::wstring& text) {
  // An empty text brings back the idle message, which is how OnCreate sets the first one.
  if (statusBar_.hwnd()) statusBar_.SetText(0, text.empty() ? ui::LoadWide(IDS_IDLE_MESSAGE) : text);
}

bool CMainFrame::OnClose() {
  if (IsBusy()) {
    ui::ShowMessage(platform::MessageKind::kInformation, "ｽﾚｯﾄﾞ動作中は終了できません。");
    // The job may wait for an answer in its dialog (an OK after a failure):
    // it comes to the front, where the user can give it.
    RaiseProgressDialog(true);
    return true;
  }
  return false;
}

void CMainFrame::StoreLayout() {
  SystemDataRecord& record = settings_.record;
  RECT rect;
  if (!IsIconic(hwnd()) && GetWindowRect(hwnd(), &rect)) {
    record.mainWindow = {rect.left, rect.top, rect.right, rect.bottom};
  }
  record.treeColumnWidth = outer_.FirstSize();
  record.listRowHeight = inner_.FirstSize();
  if (CToolBarComboBox* text = SearchTextBox()) {
    settings_.SetWholeSearchText(ui::WholeWindowText(text->hwnd()));
    const int count = std::min(text->Count(), kSearchHistoryLimit);
    record.searchHistoryCount = count;
    for (int i = 0; i < count; ++i) settings_.SetWholeSearchHistory(static_cast<std::size_t>(i), text->WholeEntry(i));
  }
  if (HWND field = SearchFieldBox()) {
    record.searchField = static_cast<std::int32_t>(SendMessageW(field, CB_GETCURSEL, 0, 0));
  }
}

namespace {

// A true conflict of two programs' changes goes to the user in the window.
class AskInWindow : public IMergeConflicts {
 public:
  MergeChoice Choose(const CMediaItemList& list, const std::string& path,
                     const std::vector<MergeConflict>& conflicts) override {
    return ui::ShowMessage(platform::MessageKind::kQuestion, ConflictQuestion(list, path, conflicts)) ==
                   platform::MessageAnswer::kYes
               ? MergeChoice::kMine
               : MergeChoice::kTheirs;
  }
};

}  // namespace

// Each list that fails is reported with its path; the others are still
// saved. A list whose file another program changed since it was read is
// merged with it; only what both changed is asked about.
void CMainFrame::SaveModifiedLists() {
  AskInWindow ask;
  for (CMediaList& list : collection_.lists()) {
    if (!list.items.IsModified()) continue;
    const MediaListHeader& header = list.items.header;
    const std::string path(FieldText(header.savePath, sizeof header.savePath));
    MergeReport report;
    const Result result = SaveMerging(list, path.c_str(), ask, &report);
    // A deleted file the user left deleted is not saved, as asked.
    if (result == kListFileChanged && !report.deleted) {
      OfferToKeepChangedList(list, path);
    } else if (result != kListFileChanged && Failed(result)) {
      ui::ShowMessage(platform::MessageKind::kPlain, kSaveFailed + path);
    }
  }
}

// A file that cannot be merged with (it is no longer this list, or another
// program keeps writing it): the list in memory may go under a new name into
// the TEMP folder, named in the question, so that neither is lost.
void CMainFrame::OfferToKeepChangedList(CMediaList& list, const std::string& path) {
  std::string base;
  const std::string copy = list.items.FileBaseName(&base) ? NewListPath(base) : std::string();
  if (copy.empty()) {
    ui::ShowMessage(platform::MessageKind::kPlain, kSaveFailed + path);
    return;
  }
  const std::string question = "ﾒﾃﾞｨｱﾌｧｲﾙ " + path +
                               " は、読み込んだ後にほかのﾌﾟﾛｸﾞﾗﾑによって変更され、変更をまとめられませんでした。\n"
                               "修正されたﾒﾃﾞｨｱﾘｽﾄを、TEMPﾌｫﾙﾀﾞに別の名前で保存しますか?\n保存先: " +
                               copy;
  if (ui::ShowMessage(platform::MessageKind::kQuestion, question) != platform::MessageAnswer::kYes) {
    ui::ShowMessage(platform::MessageKind::kPlain, "修正されたﾒﾃﾞｨｱﾘｽﾄは保存されませんでした。\n" + path);
    return;
  }
  const std::string saved = SaveAsNewList(list, base);
  if (saved.empty()) {
    ui::ShowMessage(platform::MessageKind::kPlain, kSaveFailed + path);
  } else {
    ui::ShowMessage(platform::MessageKind::kInformation, "修正されたﾒﾃﾞｨｱﾘｽﾄを次の名前で保存しました。\n" + saved);
  }
}

// WM_DESTROY comes to the frame before its children are destroyed, so StoreLayout can still read
// the splitters and combo boxes. The notifier and command targets are cleared afterwards, before
// the views' windows go.
void CMainFrame::OnDestroy() {
  // Ending at once skips saving the lists, but the layout is stored all the same.
  if (!endingAtOnce_) SaveModifiedLists();
  StoreLayout();
  if (playerToolBar_) KillTimer(hwnd(), kPlayerTimer);
  notifier_.Clear();
  SetActiveView(nullptr);
  ClearCommandTargets();
  ui::Application* app = ui::Application::Current();
  // Just the application's main window ends the message loop.
  if (app && app->mainWindow == this) PostQuitMessage(0);
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ENGINE_EVENT:
      return OnEngineEvent(static_cast<int>(wParam), *reinterpret_cast<const EngineEventRecord*>(lParam));
    case WM_ENGINE_DONE:
      return OnEngineDone(static_cast<int>(wParam), *reinterpret_cast<const EngineEventRecord*>(lParam));
    case WM_VIEW_NOTIFY: return OnViewNotify(static_cast<int>(wParam), lParam);
    case WM_TOOLBAR_NOTIFY:
      if (wParam && !RoutePlayerToolBarNotify(player_, *reinterpret_cast<const ToolBarNotify*>(wParam))) {
        OnToolBarNotify(*reinterpret_cast<const ToolBarNotify*>(wParam));
      }
      return 0;
    case WM_TIMER:
      // The player refresh; then the default handling, as for every timer.
      if (wParam == kPlayerTimer && playerToolBar_) player_.Refresh();
      break;
    case kEndMessage: DestroyWindow(hwnd()); return 0;
    case WM_WINDOWPOSCHANGED:
      // Windows keeps an owned window above its owner; Wine without a
      // window manager lets the frame, when activated, cover the progress
      // dialog, and the dialog that waits for its OK is then out of reach.
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER) == 0) RaiseProgressDialog(false);
      break;
    case WM_COMMAND:
    case WM_INITMENUPOPUP: UpdateActiveView(); break;
    case WM_SETFOCUS:
      if (tree_ && tree_->hwnd()) SetFocus(tree_->hwnd());
      return 0;
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (contextMenu_ && contextMenu_->MeasureItem(measure)) return TRUE;
      if (menu_.MeasureItem(measure)) return TRUE;
      break;
    }
    case WM_DRAWITEM: {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (contextMenu_ && contextMenu_->DrawItem(draw)) return TRUE;
      if (menu_.DrawItem(draw)) return TRUE;
      break;
    }
  }
  return FrameWindow::OnMessage(message, wParam, lParam);
}
