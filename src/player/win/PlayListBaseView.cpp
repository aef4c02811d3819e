/*
 * Builds a pane that holds a media list above a combo box of list files opened before. Choosing an
 * entry, or picking a file after a right click on the box, asks the list through the notifier to
 * load it, and the answer decides what happens to the history. The box is refilled from history_
 * after each change, so an index in the box is also an index in the history. The history is loaded
 * from the settings on kInitialise and stored back when the box's window is destroyed.
 */
#include "player/win/PlayListBaseView.h"

#include <algorithm>

#include "base/TextField.h"
#include "listview/win/MediaListView.h"
#include "platform/CodePage.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"
#include "views/win/ControlFont.h"

namespace {

constexpr int kComboTextLimit = 259;
// The combo's edit part from the bottom, and the height with its list.
constexpr int kComboTop = 19;
constexpr int kComboHeight = 219;
constexpr int kListBottomGap = 20;

const char kTooLongMessage[] =
    "ﾌｧｲﾙのﾊﾟｽが長すぎるため、ﾌﾟﾚｲﾘｽﾄの履歴には残せません。\n(履歴に残せるのは 127 ﾊﾞｲﾄまでのﾊﾟｽです)";

}  // namespace

// ---- CPlayListComboBox

bool CPlayListComboBox::Create(HWND parent, int id, const RECT& rect) {
  return CreateControl(L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, 0,
                       rect, parent, id);
}

// Rebuilds the box from scratch. CB_SETCURSEL sends no CBN_SELCHANGE, so refilling does not lead
// back into OnSelectionChanged and load a file again.
void CPlayListComboBox::ShowHistory() {
  SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0);
  for (const std::string& entry : history_.Entries()) {
    SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ui::WideOfUtf8(entry).c_str()));
  }
  SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(history_.Selected()), 0);
}

void CPlayListComboBox::Add(const std::string& path, bool select) {
  // A refused path leaves history and box as they were. The message appears once in the life of
  // this object, and an empty path is refused silently.
  if (!history_.Add(path, select)) {
    if (!path.empty() && !toldTooLong_) {
      toldTooLong_ = true;
      ui::ShowMessage(platform::MessageKind::kInformation, kTooLongMessage);
    }
    return;
  }
  ShowHistory();
}

LRESULT CPlayListComboBox::OnViewNotify(int code, LPARAM value) {
  switch (code) {
    case ViewNotifyCode::kInitialise:
      initValue_ = value;
      history_.Load(settings_);
      ShowHistory();
      break;
    case ViewNotifyCode::kAddHistory:
      if (value) Add(reinterpret_cast<const char*>(value), true);
      break;
  }
  return ViewNotifyAnswer::kDone;
}

void CPlayListComboBox::OnSelectionChanged() {
  const int index = static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL gives -1 when nothing is selected.
  if (index < 0 || index >= history_.Count()) return;
  const std::string path = CPlayListHistory::OpeningPath(history_.Entry(index));
  // The record carries only a pointer, so path has to stay alive until ToPlayList has answered.
  TextRecord record{0, path.c_str()};
  const LRESULT answer = notifier_.ToPlayList(ViewNotifyCode::kLoadFile, &record);
  // An entry that fails to load is dropped from the history; a loaded one moves up, for example
  // from index 3 to the top.
  if (answer == ViewNotifyAnswer::kFailed) {
    history_.Remove(index);
  } else if (answer != ViewNotifyAnswer::kBusy) {
    history_.MoveToTop(index);
  }
  // Busy: nothing was loaded; the entry stays where it is and the box goes
  // back to the file the list shows.
  ShowHistory();
}

void CPlayListComboBox::OpenFile() {
  ui::IFileDialogs* dialogs = ui::Tools().fileDialogs;
  if (!dialogs) return;
  ui::FileDialogRequest request;
  request.save = false;
  request.title = "ﾒﾃﾞｨｱﾘｽﾄの読み込み";
  request.filter = "Medialist files(*.rt)|*.rt|All files(*.*)|*.*||";
  request.defaultExtension = "rt";
  request.fileName = platform::WholePath{"*.rt"};
  request.initialFolder = platform::WholePath{settings_.WholePath(SettingsPath::kPlayListSaveFolder)};
  const platform::WholePath chosen = dialogs->Run(GetParent(hwnd()), request);
  if (chosen.empty()) return;
  // Loaded by its code page 932 path (a name code page 932 lacks by its
  // short form), kept whole in the history.
  const std::string path = ui::Cp932PathOf(chosen);
  TextRecord load{0, path.c_str()};
  const LRESULT answer = notifier_.ToPlayList(ViewNotifyCode::kLoadFile, &load);
  // A file that could not be loaded never enters the history.
  if (answer == ViewNotifyAnswer::kFailed) return;
  // A busy list loaded nothing: the file is kept for later, unselected.
  Add(chosen.text, answer != ViewNotifyAnswer::kBusy);
}

