#include <cstdio>
#include <string>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "ListFiles.h"
#include "ListJson.h"
#include "catalogue/MediaList.h"
#include "platform/CodePage.h"
#include "references/RefTable.h"

namespace {

constexpr const char* kName = "m3u";

}  // namespace

// m3u OUT.m3u LIST: every item of a media list file as an M3U playlist, as
// the list view's export writes it (playable or not, plays not counted).
int RunM3u(const CommandArgs& args) {
  std::string hostOut, hostList;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return CommandUsage(kName, "");
    if (!arg.empty() && arg[0] == '-') return CommandUsage(kName, "unknown option " + arg);
    if (hostOut.empty()) {
      hostOut = arg;
    } else if (hostList.empty()) {
      hostList = arg;
    } else {
      return CommandUsage(kName, "too many files");
    }
  }
  if (hostList.empty()) return CommandUsage(kName, "an M3U file and a media list file are needed");
  std::string out, list;
  if (!ProgramPathOrReport(hostOut, &out) || !ProgramPathOrReport(hostList, &list)) return kExitFailed;

  ConsoleMessages messages;
  CMediaList media;
  if (!LoadListFile(hostList, list, &media.items)) return kExitFailed;
  CRefTable table;
  for (ItemPosition at = media.items.GetHeadPosition(); !media.items.IsEnd(at); ++at) {
    ItemRef ref;
    ref.position = at;
    ref.list = &media;
    ref.itemId = at->record.itemId;
    ref.listId = media.items.header.listId;
    table.AddTail(ref);
  }
  const Result result = table.WriteM3U(out.c_str(), false, false);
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
