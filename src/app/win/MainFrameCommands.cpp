// The frame's own commands: new media list, search, help, exit, the
// favourites when no list view takes them, and the way out of the tree
// when its control fails it. Each handler checks its enable rule again
// when it runs: the frame pumps messages while it waits for a job, so a
// command queued before may arrive while busy.

#include "app/win/MainFrame.h"
#include "app/win/OptionSheet.h"
#include "base/BaseException.h"
#include "base/TextField.h"
#include "export/win/MediaListConvDlg.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

constexpr std::size_t kSearchTextLimit = 255;
constexpr int kLastSearchField = SearchRequest::kAllFields;

bool Within(HWND window, HWND container) {
  return window && container && (window == container || IsChild(container, window));
}

}  // namespace

bool CMainFrame::OnFrameCommand(int id) {
  if (player_.OnCommand(id)) return true;
  switch (id) {
    case ID_APP_EXIT:
      if (!IsBusy()) PostMessageW(hwnd(), WM_CLOSE, 0, 0);
      return true;
    case ID_TREE_NEW_LIST: NewMediaList(); return true;
    case ID_SEARCH: Search(); return true;
    case ID_HELP_CONTENTS:
    case ID_HELP_INDEX: ShowHelp(id); return true;
    case ID_TOOL_OPTIONS: RunOptions(hwnd(), settings_, notifier_); return true;
    case ID_CONVERT_OLD_LISTS: RunConversion(hwnd()); return true;
    // Reached only when no list view is the active view.
    case ID_FAVOURITES_SEARCH:
      if (!IsBusy()) ShowFavourites(settings_, collection_, notifier_);
      return true;
  }
  return false;
}

bool CMainFrame::OnUpdateFrameCommand(int id, ui::CommandState* state) {
  if (player_.OnUpdateCommand(id, state)) return true;
  switch (id) {
    case ID_APP_EXIT:
    case ID_TREE_NEW_LIST:
    case ID_SEARCH: state->enabled = !IsBusy(); return true;
    case ID_HELP_CONTENTS:
    case ID_HELP_INDEX: state->enabled = true; return true;
    case ID_TOOL_OPTIONS:
    case ID_CONVERT_OLD_LISTS: state->enabled = true; return true;
    case ID_FAVOURITES_SEARCH: state->enabled = !IsBusy(); return true;
  }
  return false;
}

// The list view that has the focus becomes the active view; when the focus
// is elsewhere the last one stays.
void CMainFrame::UpdateActiveView() {
  HWND focus = GetFocus();
  for (CMediaListView* view : {list_.get(), PlayListView()}) {
    if (view && Within(focus, view->hwnd())) SetActiveView(view);
  }
}

// A folder from the browser is scanned into the working list; the end of
// the scan (WM_ENGINE_DONE) stores it.
void CMainFrame::NewMediaList() {
  if (IsBusy()) return;
  ui::BrowseResult chosen;
  if (ui::IFolderBrowser* browser = ui::Tools().folderBrowser) {
    chosen = browser->Browse(hwnd(), "ﾌｫﾙﾀﾞを選択してください。",
                             platform::WholePath{settings_.WholePath(SettingsPath::kLastCreationFolder)});
  }
  if (!chosen.started) {
    ui::ShowMessage(platform::MessageKind::kError, "ﾌｫﾙﾀﾞﾌﾞﾗｳｻﾞの起動に失敗しました。");
    return;
  }
  // The browser ran its own loop: a job may have started meanwhile.
  if (!chosen.chosen || IsBusy()) return;
  settings_.SetWholePath(SettingsPath::kLastCreationFolder, chosen.folder.text);
  working_.Clear();
  // A folder code page 932 lacks is walked by its whole path.
  if (!OpenProgressDialog() || !StartCreationJob(JobPath::OfWhole(chosen.folder))) {
    CloseProgressDialog();
    ui::ShowMessage(platform::MessageKind::kPlain, "ﾒﾃﾞｨｱﾘｽﾄの作成に失敗しました。");
  }
}

// The text of the search box in the chosen field of every list; what is
// found is checked for presence, then shown in the media list view. A text
// that finds nothing leaves the view as it is.
void CMainFrame::Search() {
  if (IsBusy()) return;
  CToolBarComboBox* box = SearchTextBox();
  HWND field = SearchFieldBox();
  if (!box || !field) return;
  // Typed in any script: searched whole, with the code page 932 form beside.
  const std::string text(WholeTextPrefix(ui::WholeWindowText(box->hwnd()), kSearchTextLimit));
  if (text.empty()) return;
  SearchRequest request;
  const LRESULT index = SendMessageW(field, CB_GETCURSEL, 0, 0);
  request.fieldIndex = index >= 0 && index <= kLastSearchField ? static_cast<int>(index) : 0;
  request.wholeText = text;
  CopyText(request.text, sizeof request.text, ui::Narrow(ui::WideOfUtf8(text).c_str()));
  try {
    if (!collection_.Search(request, &results_)) return;
  } catch (const CBaseException& exception) {
    exception.Report("CBaseException 例外ﾚﾎﾟｰﾄ");
    return;
  }
  ItemsRecord check{&working_, &results_, nullptr};
  notifier_.ToFrame(ViewNotifyCode::kPresenceCheck, &check);
  ShowTableRecord show{&results_, 1};
  notifier_.ToList(ViewNotifyCode::kShowTable, &show);
}

void CMainFrame::ShowHelp(int id) {
  if (ui::IHelp* help = ui::Tools().help) {
    help->Show(nullptr, kHelpFile, id == ID_HELP_INDEX ? ui::HelpCommand::kIndex : ui::HelpCommand::kContents, 0);
  }
}

void CMainFrame::OnToolBarNotify(const ToolBarNotify& notify) {
  if (notify.controlId == IDC_SEARCH_TEXT && notify.code == ToolBarNotifyCode::kEnter) Search();
}

void CMainFrame::EndAtOnce() {
  if (endingAtOnce_) return;
  SaveModifiedLists();
  endingAtOnce_ = true;
  // The caller (the tree, inside one of its messages) returns first.
  PostMessageW(hwnd(), kEndMessage, 0, 0);
}
