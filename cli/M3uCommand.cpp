#include <cstdio>
#include <string>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "ItemSource.h"
#include "ListFiles.h"
#include "ListJson.h"
#include "catalogue/MediaListCollection.h"
#include "catalogue/RefTable.h"
#include "platform/CodePage.h"
#include "references/RefTableM3U.h"

namespace {

constexpr const char* kName = "m3u";

}  // namespace

// m3u OUT.m3u (LIST | --search TEXT [--field N]): the items of a media list
// file, or those a search of every list finds, as an M3U playlist, as the
// list view's export writes it (playable or not, plays not counted).
int RunM3u(const CommandArgs& args) {
  std::string hostOut;
  ItemSource source;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string problem;
    if (arg == "--help" || arg == "-h") return CommandUsage(kName, "");
    if (source.TakeOption(args, &i, &problem)) {
      if (!problem.empty()) return CommandUsage(kName, problem);
    } else if (!arg.empty() && arg[0] == '-') {
      return CommandUsage(kName, "unknown option " + arg);
    } else if (hostOut.empty()) {
      hostOut = arg;
    } else if (!source.TakeList(arg)) {
      return CommandUsage(kName, "too many files");
    }
  }
  if (hostOut.empty()) return CommandUsage(kName, "an M3U file is needed");
  if (const std::string problem = source.Problem(); !problem.empty()) return CommandUsage(kName, problem);
  std::string out;
  if (!ProgramPathOrReport(hostOut, &out)) return kExitFailed;

  ConsoleMessages messages;
  CMediaListCollection collection;
  CRefTable table;
  if (!source.Load(kName, &collection, &table)) return kExitFailed;
  const Result result = WriteM3U(table, out.c_str(), false, false);
  if (Failed(result)) {
    platform::ShowMessage(platform::MessageKind::kError, out + "\nM3Uﾌｧｲﾙの作成に失敗しました。");
    std::fprintf(stderr, "(%s, result 0x%08x)\n", hostOut.c_str(), static_cast<unsigned>(result));
    return kExitFailed;
  }
  Json line = Json::Object();
  line.Add("file", Json::String(platform::Cp932ToUtf8(out)))
      .Add("result", ResultJson(result))
      .Add("lines", Json::Number(static_cast<std::int64_t>(table.GetCount())));
  const std::string text = line.DumpLine();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}
