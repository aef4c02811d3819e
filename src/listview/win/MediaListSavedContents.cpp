// The list view's saved contents and reference files: MLV.RT and PLV.RT
// from the last run, *.rt files saved and loaded by the user, the M3U
// export, and the presence check a loaded table goes through.
#include <windows.h>

#include "base/FileNameLines.h"
#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/RefFileResults.h"
#include "catalogue/MediaListCollection.h"
#include "listview/win/MediaListView.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "references/RefTableM3U.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

const char* const kCheckBusyMessage =
    "他の動作でｽﾚｯﾄﾞが動作中なためﾌｧｲﾙﾁｪｯｸに失敗しました。\nﾘｽﾄの復帰に失敗しました。";
const char* const kCheckFailedMessage = "ﾌｧｲﾙﾁｪｯｸに失敗しました。\nﾘｽﾄの復帰に失敗しました。";
const char* const kM3uFailedMessage = "\nM3Uﾌｧｲﾙの作成に失敗しました。";
const char* const kReferenceFilter = "Medialist files(*.rt)|*.rt|All files(*.*)|*.*||";
const char* const kM3uFilter = "M3U files(*.m3u)|*.m3u|All files(*.*)|*.*||";
const char* const kNoCp932NameQuestion = "次のﾌｧｲﾙはM3Uﾌｧｲﾙに書ける名前(ｺｰﾄﾞﾍﾟｰｼﾞ932の名前か短い名前)がありません。";
const char* const kWriteM3u8Question = "\nに UTF-8 の M3U8 ﾌｧｲﾙとして書き出しますか?";

// The UTF-8 playlist's name: ".m3u" becomes ".m3u8", another name gets it
// (whole paths: UTF-8 has no trail bytes to mistake for the letters).
std::string M3u8PathOf(const std::string& path) {
  const std::size_t n = path.size();
  if (n >= 4 && path[n - 4] == '.' && (path[n - 3] | 0x20) == 'm' && path[n - 2] == '3' && (path[n - 1] | 0x20) == 'u')
    return path + "8";
  return path + ".m3u8";
}

