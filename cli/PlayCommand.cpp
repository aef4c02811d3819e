#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "HostPlaylist.h"
#include "ItemSource.h"
#include "Json.h"
#include "ListJson.h"
#include "Output.h"
#include "base/TextField.h"
#include "base/results/PlayResults.h"
#include "base/results/RefFileResults.h"
#include "catalogue/MediaList.h"
#include "catalogue/MediaListCollection.h"
#include "platform/CodePage.h"
#include "platform/ReplacingFile.h"
#include "player/PlayItems.h"

namespace {

constexpr const char* kName = "play";

// The temporary playlist as m3u --host-paths writes it, for a player of the
// host: always the UTF-8 one, each file written counted as played.
class HostPathsCatalogue : public CRefTablePlayCatalogue {
 public:
  explicit HostPathsCatalogue(const CRefTable& table) : CRefTablePlayCatalogue(table), table_(table) {}

  bool HasWholePaths() override { return true; }
  Result WriteM3u(const char* path, bool) override {
    int unnamed = 0;
    std::vector<std::string> broken;
    std::vector<const ItemRef*> written;
    const std::string text = HostPlaylist(table_, &unnamed, &broken, &written);
    ReportLeftOut(kName, broken, unnamed);
    if (text.empty()) return kRefNothingWritten;
    if (platform::ReplaceFileContents(path, text.data(), text.size()) != platform::kFileOk) return kRefFileError;
    for (const ItemRef* ref : written) {
      ref->list->items.GetAt(ref->position).MarkPlayed();
      ref->list->items.SetModified();
    }
    return kResultOk;
  }

 private:
  const CRefTable& table_;
};

// The program path of the player the settings start, empty for none (the
// .m3u association, or a kind without its path).
std::string PlayerProgram(const SystemDataRecord& r) {
  if (r.playerWord & PlayerWord::kUseM3uAssociation) return "";
  switch (r.playerWord & PlayerWord::kKindMask) {
    case PlayerWord::kKindWinamp: return std::string(FieldText(r.winampPath, sizeof r.winampPath));
    case PlayerWord::kKindScmpx: return std::string(FieldText(r.scmpxPath, sizeof r.scmpxPath));
    case PlayerWord::kKindOtherM3u: return std::string(FieldText(r.otherPlayerM3uPath, sizeof r.otherPlayerM3uPath));
    case PlayerWord::kKindOtherFile: return std::string(FieldText(r.otherPlayerFilePath, sizeof r.otherPlayerFilePath));
  }
  return "";
}

// A play that found no player says which setting mends it, in the tool's
// own words.
std::string PlayFailureCause(PlayResult result, const SystemDataRecord& r) {
  const std::string words = ResultWords(static_cast<unsigned>(result));
  static const char* const kPathSettings[] = {"winampPath", "scmpxPath", "otherPlayerM3uPath", "otherPlayerFilePath"};
  if (result == kPlayNoProgramPath)
    return std::string("no player program is set: velmodex-cli settings set ") +
           kPathSettings[(r.playerWord & PlayerWord::kKindMask) & 3] + " PROGRAM, " + words;
  if (result == kPlayAssociationFailed)
    return "no program opens .m3u files here: velmodex-cli settings set playerKind other-file and "
           "otherPlayerFilePath PROGRAM (or other-m3u and otherPlayerM3uPath), " +
           words;
  return words;
}

}  // namespace

// play (LIST | --search TEXT [--field FIELD]) [--add] [--host-paths]: hands the
// playable items to the player of the settings (Velmodex.ini in the current
// folder, the defaults without one) as the list view's play all does, or
// adds them to its playlist with --add; --host-paths writes the temporary
// playlist with the host's paths in UTF-8. The play counts go back into the
// list files when a player took the items.
int RunPlay(const CommandArgs& args) {
  ItemSource source;
  bool replace = true, hostPaths = false;
  CommandWords words(kName, args);
  while (words.Next()) {
    const std::string& arg = words.Word();
    std::string problem;
    // --help and --host-paths are taken after "--" too.
    if (arg == "--help" || arg == "-h") return words.Usage();
    if (source.TakeOption(words, &problem)) {
      if (!problem.empty()) return words.Usage(problem);
    } else if (arg == "--host-paths" && HostHasOwnPaths()) {
      hostPaths = true;
    } else if (words.Is("--add")) {
      replace = false;
    } else if (words.IsOption()) {
      return words.UnknownOption();
    } else if (!source.TakeList(arg)) {
      return words.Usage("more than one list");
    }
  }
  if (const std::string problem = source.Problem(); !problem.empty()) return CommandUsage(kName, problem);

  ConsoleMessages messages(kName);
  CSystemData settings;
  if (!LoadToolSettings(&settings)) return kExitFailed;
  CMediaListCollection collection;
  CRefTable found;
  if (!source.Load(&collection, &found)) return kExitFailed;
  // The view hands over only the rows that can be played, and nothing when
  // none is left.
  CRefTable playable;
  for (const ItemRef& ref : found)
    if (ref.list->items.GetAt(ref.position).IsValid()) playable.AddTail(ref);

  // A player the host cannot start is said as such, before any playlist
  // is written or play counted (with nothing to play, that is said first).
  if (const std::string program = PlayerProgram(settings.record); !program.empty() && !playable.IsEmpty()) {
    if (const std::string cause = HostProgramProblem(program); !cause.empty()) {
      const std::string host = HostPathOf(program);
      ReportFailure(host.empty() ? platform::Cp932ToUtf8(program) : host, PlayResultMessage(kPlayStartFailed), cause);
      return kExitFailed;
    }
  }
  std::vector<std::string> skipped;
  PlayResult result;
  if (hostPaths) {
    HostPathsCatalogue catalogue(playable);
    CPlayDispatch dispatch(settings, catalogue);
    result = dispatch.Play(catalogue.items(), replace);
    skipped = dispatch.skipped();
  } else {
    result = Play(settings, playable, replace, platform::WindowMessaging(), platform::ShellOpen, nullptr, &skipped);
  }
  if (!skipped.empty()) ReportFailure("", PlaySkippedMessage(skipped), "");
  // Dispatch counts the items as it hands them over; when no player took
  // them, nothing was played and the lists stay as they were on disk.
  if (Failed(result)) {
    ReportFailure("", PlayResultMessage(result), PlayFailureCause(result, settings.record));
    return kExitFailed;
  }
  // The player has the items: their plays are saved whatever another
  // program wrote meanwhile, merged with it.
  ToolConflicts conflicts(kName);
  const bool saved = collection.SaveModified(conflicts);
  Json line = Json::Object();
  line.Add("result", ResultJson(result))
      .Add("found", Json::Number(static_cast<std::int64_t>(found.GetCount())))
      .Add("playable", Json::Number(static_cast<std::int64_t>(playable.GetCount())))
      .Add("skipped", Json::Number(static_cast<std::int64_t>(skipped.size())))
      .Add("saved", Json::Bool(saved));
  const std::string text = line.DumpLine();
  WriteOut(text);
  return saved ? kExitOk : kExitFailed;
}
