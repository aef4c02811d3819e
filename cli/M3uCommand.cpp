#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "HostPlaylist.h"
#include "ItemJson.h"
#include "ItemSource.h"
#include "ListFiles.h"
#include "ListJson.h"
#include "Output.h"
#include "base/TextField.h"
#include "base/results/RefFileResults.h"
#include "catalogue/MediaListCollection.h"
#include "catalogue/RefTable.h"
#include "platform/CodePage.h"
#include "platform/ReplacingFile.h"
#include "references/RefTableM3U.h"

namespace {

constexpr const char* kName = "m3u";

}  // namespace

// m3u OUT.m3u (LIST | --search TEXT [--field FIELD]): the items of a media list
// file, or those a search of every list finds, as an M3U playlist, as the
// list view's export writes it (playable or not, plays not counted); OUT "-"
// is standard output.
int RunM3u(const CommandArgs& args) {
  std::string hostOut;
  ItemSource source;
  bool hostPaths = false;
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
    } else if (words.IsOption()) {
      return words.UnknownOption();
    } else if (hostOut.empty()) {
      hostOut = arg;
    } else if (!source.TakeList(arg)) {
      return words.Usage("too many files");
    }
  }
  if (hostOut.empty()) return CommandUsage(kName, "an M3U file (or -) is needed");
  if (const std::string problem = source.Problem(); !problem.empty()) return CommandUsage(kName, problem);
  const bool toStdout = hostOut == "-";
  // A playlist of host paths is the UTF-8 kind, .m3u8, unless named so.
  if (hostPaths && !toStdout && std::filesystem::path(hostOut).extension().empty()) hostOut += ".m3u8";
  std::string out;
  if (!toStdout && !ProgramPathOrReport(hostOut, &out)) return kExitFailed;

  ConsoleMessages messages(kName);
  CMediaListCollection collection;
  CRefTable table;
  if (!source.Load(&collection, &table)) return kExitFailed;
  int unnamed = 0;
  std::vector<std::string> broken;
  const std::string text =
      hostPaths ? HostPlaylist(table, &unnamed, &broken) : M3uLines(table, M3uText::kCp932, &broken);
  if (!hostPaths)
    for (std::string& name : broken) name = platform::Cp932ToUtf8(name);
  ReportLeftOut(kName, broken, unnamed);
  if (text.empty()) {
    ReportFailure(toStdout ? "" : hostOut, "M3Uﾌｧｲﾙの作成に失敗しました。", "nothing to write");
    return kExitFailed;
  }
  if (toStdout) {
    WriteOut(text);
    return kExitOk;
  }
  const int cause = platform::ReplaceFileContents(out, text.data(), text.size(), platform::FileOwner::kUser);
  if (cause != platform::kFileOk) {
    ReportFailure(hostOut, "M3Uﾌｧｲﾙの作成に失敗しました。", FileCauseWords(cause));
    return kExitFailed;
  }
  Json line = Json::Object();
  AddPath(&line, "path", out);
  line.Add("result", ResultJson(kResultOk)).Add("lines", Json::Number(static_cast<std::int64_t>(table.GetCount())));
  WriteOut(line.DumpLine());
  return kExitOk;
}
