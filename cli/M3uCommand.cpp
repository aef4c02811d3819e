#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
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

// A name on one line of a message: each line break as "\r" or "\n".
std::string EscapedLine(const std::string& name) {
  std::string out;
  for (const char c : name) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

// The table's files as the host names them (their whole names), one a line
// in UTF-8, for the host's own players; files the host has no name for are
// counted in *unnamed and left out, and so are names with a line break,
// which go to *broken.
std::string HostPlaylist(const CRefTable& table, int* unnamed, std::vector<std::string>* broken) {
  std::string text;
  *unnamed = 0;
  for (const ItemRef& ref : table) {
    if (!ref.list) continue;
    const CMediaItem& item = ref.list->items.GetAt(ref.position);
    const std::string host =
        item.HasWholeText(WholeField::kFullPath)
            ? HostPathOfWhole(item.WholeText(WholeField::kFullPath))
            : HostPathOf(std::string(FieldText(item.record.fullPath, sizeof item.record.fullPath)));
    if (host.empty()) {
      ++*unnamed;
      continue;
    }
    if (HasLineBreak(host)) {
      broken->push_back(host);
      continue;
    }
    text += host + "\n";
  }
  return text;
}

}  // namespace

// m3u OUT.m3u (LIST | --search TEXT [--field N]): the items of a media list
// file, or those a search of every list finds, as an M3U playlist, as the
// list view's export writes it (playable or not, plays not counted).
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
  if (hostOut.empty()) return CommandUsage(kName, "an M3U file is needed");
  if (const std::string problem = source.Problem(); !problem.empty()) return CommandUsage(kName, problem);
  // A playlist of host paths is the UTF-8 kind, .m3u8, unless named so.
  if (hostPaths && std::filesystem::path(hostOut).extension().empty()) hostOut += ".m3u8";
  std::string out;
  if (!ProgramPathOrReport(hostOut, &out)) return kExitFailed;

  ConsoleMessages messages(kName);
  CMediaListCollection collection;
  CRefTable table;
  if (!source.Load(&collection, &table)) return kExitFailed;
  Result result = kResultOk;
  if (hostPaths) {
    int unnamed = 0;
    std::vector<std::string> broken;
    const std::string text = HostPlaylist(table, &unnamed, &broken);
    for (const std::string& name : broken)
      std::fprintf(stderr, "velmodex-cli m3u: %s: a name with a line break cannot be a playlist line; left out\n",
                   EscapedLine(name).c_str());
    if (unnamed > 0)
      std::fprintf(stderr, "velmodex-cli m3u: %d files are on no drive of the drive table and were left out\n",
                   unnamed);
    if (text.empty()) {
      result = kRefNothingWritten;
    } else if (platform::ReplaceFileContents(out, text.data(), text.size()) != platform::kFileOk) {
      result = kRefFileError;
    }
  } else {
    result = WriteM3U(table, out.c_str(), false, false);
  }
  if (Failed(result)) {
    ReportFailure(hostOut, "M3Uﾌｧｲﾙの作成に失敗しました。",
                  result == kRefNothingWritten || result == kRefFileEmpty ? "nothing to write"
                                                                          : ResultWords(static_cast<unsigned>(result)));
    return kExitFailed;
  }
  Json line = Json::Object();
  AddPath(&line, "path", out);
  line.Add("result", ResultJson(result)).Add("lines", Json::Number(static_cast<std::int64_t>(table.GetCount())));
  const std::string text = line.DumpLine();
  WriteOut(text);
  return kExitOk;
}
