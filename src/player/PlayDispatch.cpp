#include "player/PlayDispatch.h"

#include <chrono>
#include <thread>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/PlayResults.h"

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
    case kResultOk: return nullptr;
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

std::string TempM3uPath(const char* folder) {
  std::string path = folder ? folder : "";
  AddBackslash(&path);
  path += CPlayDispatch::kTempM3uName;
  return path.size() < kMaxPath ? path : std::string();
}

bool QuoteArgument(const std::string& path, std::string* argument) {
  if (path.find('"') != std::string::npos) return false;
  *argument = "\"" + path + "\"";
  return true;
}

CPlayDispatch::CPlayDispatch(const CSystemData& settings, IPlayCatalogue& catalogue,
                             platform::IWindowMessaging& messaging, ShellOpenFunction shellOpen, SleepFunction sleep)
    : settings_(settings.record),
      catalogue_(catalogue),
      messaging_(messaging),
      shellOpen_(std::move(shellOpen)),
      sleep_(sleep ? std::move(sleep) : SleepFor) {}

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

std::string CPlayDispatch::HandOver(CMediaItem* item, std::size_t entry) {
  const std::string path = catalogue_.ResolvedPath(entry);
  catalogue_.MarkListModified(entry);
  item->MarkPlayed();
  return path;
}

PlayResult CPlayDispatch::WriteTempM3u(std::string* path) {
  const std::string folder = Field(settings_.tempFolder);
  if (folder.empty()) return kPlayNoTempFolder;
  *path = TempM3uPath(folder.c_str());
  // A path that does not fit cannot be written as the program builds it.
  if (path->empty()) return kPlayM3uFailed;
  return Failed(catalogue_.WriteM3u(path->c_str())) ? kPlayM3uFailed : kResultOk;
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
  // Only the first entry goes, playable or not.
  return OpenWithArgument(program, HandOver(items[0], 0));
}

PlayResult CPlayDispatch::StartAndWait(const std::string& program, const std::function<bool()>& find) {
  if (find()) return kResultOk;
  if (program.empty()) return kPlayNoProgramPath;
  if (ShellFailed(shellOpen_(program.c_str(), nullptr))) return kPlayStartFailed;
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
  for (std::size_t entry = 0; entry < items.size(); ++entry) {
    if (items[entry]->IsValid() && !channel.Plays(items[entry]->record)) {
      skipped_.push_back(catalogue_.ResolvedPath(entry));
      continue;
    }
    const std::string path = HandOver(items[entry], entry);
    if (!items[entry]->IsValid()) continue;
    // A name the player refuses still counts: it was handed over.
    channel.AddFile(path.c_str());
    ++added;
  }
  if (replace) channel.StartReplaced(added > 0);
  return added == 0 ? kPlayNothingPlayable : kResultOk;
}
