// What the views ask of the frame by WM_VIEW_NOTIFY: the presence check,
// the recheck and forced recheck of a media list, play, whether a job
// runs, the context menu, and the end after a fatal failure.

#include "app/win/MainFrame.h"
#include "base/results/EngineResults.h"
#include "base/results/ListFileResults.h"
#include "base/results/PlayResults.h"
#include "player/PlayItems.h"
#include "ui/Text.h"

namespace {

const char* const kRecheckDone =
    "ﾒﾃﾞｨｱﾘｽﾄの修正に成功しました。\nｴﾗｰﾛｸﾞは、TEMPﾌｫﾙﾀﾞ内のLog.txtです。ここで表示しますか?";
const char* const kRecheckFolderGone =
    "既に削除されているか、ﾒﾃﾞｨｱが挿入されていません。\nｴﾗｰﾛｸﾞは、TEMPﾌｫﾙﾀﾞ内のLog.txtです。ここで表示しますか?";
const char* const kRecheckFailed =
    "ﾒﾃﾞｨｱﾘｽﾄの修正に失敗しました。\nｴﾗｰﾛｸﾞは、TEMPﾌｫﾙﾀﾞ内のLog.txtです。ここで表示しますか?";

bool Names(const CRefTable& items, const CMediaList* list) {
  for (const ItemRef& ref : items) {
    if (ref.list == list) return true;
  }
  return false;
}

}  // namespace

LRESULT CMainFrame::OnViewNotify(int code, LPARAM lParam) {
  switch (code) {
    case ViewNotifyCode::kPresenceCheck: {
      auto* record = reinterpret_cast<ItemsRecord*>(lParam);
      return PresenceCheck(record ? record->items : nullptr);
    }
    case ViewNotifyCode::kRecheck:
    case ViewNotifyCode::kForcedRecheck: {
      auto* record = reinterpret_cast<ItemsRecord*>(lParam);
      if (!record || !record->list) return ViewNotifyAnswer::kFailed;
      return Recheck(record->list, code == ViewNotifyCode::kForcedRecheck);
    }
    case ViewNotifyCode::kPlay: {
      auto* record = reinterpret_cast<PlayRecord*>(lParam);
      if (!record || !record->items) return ViewNotifyAnswer::kFailed;
      return PlayItems(record->items, record->replace != 0);
    }
    case ViewNotifyCode::kIsBusy: return IsBusy() ? ViewNotifyAnswer::kBusy : ViewNotifyAnswer::kDone;
    case ViewNotifyCode::kContextMenu: {
      auto* record = reinterpret_cast<ContextMenuRecord*>(lParam);
      if (!record) return ViewNotifyAnswer::kFailed;
      ShowContextMenu(record->menu, POINT{record->x, record->y});
      return ViewNotifyAnswer::kDone;
    }
    case ViewNotifyCode::kFatalFailure: EndAtOnce(); return ViewNotifyAnswer::kDone;
  }
  return ViewNotifyAnswer::kFailed;
}

// The presence check of the items on the working list's job slot, with the
// frame's status bar showing its progress; the view goes on when it is over.
// The tree draws its groups from their items' check state, so it is redrawn.
LRESULT CMainFrame::PresenceCheck(CRefTable* items) {
  if (IsBusy()) return ViewNotifyAnswer::kBusy;
  if (!StartPresenceCheckJob(items)) return ViewNotifyAnswer::kFailed;
  WaitForJob();
  if (HWND tree = notifier_.Window(CViewNotifier::kTree)) InvalidateRect(tree, nullptr, FALSE);
  return ViewNotifyAnswer::kDone;
}

// The recheck runs on a copy in the working list; only a job that succeeded
// is copied back. The forced mark goes on the copy, so a job that does not
// start or fails leaves the list as it was. Until the copy-back the frame
// is busy, so nothing changes the list meanwhile (the copy-back would lose
// it).
LRESULT CMainFrame::Recheck(CMediaList* list, bool forced) {
  if (IsBusy()) return ViewNotifyAnswer::kBusy;
  rechecking_ = list;
  working_.CopyFrom(*list);
  if (forced) working_.items.SetItemFlags(ItemFlag::kRereadRequested, 0);
  if (!OpenProgressDialog() || !StartRecheckJob()) {
    CloseProgressDialog();
    working_.Clear();
    rechecking_ = nullptr;
    return ViewNotifyAnswer::kFailed;
  }
  WaitForJob();
  const Result result = JobOf(working_).result;
  const std::string logPath = LogPath();
  working_.errorLog.WriteFile(logPath);

  LRESULT answer = ViewNotifyAnswer::kFailed;
  if (result == kResultOk) {
    AskToShowLog(kRecheckDone, logPath);
    working_.items.SetModified();
    CopyBack(list);
    answer = ViewNotifyAnswer::kDone;
  } else if (result == kRecheckNoIdList || result == kJobWalkFailed) {
    AskToShowLog(kRecheckFolderGone, logPath);
  } else {
    AskToShowLog(kRecheckFailed, logPath);
  }
  working_.Clear();
  rechecking_ = nullptr;
  return answer;
}

// The list's items are replaced: first the list views note their rows by
// identifier (code 16) and drop that list's rows (code 13), so no row
// points at an item that goes. The sender (the tree) rebuilds its node and
// has the views restore their rows (code 12) once the frame has answered;
// nothing is pumped in between.
void CMainFrame::CopyBack(CMediaList* list) {
  notifier_.ToBothLists(ViewNotifyCode::kCapture, nullptr);
  MediaListRecord drop{nullptr, list};
  notifier_.ToBothLists(ViewNotifyCode::kDropList, &drop);
  list->CopyFrom(working_);
}

// Yes opens the log in notepad; the path is quoted, so a TEMP folder with
// blanks stays one argument.
void CMainFrame::AskToShowLog(const char* question, const std::string& logPath) {
  if (ui::ShowMessage(platform::MessageKind::kQuestion, question) != platform::MessageAnswer::kYes) return;
  std::string argument;
  if (QuoteArgument(logPath, &argument)) shellOpen_("notepad", argument.c_str());
}

// Play dispatch and its message. Items of a list whose recheck waits for
// its copy-back are refused: their play counts would be lost.
LRESULT CMainFrame::PlayItems(CRefTable* items, bool replace) {
  if (rechecking_ && Names(*items, rechecking_)) return ViewNotifyAnswer::kBusy;
  std::vector<std::string> skipped;
  const PlayResult result =
      Play(settings_, *items, replace, platform::WindowMessaging(), shellOpen_, nullptr, &skipped);
  // The files SCMPX was not offered are named, also when nothing was left
  // for it (that is then why nothing plays).
  if (!skipped.empty()) ui::ShowMessage(platform::MessageKind::kInformation, PlaySkippedMessage(skipped));
  if (const char* text = PlayResultMessage(result)) {
    if (!skipped.empty() && result == kPlayNothingPlayable) return ViewNotifyAnswer::kFailed;
    ui::ShowMessage(platform::MessageKind::kError, text);
    return ViewNotifyAnswer::kFailed;
  }
  return ViewNotifyAnswer::kDone;
}
