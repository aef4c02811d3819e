// The engine's jobs as the frame runs them: the wait for a job, the status
// bar of a presence check, the end of a creation scan, the progress dialog.

#include "app/win/MainFrame.h"

#include <commctrl.h>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "engine/CollectionLoader.h"
#include "engine/CreationScan.h"
#include "engine/PresenceCheck.h"
#include "engine/Recheck.h"
#include "platform/File.h"
#include "platform/FileCause.h"
#include "res/Resource.h"
#include "ui/Application.h"
#include "ui/Text.h"

namespace {

constexpr std::size_t kStatusBufferSize = 256;  // the status text with its zero

// The string-table text, whole (UTF-8), with its one "%d" or "%s" replaced
// by value (UTF-8).
std::string StatusText(UINT id, const std::string& value = std::string()) {
  std::string text = ui::Utf8OfWide(ui::LoadWide(id).c_str());
  for (const char* mark : {"%d", "%s"}) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) {
      text.replace(at, 2, value);
      break;
    }
  }
  return text;
}

}  // namespace

bool CMainFrame::IsBusy() const {
  return rechecking_ != nullptr || (working_.jobSlot && working_.jobSlot->IsBusy()) || collection_.IsAnyBusy();
}

bool CMainFrame::WaitForJob() {
  ui::Application* app = ui::Application::Current();
  HANDLE event = jobEvent_.NativeHandle();
  bool quitting = false;
  for (;;) {
    // Sent messages (the worker's synchronous events) are taken in every
    // round; posted ones only until the program is asked to quit.
    const DWORD wake = quitting ? QS_SENDMESSAGE : QS_ALLINPUT;
    const DWORD got = MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, wake);
    if (got == WAIT_OBJECT_0) break;  // the event resets itself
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
  return !quitting;
}

int CMainFrame::OnEngineEvent(int code, const EngineEventRecord& record) {
  HWND progress = statusBar_.Progress();
  std::string text;
  int answer = 0;
  int position = 0;
  switch (code) {
    case EngineEvent::kCheckStarted:
      text = StatusText(IDS_CHECK_STARTED, std::to_string(record.total));
      SendMessageW(progress, PBM_SETRANGE32, 0, record.total);
      break;
    case EngineEvent::kItemChecked:
      text = StatusText(IDS_CHECK_FILE, record.WholeText());
      position = record.index + 1;
      break;
    case EngineEvent::kCheckEnded: text = StatusText(IDS_CHECK_ENDED); break;
    case EngineEvent::kFatal:
      text = StatusText(IDS_CHECK_FATAL);
      answer = 1;
      break;
    default:
      text = StatusText(IDS_CHECK_UNKNOWN);
      answer = 1;
      break;
  }
  // The status text fits its buffer as code page 932 did; a longer path is
  // cut after its last whole character.
  statusBar_.SetText(0, ui::WideOfUtf8(std::string(WholeTextPrefix(text, kStatusBufferSize - 1))));
  SendMessageW(progress, PBM_SETPOS, position, 0);
  return answer;
}

// Only a creation scan that succeeded is stored: its name is made first,
// so a list that cannot be named never joins the collection, and a list
// that cannot be saved now stays marked modified, so the end of the
// program tries again.
LRESULT CMainFrame::OnEngineDone(int kind, const EngineEventRecord& record) {
  if (kind != EngineJobKind::kCreation || record.code != kResultOk) return 0;
  std::string base;
  const bool named = working_.items.FileBaseName(&base) && !NewListPath(base).empty();
  CMediaList* added = named ? collection_.AddCopy(working_) : nullptr;
  // The worker only adds its closing log entry after this answer.
  working_.Clear();
  if (!added) {
    ui::ShowMessage(platform::MessageKind::kPlain, "ﾒﾃﾞｨｱﾘｽﾄの作成に失敗しました。");
    return -1;
  }
  if (SaveAsNewList(*added, base).empty()) {
    added->items.SetModified();
    const MediaListHeader& header = added->items.header;
    ui::ShowMessage(platform::MessageKind::kPlain,
                    std::string(kSaveFailed) + std::string(FieldText(header.savePath, sizeof header.savePath)));
  }
  MediaListRecord place{added, nullptr};
  notifier_.ToTree(ViewNotifyCode::kPlaceList, &place);
  return 0;
}

std::string CMainFrame::NewListPath(const std::string& base, const std::vector<std::string>& taken) const {
  const std::string folder = MakeAbsolute(TempFolder().c_str());
  if (folder.empty()) return std::string();
  if (!platform::FolderExists(folder.c_str())) platform::CreateFolder(folder.c_str());
  return MakeUniqueFilePath(folder, base, "MLF", taken);
}

// A name found taken when the file is put in place (another program made
// it since the folder was walked) gives way to the next free one.
std::string CMainFrame::SaveAsNewList(CMediaList& list, const std::string& base) {
  std::vector<std::string> taken;
  for (std::string path = NewListPath(base); !path.empty(); path = NewListPath(base, taken)) {
    if (list.items.Save(path.c_str()) == kResultOk) return path;
    // A failed save leaves the header as it was: the name tried goes in.
    MediaListHeader& header = list.items.header;
    CopyText(header.savePath, sizeof header.savePath, path);
    if (list.items.lastFileError != platform::kFileAlreadyExists) break;
    taken.push_back(path);
  }
  return std::string();
}

// The presence check tells the frame (status bar), the recheck and the
// creation scan the progress dialog; the creation scan's end comes to the
// frame as WM_ENGINE_DONE, the others' by the job event.
bool CMainFrame::StartPresenceCheckJob(CRefTable* items) {
  return StartPresenceCheck(working_, items, &frameListener_, nullptr, &jobEvent_);
}

bool CMainFrame::StartRecheckJob() {
  return StartRecheck(working_, &progressListener_, nullptr, &jobEvent_, {}, ScansOtherFormats(settings_.record));
}

bool CMainFrame::StartCreationJob(const JobPath& folder) {
  return StartCreation(working_, folder, &progressListener_, &frameListener_, {}, ScansOtherFormats(settings_.record));
}

bool CMainFrame::OpenProgressDialog() {
  CloseProgressDialog();
  progress_ = std::make_unique<CTagDataBaseEngine>();
  if (!progress_->Open(hwnd())) {
    progress_.reset();
    return false;
  }
  progressListener_ = CWindowListener(progress_->hwnd());
  return true;
}

// Only between jobs: the dialog of a job that did not start, or of the
// last one, whose window has gone with its end event.
void CMainFrame::CloseProgressDialog() {
  if (progress_ && progress_->hwnd()) DestroyWindow(progress_->hwnd());
  progress_.reset();
  progressListener_ = CWindowListener(nullptr);
}

void CMainFrame::RaiseProgressDialog(bool activate) {
  if (!progress_ || !progress_->hwnd() || !IsWindowVisible(progress_->hwnd())) return;
  SetWindowPos(progress_->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE));
  if (activate) SetForegroundWindow(progress_->hwnd());
}

std::string CMainFrame::TempFolder() const {
  return std::string(FieldText(settings_.record.tempFolder, sizeof settings_.record.tempFolder));
}

std::string CMainFrame::LogPath() const {
  std::string path = TempFolder();
  AddBackslash(&path);
  return path + kLogName;
}
