#include "app/win/MainFrame.h"

#include <commctrl.h>

#include "base/TextField.h"
#include "res/Resource.h"
#include "ui/Application.h"
#include "ui/Text.h"

namespace {

constexpr int kSearchTextSlot = 33;
constexpr int kSearchFieldSlot = 35;
constexpr int kSearchHistoryLimit = 10;
constexpr int kDropDownHeight = 200;

// Indices 0 to 7 of the search-field box.
const char* const kSearchFields[] = {"ﾄﾗｯｸ名", "ｱﾙﾊﾞﾑ名", "ｱｰﾃｨｽﾄ名", "ｺﾒﾝﾄ", "ﾌｫﾙﾀﾞ名", "ｼﾞｬﾝﾙ", "ﾌｧｲﾙ名", "全て"};

}  // namespace

bool CPaneWindow::Create(HWND parent, int id) {
  if (!RegisterClass(L"VelmodexPane", 0, LoadCursorW(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_WINDOW))) {
    return false;
  }
  const RECT rect = {0, 0, 0, 0};
  return Window::Create(L"VelmodexPane", L"", WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, rect, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

CMainFrame::CMainFrame(CSystemData& settings) : settings_(settings) {}

CMainFrame::~CMainFrame() {
  if (hwnd()) DestroyWindow(hwnd());
  if (jobEvent_) CloseHandle(jobEvent_);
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
    if (menu && !hwnd()) DestroyMenu(menu);
    return false;
  }
  return true;
}

bool CMainFrame::CreateClient() {
  WindowRect r = settings_.record.mainWindow;
  if (r.top < 0) r.top = 0;
  if (r.left < 0) r.left = 0;
  if (r.bottom - r.top < 100) r.bottom += 100;
  if (r.right - r.left < 100) r.right += 100;
  MoveWindow(hwnd(), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);

  if (!outer_.Create(hwnd(), 1, 2, WS_CHILD | WS_VISIBLE, IDW_PANE_FIRST)) return false;
  if (!inner_.Create(outer_.hwnd(), 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER, ui::StaticSplitter::PaneId(0, 1))) {
    return false;
  }
  if (!treePane_.Create(outer_.hwnd(), ui::StaticSplitter::PaneId(0, 0))) return false;
  if (!listPane_.Create(inner_.hwnd(), ui::StaticSplitter::PaneId(0, 0))) return false;
  if (!playListPane_.Create(inner_.hwnd(), ui::StaticSplitter::PaneId(1, 0))) return false;
  outer_.SetFirstSize(settings_.record.treeColumnWidth);
  inner_.SetFirstSize(settings_.record.listRowHeight);
  outer_.SetPane(0, 0, treePane_.hwnd());
  outer_.SetPane(0, 1, inner_.hwnd());
  inner_.SetPane(0, 0, listPane_.hwnd());
  inner_.SetPane(1, 0, playListPane_.hwnd());
  // Every command goes to the tree first.
  AddCommandTarget(&treePane_);
  return true;
}

bool CMainFrame::CreatePlayerToolBar() {
  playerToolBar_ = std::make_unique<CControlToolBar>();
  CControlToolBar& bar = *playerToolBar_;
  if (!bar.Create(hwnd(), IDW_PLAY_TOOLBAR) || !bar.LoadToolBar(IDR_PLAYTOOL) || !bar.SetUpControls(0, nullptr)) {
    return false;
  }
  if (!bar.HostToolBarComboBox(IDC_PLAYER_PLAYLIST, 0, 300, 150, CBS_DROPDOWNLIST, 3) ||
      !bar.HostSlider(IDS_PLAYER_POSITION, 1, 150, 20, TBS_HORZ) ||
      !bar.HostStaticText(IDT_PLAYER_TIME, 2, 40, 16, SS_RIGHT | SS_SUNKEN, "0:00")) {
    return false;
  }
  AddToolBar(bar.hwnd());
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

  CToolBarComboBox* text = SearchTextBox();
  const SystemDataRecord& record = settings_.record;
  for (int i = 0; i < record.searchHistoryCount && i < kSearchHistoryLimit; ++i) {
    text->Insert(i, std::string(FieldText(record.searchHistory[i], sizeof(record.searchHistory[i]))));
  }
  ui::SetWindowText(text->hwnd(), std::string(FieldText(record.searchText, sizeof(record.searchText))));
  return true;
}

bool CMainFrame::OnCreate(CREATESTRUCTW*) {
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
  jobEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!jobEvent_) return false;
  RecalcLayout();
  return true;
}

CToolBarComboBox* CMainFrame::SearchTextBox() const {
  if (!mainToolBar_) return nullptr;
  return static_cast<CToolBarComboBox*>(mainToolBar_->FindControl(CControlToolBar::kToolBarComboBox, IDC_SEARCH_TEXT));
}

HWND CMainFrame::SearchFieldBox() const {
  CHostedControl* box =
      mainToolBar_ ? mainToolBar_->FindControl(CControlToolBar::kAnyComboBox, IDC_SEARCH_FIELD) : nullptr;
  return box ? box->hwnd() : nullptr;
}

