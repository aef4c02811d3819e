#include "player/PlayDispatch.h"

#include <chrono>
#include <thread>

#include "base/FileNameLines.h"
#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/PlayResults.h"
#include "base/results/PlayerResults.h"
#include "platform/CodePage.h"
#include "platform/UserMessages.h"

namespace {

// The shell answers above 32 for success; 0 to 32 are its failures.
bool ShellFailed(int answer) { return answer <= 32; }

// A settings path, never read past its field.
std::string Field(const char (&field)[SystemDataRecord::kPathSize]) {
  return std::string(FieldText(field, sizeof field));
}

void SleepFor(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

const char* PlayResultMessage(PlayResult result) {
  switch (result) {
    case kResultOk:
    case kPlayNothingHandedOver: return nullptr;
    // Without a TEMP folder the temporary file cannot be made either.
    case kPlayM3uFailed:
    case kPlayNoTempFolder: return "ﾃﾝﾎﾟﾗﾘM3Uﾌｧｲﾙの作成に失敗しました。";
    case kPlayStartFailed: return "ﾌﾟﾚｰﾔの起動に失敗しました。";
    // The default way, which a fresh system cannot go: say where to choose another.
    case kPlayAssociationFailed:
      return "ﾌﾟﾚｰﾔの起動に失敗しました。\nM3Uﾌｧｲﾙに関連付けられたﾌﾟﾚｰﾔがありません。"
             "[ﾂｰﾙ]-[設定]の[ｼｽﾃﾑ]で使うﾌﾟﾚｰﾔを選んでください。";
    case kPlayEmptyList: return "再生するｱｲﾃﾑがありません。";
  }
  return "再生に失敗しました。";
}

std::string PlaySkippedMessage(const std::vector<std::string>& skipped) {
  if (skipped.empty()) return std::string();
  constexpr std::size_t kNamed = 5;
  std::string text = "SCMPXで再生できるのはMP3ﾌｧｲﾙだけです。次の " + std::to_string(skipped.size()) +
                     " 個のﾌｧｲﾙはSCMPXに渡しませんでした。";
  for (std::size_t i = 0; i < skipped.size() && i < kNamed; ++i) {
    const int slash = LastBackslash(skipped[i].c_str(), skipped[i].size());
    text += "\n" + skipped[i].substr(static_cast<std::size_t>(slash + 1));
  }
  if (skipped.size() > kNamed) text += "\nほか " + std::to_string(skipped.size() - kNamed) + " 個";
  return text;
}

std::string TempM3uPath(const char* folder, bool whole) {
  std::string path = folder ? folder : "";
  AddBackslash(&path);
  path += whole ? CPlayDispatch::kTempM3u8Name : CPlayDispatch::kTempM3uName;
  return path.size() < kMaxPath ? path : std::string();
}

std::string NotHandedOverMessage(const std::vector<std::string>& paths) {
  // Mostly a name the player cannot take and that has no short form; also
  // a name too long for SCMPX, or a player that went away meanwhile.
  return platform::Cp932ToUtf8("次のﾌｧｲﾙはﾌﾟﾚｰﾔに渡せませんでした。") + FileNameLines(paths);
}

bool QuoteArgument(const std::string& path, std::string* argument) {
  if (path.find('"') != std::string::npos) return false;
  *argument = "\"" + path + "\"";
  return true;
}

CPlayDispatch::CPlayDispatch(const CSystemData& settings, IPlayCatalogue& catalogue,
                             platform::IWindowMessaging& messaging, ShellOpenFunction shellOpen, SleepFunction sleep,
                             ShellOpenWithPathFunction shellOpenWithPath)
    : settings_(settings.record),
      catalogue_(catalogue),
      messaging_(messaging),
      shellOpen_(std::move(shellOpen)),
      sleep_(sleep ? std::move(sleep) : SleepFor),
      shellOpenWithPath_(std::move(shellOpenWithPath)) {}

PlayResult CPlayDispatch::Play(const std::vector<CMediaItem*>& items, bool replace) {
  skipped_.clear();
  if (items.empty()) return kPlayEmptyList;
  if (settings_.playerWord & PlayerWord::kUseM3uAssociation) return PlayByAssociation();
  if (const std::unique_ptr<IPlayerChannel> channel = MakePlayerChannel(settings_.playerWord, messaging_))
    return PlayThrough(*channel, items, replace);
  switch (settings_.playerWord & PlayerWord::kKindMask) {
    case PlayerWord::kKindOtherM3u: return PlayOtherWithM3u();
    case PlayerWord::kKindOtherFile: return PlayOtherWithFile(items);
  }
  return kPlayBadPlayerKind;
}

void CPlayDispatch::HandOver(CMediaItem* item, std::size_t entry) {
  catalogue_.MarkListModified(entry);
  item->MarkPlayed();
}

PlayResult CPlayDispatch::WriteTempM3u(std::string* path) {
  const std::string folder = Field(settings_.tempFolder);
  if (folder.empty()) return kPlayNoTempFolder;
  // A playlist with a path code page 932 lacks is written whole, in UTF-8,
  // under the extension that says so; one without stays as it always was.
  const bool whole = catalogue_.HasWholePaths();
  *path = TempM3uPath(folder.c_str(), whole);
  // A path that does not fit cannot be written as the program builds it.
  if (path->empty()) return kPlayM3uFailed;
  return Failed(catalogue_.WriteM3u(path->c_str(), whole)) ? kPlayM3uFailed : kResultOk;
}

PlayResult CPlayDispatch::OpenWithArgument(const std::string& program, const std::string& path) {
  std::string argument;
  if (!QuoteArgument(path, &argument)) return kPlayStartFailed;
  return ShellFailed(shellOpen_(program.c_str(), argument.c_str())) ? kPlayStartFailed : kResultOk;
}

PlayResult CPlayDispatch::PlayByAssociation() {
  std::string path;
  if (const PlayResult written = WriteTempM3u(&path); Failed(written)) return written;
  return ShellFailed(shellOpen_(path.c_str(), nullptr)) ? kPlayAssociationFailed : kResultOk;
}

PlayResult CPlayDispatch::PlayOtherWithM3u() {
  const std::string program = Field(settings_.otherPlayerM3uPath);
  if (program.empty()) return kPlayNoProgramPath;
  std::string path;
  if (const PlayResult written = WriteTempM3u(&path); Failed(written)) return written;
  return OpenWithArgument(program, path);
}

PlayResult CPlayDispatch::PlayOtherWithFile(const std::vector<CMediaItem*>& items) {
  const std::string program = Field(settings_.otherPlayerFilePath);
  if (program.empty()) return kPlayNoProgramPath;
  // Only the first entry goes, playable or not; a path code page 932 lacks
  // goes whole on the program's command line.
  const platform::WholePath whole = catalogue_.ResolvedWholePath(0);
  const PlayResult opened =
      whole.empty() ? OpenWithArgument(program, catalogue_.ResolvedPath(0))
                    : (ShellFailed(shellOpenWithPath_(program.c_str(), whole)) ? kPlayStartFailed : kResultOk);
  if (opened == kResultOk) HandOver(items[0], 0);
  return opened;
}

PlayResult CPlayDispatch::StartAndWait(const std::string& program, const std::function<bool()>& find) {
  // Looking first lets a running player be used even when no program path is set.
  if (find()) return kResultOk;
  if (program.empty()) return kPlayNoProgramPath;
  if (ShellFailed(shellOpen_(program.c_str(), nullptr))) return kPlayStartFailed;
  // Looks once right after the start and again after each sleep: 21 looks and 20 sleeps of 500 ms,
  // so about 10 seconds before giving up.
  for (int sleeps = 0; !find(); ++sleeps) {
    if (sleeps == kStartSleeps) return kPlayStartFailed;
    sleep_(kStartSleepMs);
  }
  return kResultOk;
}

PlayResult CPlayDispatch::PlayThrough(IPlayerChannel& channel, const std::vector<CMediaItem*>& items, bool replace) {
  if (const PlayResult started =
          StartAndWait(channel.ProgramPath(settings_), [&] { return channel.Find() == kResultOk; });
      Failed(started))
    return started;
  if (settings_.playerWord & PlayerWord::kBringWinampForward) channel.BringForward();
  if (replace) channel.BeginReplace();
  int added = 0;
  std::vector<std::string> refused;  // whole paths, UTF-8
  for (std::size_t entry = 0; entry < items.size(); ++entry) {
    if (items[entry]->IsValid() && !channel.Plays(items[entry]->record)) {
      skipped_.push_back(catalogue_.ResolvedPath(entry));
      continue;
    }
    if (!items[entry]->IsValid()) continue;
    if (Failed(AddTo(channel, entry))) {
      const platform::WholePath whole = catalogue_.ResolvedWholePath(entry);
      refused.push_back(whole.empty() ? platform::Cp932ToUtf8(catalogue_.ResolvedPath(entry)) : whole.text);
      continue;
    }
    HandOver(items[entry], entry);
    ++added;
  }
  if (replace) channel.StartReplaced(added > 0);
  if (!refused.empty()) platform::ShowWholeMessage(platform::MessageKind::kError, NotHandedOverMessage(refused));
  if (added > 0) return kResultOk;
  return refused.empty() ? kPlayNothingPlayable : kPlayNothingHandedOver;
}

Result CPlayDispatch::AddTo(IPlayerChannel& channel, std::size_t entry) {
  const platform::WholePath whole = catalogue_.ResolvedWholePath(entry);
  if (whole.empty()) return channel.AddFile(catalogue_.ResolvedPath(entry).c_str());
  const Result wide = channel.AddWholeFile(whole);
  if (wide != kPlayerNoSuchCommand) return wide;
  // A player of code page 932 names only opens the file by its short form,
  // asked now: the drive or the volume may differ from the scan's.
  std::string shortPath;
  if (!platform::ShortPathCp932(whole.text, &shortPath)) return kPlayerBadFileName;
  return channel.AddFile(shortPath.c_str());
}
