/*
 * Turns the events of a scan, recheck or file check into dialog text, progress and buttons, and
 * gives the job a number in answer. WM_ENGINE_EVENT reaches OnMessage on the window's thread,
 * OnEngineEvent picks a handler by code, and its result goes back while the worker stands still in
 * SendMessage. Clicks take a second path: OnCommand only marks them in pressed, and WaitForButton
 * or PollCancel, which pump messages from inside the event's handler, pick the mark up. The
 * dialog's own words must pass through U before they are joined to paths and tags, which are UTF-8
 * already.
 */
#include "engine/win/TagDataBaseEngine.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "catalogue/FileErrorReport.h"
#include "catalogue/MediaItem.h"
#include "engine/win/WindowListener.h"
#include "platform/CodePage.h"
#include "readers/AudioFile.h"
#include "res/Resource.h"
#include "ui/Application.h"
#include "ui/Text.h"

namespace {

constexpr const char* kCancelCaption = "強制終了";
constexpr const char* kSlowNote = "\n(ﾌｧｲﾙ数が多いと時間がかかる場合があります。)";

// Result codes the dialog tells apart (file reader and engine blocks).
constexpr std::int32_t kFileError = static_cast<std::int32_t>(0x80010800);
constexpr std::int32_t kMpegInfoFailed = static_cast<std::int32_t>(0x80010802);
constexpr std::int32_t kLastWriteFailed = static_cast<std::int32_t>(0x80010803);
constexpr std::int32_t kGuidFailed = static_cast<std::int32_t>(0x80010804);
// CheckReport treats this code and the next as ordinary findings: they are shown and the check
// goes on without a question.
constexpr std::int32_t kFileMissing = static_cast<std::int32_t>(0x80010805);
constexpr std::int32_t kFileTimeMismatch = static_cast<std::int32_t>(0x80010806);
// Values of record.detail, looked at only when the code is kFileError. They are not Windows error
// numbers, where a sharing violation is 32.
constexpr int kCauseAccessDenied = 5;
constexpr int kCauseSharingViolation = 11;

// Cuts the result at 1023 bytes, so it is used for short texts with numbers; paths are appended
// outside it.
std::string Format(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string Text(const EngineEventRecord& record) { return std::string(FieldText(record.text, sizeof record.text)); }

// The dialog's lines are whole texts (UTF-8): the program's own words in
// code page 932 are brought over, the paths and tags come whole.
std::string U(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }

// What a file whose stream could not be read was taken for: MPEG, or the
// container its extension names (a FLAC, Ogg or MP4 file its own reader
// refused), with what that reader looks for.
std::string StreamFailureText(const std::string& path) {
  // Only the extension decides the wording, not the file's content. The result is still code page
  // 932, so the caller converts it before adding the path.
  const char* container = readers::ContainerName(SplitPath(path.c_str()).extension);
  if (!container) return "MPEG情報の取得に失敗しました。";
  std::string text = std::string(container) + "情報の取得に失敗しました。";
  if (std::strcmp(container, "Ogg") == 0) return text + "(VorbisかOpusのﾍｯﾀﾞｰがないか、壊れています)";
  if (std::strcmp(container, "MP4") == 0) return text + "(AACかALACの音声ﾄﾗｯｸがないか、壊れています)";
  return text + "(STREAMINFOがないか、壊れています)";
}

}  // namespace

bool CTagDataBaseEngine::Open(HWND parent) {
  if (!CreateModeless(parent)) return false;
  RECT rect;
  GetWindowRect(hwnd(), &rect);
  // Moves the window only: SWP_NOSIZE makes the two zeros for the size count for nothing. A
  // default place of 200, 120 becomes 250, 170.
  SetWindowPos(hwnd(), nullptr, rect.left + kOffset, rect.top + kOffset, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return true;
}

// Buttons stay hidden until an event asks for them. Clearing the presses and finished here keeps
// the state of an earlier window of the same object out of a new one.
bool CTagDataBaseEngine::OnInitDialog() {
  for (int id = IDB_ENGINE_FIRST; id <= IDB_ENGINE_LAST; ++id) ShowWindow(GetDlgItem(hwnd(), id), SW_HIDE);
  SetFocus(GetDlgItem(hwnd(), IDP_ENGINE_PROGRESS));
  ClearPressed();
  finished = false;
  return false;  // the focus is set
}

void CTagDataBaseEngine::ClearPressed() {
  for (bool& flag : pressed) flag = false;
}

bool CTagDataBaseEngine::OnCommand(int id, int code, HWND) {
  if (id >= IDB_ENGINE_FIRST && id <= IDB_ENGINE_LAST) {
    if (code == BN_CLICKED) {
      // At most one press is remembered, the latest. It stays marked until a wait or poll takes
      // it, so a click made between two events is not lost.
      ClearPressed();
      pressed[id - IDB_ENGINE_FIRST] = true;
    }
    return true;
  }
  // Enter and Escape do nothing.
  return id == IDOK || id == IDCANCEL;
}

LRESULT CTagDataBaseEngine::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ENGINE_EVENT: {
      // The record belongs to the sender and is reached through a bare pointer. That holds while
      // the worker is blocked; after ReplyMessage the worker runs on, so the record must not be
      // touched any more.
      const int answer = OnEngineEvent(static_cast<int>(wParam), *reinterpret_cast<const EngineEventRecord*>(lParam));
      // The job's thread waits in SendMessage: answer it at once.
      ReplyMessage(answer);
      return answer;
    }
    case WM_CLOSE:
      // The close box and Alt+F4 wait until the job has finished.
      if (finished) DestroyWindow(hwnd());
      return 0;
  }
  return Dialog::OnMessage(message, wParam, lParam);
}

