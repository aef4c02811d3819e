/*
 * Lists the media lists of the TEMP folder by their headers, without loading items. RunLists finds
 * the folder, reads every header into a vector and only then prints, so a folder that cannot be
 * read yields no JSON lines. MediaListJson makes each line from the header's fixed fields.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "ItemJson.h"
#include "Json.h"
#include "Output.h"
#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "engine/CollectionLoader.h"
#include "platform/CodePage.h"

namespace {

// The first match wins: flags with both kRemovable and kNetwork set give "removable". With none of
// the five set the kind is "unknown".
const char* KindOf(std::uint32_t flags) {
  if (flags & ListFlag::kRemovable) return "removable";
  if (flags & ListFlag::kFixed) return "fixed";
  if (flags & ListFlag::kNetwork) return "network";
  if (flags & ListFlag::kRamDisk) return "ramdisk";
  if (flags & ListFlag::kOtherDrive) return "other";
  return "unknown";
}

Json Text(const char* field, std::size_t size) { return Json::String(platform::Cp932ToUtf8(FieldText(field, size))); }

Json MediaListJson(const MediaListHeader& h) {
  Json out = Json::Object();
  out.Add("title", Text(h.title, sizeof h.title))
      .Add("items", Json::Number(static_cast<std::int64_t>(h.itemCount)))
      .Add("kind", Json::String(KindOf(h.listFlags)))
      .Add("flags", HexJson(h.listFlags));
  // Each call adds two members, here "folder" and "host_folder".
  AddPath(&out, "folder", std::string(FieldText(h.searchFolder, sizeof h.searchFolder)));
  AddPath(&out, "path", std::string(FieldText(h.savePath, sizeof h.savePath)));
  return out;
}

}  // namespace

// lists: every media list of the TEMP folder, one JSON line each, from its
// header alone. Files whose header cannot be read are reported with the
// program's message and left out.
int RunLists(const CommandArgs& args) {
  // The command takes no arguments, so the first one ends it, either with the help or with a usage
  // error.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return CommandUsage("lists", "");
    return CommandUsage("lists", "unexpected " + arg);
  }
  ConsoleMessages messages("lists");
  std::string temp;
  if (!CatalogueTempFolder(&temp)) return kExitFailed;
  std::vector<MediaListHeader> headers;
  // Nothing catalogued is a success with no output, and is settled before the load, whose failure
  // is reported as an unreadable folder.
  if (NothingCataloguedYet(temp)) return kExitOk;
  if (!LoadAllHeaders(temp, &headers)) {
    ReportTempFolderUnreadable(temp);
    return kExitFailed;
  }
  for (const MediaListHeader& header : headers) WriteOut(MediaListJson(header).DumpLine());
  return kExitOk;
}