// The same items in the same order, whatever their selection marks.
bool SameItems(const CRefTable& a, const CRefTable& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (std::size_t i = 0; i < a.GetCount(); ++i)
    if (a[i].listId != b[i].listId || a[i].itemId != b[i].itemId) return false;
  return true;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesW(ui::Wide(path.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Asks for a file through the shell's dialog, starting in folder with the
// name pattern "*.<pattern>"; empty when the user cancels.
platform::WholePath AskForFile(HWND owner, bool save, const char* title, const char* filter, const char* extension,
                               const char* pattern, const std::string& folder) {
  ui::FileDialogRequest request;
  request.save = save;
  request.title = title;
  request.filter = filter;
  request.defaultExtension = extension;
  request.fileName = platform::WholePath{std::string("*.") + pattern};
  request.initialFolder = platform::WholePath{folder};
  request.overwritePrompt = save;
  ui::IFileDialogs* dialogs = ui::Tools().fileDialogs;
  return dialogs ? dialogs->Run(owner, request) : platform::WholePath();
}

}  // namespace

std::string CMediaListView::SavedContentsPath() const {
  std::string path(FieldText(settings_.record.tempFolder));
  AddBackslash(&path);
  return path + (viewId_ == ::ViewId::kPlayList ? "PLV." : "MLV.") + "RT";
}

LRESULT CMediaListView::CheckPresence(CRefTable* table) {
  ItemsRecord check{nullptr, table, nullptr};
  const LRESULT answer = notifier_.ToFrame(ViewNotifyCode::kPresenceCheck, &check);
  if (answer != ViewNotifyAnswer::kBusy && answer != ViewNotifyAnswer::kFailed) return ViewNotifyAnswer::kDone;
  ui::ShowMessage(platform::MessageKind::kError,
                  answer == ViewNotifyAnswer::kBusy ? kCheckBusyMessage : kCheckFailedMessage);
  return answer;
}

LRESULT CMediaListView::LoadReferenceFile(const std::string& path) {
  // Read aside: a file that fails leaves the work list for a restore.
  CRefTable loaded;
  const Result result = loaded.LoadFile(path.c_str());
  // A file of no references is an empty view saved (38 bytes), not a
  // failure: it shows as one.
  if (result != kRefFileEmpty) {
    if (Failed(result) || Failed(collection_.ResolveReferences(&loaded)) || loaded.IsEmpty())
      return ViewNotifyAnswer::kFailed;
    const LRESULT checked = CheckPresence(&loaded);
    if (checked != ViewNotifyAnswer::kDone) return checked;
  }
  workList_.Assign(loaded);
  Show(workList_, false);
  return ViewNotifyAnswer::kDone;
}

void CMediaListView::LoadSavedContents() {
  if (viewId_ != ::ViewId::kMediaList && viewId_ != ::ViewId::kPlayList) return;
  const std::string path = SavedContentsPath();
  // The stamp before the read: a write in between only keeps that file.
  if (platform::ReadFileStamp(path.c_str(), &savedStamp_) != platform::kFileOk) savedStamp_ = {};
  // The first start has none yet: nothing to report.
  if (FileExists(path)) {
    // A file whose items are all gone stays for a later start (a list on a
    // medium that comes back) unless the user changes the view.
    if (LoadReferenceFile(path) != ViewNotifyAnswer::kDone) keepSavedContents_ = true;
  }
  savedRows_.RemoveAll();
  rows_.Capture(&savedRows_);
}

void CMediaListView::StoreSavedContents() {
  if (keepSavedContents_) return;
  const std::string path = SavedContentsPath();
  // A first session has no TEMP folder until its first list: the rows go
  // there all the same.
  const std::string folder(FieldText(settings_.record.tempFolder));
  if (!folder.empty() && !platform::FolderExists(folder.c_str())) platform::CreateFolder(folder.c_str());
  // Each window's view writes its rows at its shutdown: the last one closed
  // wins only with rows it changed, else the other's stay.
  platform::FileStamp now;
  if (platform::ReadFileStamp(path.c_str(), &now) == platform::kFileOk && now != savedStamp_ &&
      SameItems(workList_, savedRows_))
    return;
  workList_.SaveFile(path.c_str());
}

// The reference files go by their code page 932 paths: a name code page
// 932 lacks by its short form (see ui::Cp932PathOf).
void CMediaListView::SaveList() {
  const platform::WholePath chosen = AskForFile(hwnd(), true, "ﾒﾃﾞｨｱﾘｽﾄの保存", kReferenceFilter, "RT", "rt",
                                                settings_.WholePath(SettingsPath::kPlayListSaveFolder));
  if (chosen.empty()) return;
  const std::string path = ui::Cp932PathOf(chosen);
  Capture();
  workList_.SaveFile(path.c_str());
}

void CMediaListView::LoadList() {
  const platform::WholePath chosen = AskForFile(hwnd(), false, "ﾒﾃﾞｨｱﾘｽﾄの読み込み", kReferenceFilter, "RT", "rt",
                                                settings_.WholePath(SettingsPath::kPlayListSaveFolder));
  if (chosen.empty()) return;
  const std::string path = ui::Cp932PathOf(chosen);
  if (LoadReferenceFile(path) == ViewNotifyAnswer::kDone)
    notifier_.ToPlayListCombo(ViewNotifyCode::kAddHistory, reinterpret_cast<LPARAM>(chosen.text.c_str()));
}

// Code page 932 as always, a whole path by its short form. A path without
// one would name no file there: the user may have the UTF-8 form instead,
// beside the chosen name, or nothing. The playlist itself, of any name, is
// written by its whole path.
void CMediaListView::ExportM3u() {
  platform::WholePath path = AskForFile(hwnd(), true, "M3U書き出し", kM3uFilter, "m3u", "m3u",
                                        settings_.WholePath(SettingsPath::kM3uSaveFolder));
  if (path.empty()) return;
  TakeRows(SelectedIndices(), false);
  M3uText text = M3uText::kCp932;
  if (const std::vector<std::string> lacking = M3uPathsWithoutCp932Form(workList_, false); !lacking.empty()) {
    const platform::WholePath utf8Path{M3u8PathOf(path.text)};
    const std::string question = platform::Cp932ToUtf8(kNoCp932NameQuestion) + FileNameLines(lacking) + "\n\n" +
                                 utf8Path.text + platform::Cp932ToUtf8(kWriteM3u8Question);
    if (ui::ShowWholeMessage(platform::MessageKind::kQuestion, question) != platform::MessageAnswer::kYes) return;
    path = utf8Path;
    text = M3uText::kWholeUtf8;
  }
  if (Failed(WriteM3U(workList_, path, false, false, text)))
    ui::ShowWholeMessage(platform::MessageKind::kPlain, path.text + platform::Cp932ToUtf8(kM3uFailedMessage));
}