// Empties the message queue without waiting. Clicks are delivered here, so a handler that loops
// without calling it would never see a button.
bool CTagDataBaseEngine::Step() {
  if (ui::Application* app = ui::Application::Current()) return app->PumpWaiting();
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Removing WM_QUIT would hide it from the loops further out, so it is posted again before
      // this one gives up.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (!hwnd() || !IsDialogMessageW(hwnd(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

int CTagDataBaseEngine::WaitForButton(DWORD limit) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (!Step()) return kQuit;
    for (int i = 0; i < 4; ++i) {
      if (pressed[i]) {
        ClearPressed();
        // The index becomes the kButton bit: the fourth button, index 3, gives 1 << 3 = 8, which
        // is kButton4.
        return 1 << i;
      }
    }
    // The unsigned difference stays right when the tick count wraps past zero. The limit is tested
    // between waits of up to 100 ms, so the return can come that much late.
    if (limit && GetTickCount() - start >= limit) return kTimedOut;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
}

// Never waits, so a running job is slowed only by the messages handled. Just the fourth button
// counts, the one CancelOnly leaves visible.
int CTagDataBaseEngine::PollCancel() {
  if (!Step()) return kQuit;
  if (pressed[3]) {
    ClearPressed();
    return kButton4;
  }
  return kNotPressed;
}

void CTagDataBaseEngine::SetStatus(const std::string& utf8Text) {
  if (hwnd()) ui::SetWholeWindowText(GetDlgItem(hwnd(), IDT_ENGINE_STATUS), utf8Text);
}

void CTagDataBaseEngine::ShowProgress(const EngineEventRecord& record) {
  // Indexes start at 0 and the range ends at the total: with 200 files the last one, index 199,
  // sets 200 and fills the bar.
  if (hwnd()) SendDlgItemMessageW(hwnd(), IDP_ENGINE_PROGRESS, PBM_SETPOS, record.index + 1, 0);
}

void CTagDataBaseEngine::ShowCounter(const EngineEventRecord& record) {
  if (hwnd()) {
    ui::SetWindowText(GetDlgItem(hwnd(), IDT_ENGINE_COUNTER), Format("%4d / %4d", record.index + 1, record.total));
  }
}

void CTagDataBaseEngine::ShowItem(const EngineEventRecord& record) {
  // An event may come without an item; the texts of the item shown before then stay.
  if (!hwnd() || !record.item) return;
  const CMediaItem& item = *record.item;
  ui::SetWholeWindowText(GetDlgItem(hwnd(), IDT_ENGINE_ITEM),
                         U("ﾄﾗｯｸ名\t\t: ") + item.WholeText(WholeField::kTitle) + U("\nｱﾙﾊﾞﾑ名\t: ") +
                             item.WholeText(WholeField::kAlbum) + U("\nｱｰﾃｨｽﾄ名\t: ") +
                             item.WholeText(WholeField::kArtist));
}