LRESULT CPlayListComboBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VIEW_NOTIFY: return OnViewNotify(static_cast<int>(wParam), lParam);
    // Ends here instead of going to the default handling, which turns a right-button release into
    // WM_CONTEXTMENU.
    case WM_RBUTTONUP: OpenFile(); return 0;
  }
  return Window::OnMessage(message, wParam, lParam);
}

bool CPlayListComboBox::OnReflected(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  // A combo box reports to its parent; the message comes back here by reflection. Other
  // notifications return false and count as unhandled.
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
    OnSelectionChanged();
    *result = 0;
    return true;
  }
  return false;
}

// Writes into settings_, so the settings must outlive this window.
void CPlayListComboBox::OnDestroy() { history_.Store(&settings_); }

// ---- CPlayListBaseView

CPlayListBaseView::CPlayListBaseView(CSystemData& settings, CMediaListCollection& collection,
                                     const CViewNotifier& notifier)
    : settings_(settings), collection_(collection), notifier_(notifier), combo_(settings, notifier) {}

CPlayListBaseView::~CPlayListBaseView() {
  // Destroyed here while the members still exist, because the OnDestroy handlers use list_ and the
  // combo's history. The font goes last, once no control is using it.
  if (hwnd()) DestroyWindow(hwnd());
  if (font_) DeleteObject(font_);
}

bool CPlayListBaseView::Create(HWND parent, int id) {
  if (!RegisterClass(kClassName, 0, LoadCursorW(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_WINDOW))) return false;
  return Window::Create(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, RECT{0, 0, 0, 0}, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

bool CPlayListBaseView::OnCreate(CREATESTRUCTW*) {
  list_ = std::make_unique<CMediaListView>(settings_, collection_, notifier_);
  if (!list_->Create(hwnd(), kListId)) return false;
  SetWindowTextW(list_->hwnd(), ui::LoadWide(IDS_PLAYLIST_WINDOW).c_str());
  if (!combo_.Create(hwnd(), kComboId, RECT{0, 0, 0, kComboHeight})) return false;
  const LOGFONTW font = ControlFont();
  font_ = CreateFontIndirectW(&font);
  if (!font_) return false;
  // WM_SETFONT does not hand over ownership: font_ must live as long as the combo uses it, and the
  // destructor deletes it.
  SendMessageW(combo_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  SendMessageW(combo_.hwnd(), CB_LIMITTEXT, kComboTextLimit, 0);
  return true;
}

void CPlayListBaseView::OnSize(UINT, int width, int height) {
  // At a height of 200 the combo starts at 181 and the list is 180 high, which leaves one pixel
  // row between them. The checks matter because a size message can arrive before the children
  // exist.
  if (combo_.hwnd()) MoveWindow(combo_.hwnd(), 0, height - kComboTop, width, kComboHeight, TRUE);
  // A pane lower than 20 pixels would give a negative height; at 12, the -8 becomes 0.
  if (list_ && list_->hwnd()) MoveWindow(list_->hwnd(), 0, 0, width, std::max(0, height - kListBottomGap), TRUE);
}

// The list's window goes first; its object stays until the pane's, since
// the frame and the other list view may still hold it.
void CPlayListBaseView::OnDestroy() {
  if (list_) list_->Destroy();
}

LRESULT CPlayListBaseView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // The children cover the pane.
    PAINTSTRUCT paint;
    // The empty pair is needed: BeginPaint validates the update region, and without it Windows
    // would keep sending WM_PAINT.
    BeginPaint(hwnd(), &paint);
    EndPaint(hwnd(), &paint);
    return 0;
  }
  return Window::OnMessage(message, wParam, lParam);
}
