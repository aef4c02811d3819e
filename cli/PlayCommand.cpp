#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "ItemSource.h"
#include "Json.h"
#include "ListJson.h"
#include "Output.h"
#include "catalogue/MediaListCollection.h"
#include "player/PlayItems.h"

namespace {

constexpr const char* kName = "play";

}  // namespace

// play (LIST | --search TEXT [--field N]) [--add]: hands the playable items
// to the player of the settings (Velmodex.ini in the current folder, the
// defaults without one) as the list view's play all does, or adds them to
// its playlist with --add. The play counts go back into the list files when
// a player took the items.
int RunPlay(const CommandArgs& args) {
  ItemSource source;
  bool replace = true;
  CommandWords words(kName, args);
  while (words.Next()) {
    const std::string& arg = words.Word();
    std::string problem;
    // --help is taken after "--" too.
    if (arg == "--help" || arg == "-h") return words.Usage();
    if (source.TakeOption(words, &problem)) {
      if (!problem.empty()) return words.Usage(problem);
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

  std::vector<std::string> skipped;
  const PlayResult result =
      Play(settings, playable, replace, platform::WindowMessaging(), platform::ShellOpen, nullptr, &skipped);
  if (!skipped.empty()) ReportFailure("", PlaySkippedMessage(skipped), "");
  // Dispatch counts the items as it hands them over; when no player took
  // them, nothing was played and the lists stay as they were on disk.
  if (Failed(result)) {
    ReportFailure("", PlayResultMessage(result), ResultWords(static_cast<unsigned>(result)));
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