void CTagDataBaseEngine::Buttons(const char* first, const char* second, const char* third, const char* fourth) {
  if (!hwnd()) return;
  const char* texts[4] = {first, second, third, fourth};
  for (int i = 0; i < 4; ++i) {
    HWND button = GetDlgItem(hwnd(), IDB_ENGINE_FIRST + i);
    if (texts[i]) {
      // A hidden button keeps its last caption, here and in the window.
      captions[i] = texts[i];
      ui::SetWindowText(button, texts[i]);
    }
    ShowWindow(button, texts[i] ? SW_SHOW : SW_HIDE);
  }
  // Set after the loop, when button 1 is already visible. With only the cancel button shown, the
  // focus goes to the progress bar, so a stray space key does not cancel the job.
  SetFocus(GetDlgItem(hwnd(), first ? IDB_ENGINE_BUTTON1 : IDP_ENGINE_PROGRESS));
}

void CTagDataBaseEngine::CancelOnly() { Buttons(nullptr, nullptr, nullptr, kCancelCaption); }

void CTagDataBaseEngine::Finish() {
  // Set even when the window is already gone, so that the flag alone tells that the job's dialog
  // is over.
  finished = true;
  if (hwnd()) DestroyWindow(hwnd());
}

int CTagDataBaseEngine::OnEngineEvent(int code, const EngineEventRecord& record) {
  using namespace EngineEvent;
  switch (code) {
    case kSearchStarted: SetStatus(U(std::string("MP3ﾌｧｲﾙを検索しています。") + kSlowNote)); return 0;
    case kResearchStarted: SetStatus(U(std::string("MP3ﾌｧｲﾙを再検索しています。") + kSlowNote)); return 0;
    case kFilesFound:
    case kRecheckFilesFound:
    case kNewFilesFollow:
    case kCheckStarted:
      SetStatus(U(Format(code == kCheckStarted ? "%d 個のﾌｧｲﾙをﾁｪｯｸします。" : "%d 個のMP3ﾌｧｲﾙを発見しました。",
                         record.total)));
      // Each of these events starts a new count, so the range is set anew before ShowProgress
      // moves the bar through it.
      if (hwnd()) SendDlgItemMessageW(hwnd(), IDP_ENGINE_PROGRESS, PBM_SETRANGE32, 0, record.total);
      CancelOnly();
      return 0;
    case kFileRead:
    case kItemReread:
    case kNewFileRead: ShowProgress(record); return FileReport(record);
    case kItemChecked: ShowProgress(record); return CheckReport(record);
    case kItemUnchanged:
      ShowProgress(record);
      ShowCounter(record);
      SetStatus(U("ﾁｪｯｸしたﾌｧｲﾙ : ") + record.WholeText());
      ShowItem(record);
      return PollCancel() == kButton4 ? EngineAnswer::kCancel : EngineAnswer::kGoOn;
    case kBuildingKeyMaps:
    case kRecheckBuildingKeyMaps:
      SetStatus(U(std::string("ｷｰﾏｯﾌﾟを作成しています。") + kSlowNote));
      Buttons(nullptr, nullptr, nullptr, nullptr);
      // The window goes already here, before the end event. Events that follow rely on the hwnd()
      // tests in the display methods.
      Finish();
      return code == kBuildingKeyMaps ? 1 : 0;
    case kCreationEnded: Finish(); return 1;
    case kCheckEnded:
    case kRecheckEnded: Finish(); return 0;
    case kFatal: return FatalReport(record);
  }
  // A code not listed shows nothing and is answered with 1.
  return 1;
}