void CMainFrame::RecalcLayout() {
  if (!hwnd() || !outer_.hwnd()) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  int top = 0;
  for (CControlToolBar* bar : {playerToolBar_.get(), mainToolBar_.get()}) {
    if (!bar || !bar->hwnd()) continue;
    const int height = bar->Height();
    MoveWindow(bar->hwnd(), 0, top, client.right, height, TRUE);
    top += height;
  }
  int bottom = client.bottom;
  if (statusBar_.hwnd()) {
    SendMessageW(statusBar_.hwnd(), WM_SIZE, 0, 0);
    bottom -= statusBar_.Height();
  }
  MoveWindow(outer_.hwnd(), 0, top, client.right, std::max(0, bottom - top), TRUE);
}

void CMainFrame::OnSize(UINT, int, int) { RecalcLayout(); }

void CMainFrame::ShowPrompt(const std::wstring& text) {
  if (statusBar_.hwnd()) statusBar_.SetText(0, text.empty() ? ui::LoadWide(IDS_IDLE_MESSAGE) : text);
}

bool CMainFrame::OnClose() {
  if (IsBusy()) {
    ui::ShowMessage(platform::MessageKind::kInformation, "ｽﾚｯﾄﾞ動作中は終了できません。");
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
    CopyText(record.searchText, sizeof(record.searchText), ui::WindowText(text->hwnd()));
    const int count = text->Count();
    record.searchHistoryCount = count;
    for (int i = 0; i < count && i < kSearchHistoryLimit; ++i) {
      CopyText(record.searchHistory[i], sizeof(record.searchHistory[i]), text->Entry(i));
    }
  }
  if (HWND field = SearchFieldBox()) {
    record.searchField = static_cast<std::int32_t>(SendMessageW(field, CB_GETCURSEL, 0, 0));
  }
}

void CMainFrame::OnDestroy() {
  StoreLayout();
  if (playerToolBar_) KillTimer(hwnd(), kPlayerTimer);
  ui::Application* app = ui::Application::Current();
  if (app && app->mainWindow == this) PostQuitMessage(0);
}

bool CMainFrame::OnFrameCommand(int id) {
  if (id == ID_APP_EXIT) {
    if (!IsBusy()) PostMessageW(hwnd(), WM_CLOSE, 0, 0);
    return true;
  }
  return false;
}

bool CMainFrame::OnUpdateFrameCommand(int id, ui::CommandState* state) {
  if (id == ID_APP_EXIT) {
    state->enabled = !IsBusy();
    return true;
  }
  return false;
}

bool CMainFrame::WaitForJob() {
  ui::Application* app = ui::Application::Current();
  bool quitting = false;
  for (;;) {
    // Sent messages (the worker's synchronous events) are taken in every
    // round; posted ones only until the program is asked to quit.
    const DWORD wake = quitting ? QS_SENDMESSAGE : QS_ALLINPUT;
    const DWORD got = MsgWaitForMultipleObjects(1, &jobEvent_, FALSE, INFINITE, wake);
    if (got == WAIT_OBJECT_0) break;
    if (got != WAIT_OBJECT_0 + 1) break;
    MSG message;
    if (quitting) {
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    } else if (app) {
      quitting = !app->PumpWaiting();
    } else {
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          PostQuitMessage(static_cast<int>(message.wParam));
          quitting = true;
          break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }
  ResetEvent(jobEvent_);
  return !quitting;
}

int CMainFrame::OnEngineEvent(int code, const EngineEventRecord& record) {
  HWND progress = statusBar_.Progress();
  std::string text;
  int answer = 0;
  int position = 0;
  switch (code) {
    case EngineEvent::kCheckStarted:
      text = std::to_string(record.total) + " 個のﾌｧｲﾙをﾁｪｯｸします。";
      SendMessageW(progress, PBM_SETRANGE32, 0, record.total);
      break;
    case EngineEvent::kItemChecked:
      text = "ﾁｪｯｸしたﾌｧｲﾙ : " + std::string(FieldText(record.text, sizeof record.text));
      position = record.index + 1;
      break;
    case EngineEvent::kCheckEnded: text = "ﾌｧｲﾙﾁｪｯｸ完了"; break;
    case EngineEvent::kFatal:
      text = "致命的ｴﾗｰが発生しました。ﾁｪｯｸは終了できませんでした。";
      answer = 1;
      break;
    default:
      text = "不明なｴﾗｰが発生しました。ﾁｪｯｸは終了できませんでした。";
      answer = 1;
      break;
  }
  // The status text fits 255 bytes; a longer path is cut after its last
  // whole character.
  text.resize(WholeCharacterLength(text, 255));
  statusBar_.SetText(0, ui::Wide(text.c_str()));
  SendMessageW(progress, PBM_SETPOS, position, 0);
  return answer;
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kWmEngineEvent:
      return OnEngineEvent(static_cast<int>(wParam), *reinterpret_cast<const EngineEventRecord*>(lParam));
    case kWmEngineDone:
      // The end of a creation scan is taken up with the media lists.
      return 0;
    case WM_SETFOCUS:
      if (treePane_.hwnd()) SetFocus(treePane_.hwnd());
      return 0;
    case WM_MEASUREITEM:
      if (menu_.MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (menu_.DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam))) return TRUE;
      break;
  }
  return FrameWindow::OnMessage(message, wParam, lParam);
}