// A file read well is shown and only polled for a cancel; a failed one holds the job until a
// button is pressed.
int CTagDataBaseEngine::FileReport(const EngineEventRecord& record) {
  ShowCounter(record);
  const std::string path = record.WholeText();
  if (record.code == 0) {
    SetStatus(U("TAG検索したﾌｧｲﾙ : ") + path);
    ShowItem(record);
    return PollCancel() == kButton4 ? EngineAnswer::kCancel : EngineAnswer::kGoOn;
  }
  int answer = EngineAnswer::kCancel;
  if (record.code == kFileError) {
    if (record.detail == kCauseSharingViolation) {
      SetStatus(U("ﾌｧｲﾙ共有違反 : 他のﾌﾟﾛｸﾞﾗﾑによってﾌｧｲﾙがﾛｯｸされています。\n検索中のﾌｧｲﾙ : ") + path);
    } else if (record.detail == kCauseAccessDenied) {
      SetStatus(U("ﾌｧｲﾙｱｸｾｽ禁止 : このﾌｧｲﾙにｱｸｾｽできません。(NT系は、ｾｷｭﾘﾃｨｰを確認してください)\n検索中のﾌｧｲﾙ : ") +
                path);
    } else {
      SetStatus(U(Format("その他のﾌｧｲﾙｴﾗｰ : ﾌｧｲﾙｴﾗｰが発生しました。(Error code %08x) \n検索中のﾌｧｲﾙ : ",
                         static_cast<unsigned>(record.detail))) +
                path);
    }
    Buttons("再試行", "ｽｷｯﾌﾟ", nullptr, kCancelCaption);
    const int button = WaitForButton();
    // Skip is button 2 here, but button 1 in the branch below, where reading again is not offered.
    // Anything else, the program's quitting included, cancels.
    answer = button == kButton1   ? EngineAnswer::kRetry
             : button == kButton2 ? EngineAnswer::kSkip
                                  : EngineAnswer::kCancel;
  } else {
    if (record.code == kMpegInfoFailed) {
      SetStatus(U(StreamFailureText(Text(record)) + "\n検索中のﾌｧｲﾙ : ") + path);
    } else if (record.code == kLastWriteFailed) {
      SetStatus(U("最終書き込み時間の取得に失敗しました。\n検索中のﾌｧｲﾙ : ") + path);
    } else if (record.code == kGuidFailed) {
      SetStatus(U("InfoIDｴﾗｰ : GUIDの発行に失敗しました。\n検索中のﾌｧｲﾙ : ") + path);
    }
    Buttons("ｽｷｯﾌﾟ", nullptr, nullptr, kCancelCaption);
    answer = WaitForButton() == kButton1 ? EngineAnswer::kSkip : EngineAnswer::kCancel;
  }
  // Takes the question's buttons away again, so that the next files run with the cancel button
  // alone.
  CancelOnly();
  return answer;
}

int CTagDataBaseEngine::CheckReport(const EngineEventRecord& record) {
  ShowCounter(record);
  const std::string path = record.WholeText();
  if (record.code == 0 || record.code == kFileMissing || record.code == kFileTimeMismatch) {
    SetStatus(U(record.code == 0              ? "ﾁｪｯｸしたﾌｧｲﾙ : "
                : record.code == kFileMissing ? "ﾌｧｲﾙが見つかりません : "
                                              : "ﾌｧｲﾙ時間不整合 : ") +
              path);
    ShowItem(record);
    return PollCancel() == kButton4 ? EngineAnswer::kCancel : EngineAnswer::kGoOn;
  }
  SetStatus(U("不明なｴﾗｰです。強制終了します\n") + path);
  Buttons("OK", nullptr, nullptr, nullptr);
  // Which answer comes does not matter: the wait only keeps the message readable, and the check is
  // cancelled either way.
  WaitForButton();
  return EngineAnswer::kCancel;
}

int CTagDataBaseEngine::FatalReport(const EngineEventRecord& record) {
  std::string text = "不明な致命的ｴﾗｰが発生しました。\n強制終了します。";
  std::string folder;  // whole, after text
  bool namesFolder = false;
  // The labels have the top bit set and do not fit a signed 32-bit value, hence the cast. A code
  // not listed keeps the general text set above.
  switch (static_cast<std::uint32_t>(record.code)) {
    case 0x8001070A:
      // The walk names the folder it could not list and why.
      text = "MP3ﾌｧｲﾙの一覧取得に失敗しました。" + FileCauseText(record.detail) + "\nﾌｫﾙﾀﾞ : ";
      folder = record.WholeText();
      namesFolder = true;
      break;
    case 0x80010604: text = "検索するﾌﾙﾊﾟｽを取得に失敗\n強制終了します。"; break;
    case 0x80010605: text = "ﾄﾞﾗｲﾌﾞ情報の取得に失敗しました。\n強制終了します。"; break;
    case 0x80010606:
      text = "指定されたﾌｫﾙﾀﾞにMP3ﾌｧｲﾙがありませんでした。\n（再検索時ならば、作成時のﾌｫﾙﾀﾞにMP3ﾌｧｲﾙが存在しません。）";
      break;
    case 0x80010607: text = "GUIDの発行に失敗しました。\n強制終了します。"; break;
    case 0x80010617: text = "検索するﾌﾙﾊﾟｽからｱｲﾃﾑIDへの変換に失敗しました\n強制終了します。"; break;
  }
  // The folder is UTF-8 already, so it is put between two converted pieces; passing the joined
  // text through U would garble it.
  SetStatus(namesFolder ? U(text) + folder + U("\n強制終了します。") : U(text));
  Buttons("OK", nullptr, nullptr, nullptr);
  WaitForButton();
  // The window is left open here; Finish comes with a later event.
  return 1;
}
