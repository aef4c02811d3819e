#include <cstdio>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "ItemJson.h"
#include "ListFiles.h"
#include "ListJson.h"
#include "Output.h"
#include "catalogue/MediaList.h"
#include "platform/CodePage.h"

namespace {

constexpr const char* kName = "dump";

}  // namespace

// dump FILE.MLF: the load result and header on the first line (its "kind"
// is "header"), then the record of each item. A file the program refuses
// gets the program's own message and a non-zero exit.
int RunDump(const CommandArgs& args) {
  std::string hostFile;
  int exitCode;
  if (!OneOperand(kName, args, "file", "no media list file given", &hostFile, &exitCode)) return exitCode;
  std::string file;
  ConsoleMessages messages(kName);
  CMediaList media;
  if (!LoadList(hostFile, &media, &file)) return kExitFailed;
  CMediaItemList& list = media.items;

  Json head = Json::Object();
  head.Add("kind", Json::String("header"));
  AddPath(&head, "path", file);
  head.Add("result", ResultJson(kResultOk)).Add("header", ListHeaderJson(list));
  std::string out = head.DumpLine();
  ItemOrigin origin;
  origin.list = &list;
  for (ItemPosition at = list.GetHeadPosition(); !list.IsEnd(at);) {
    out += ItemRecordJson(list.GetNext(at), origin).DumpLine();
    if (out.size() > 1 << 16) {
      if (!WriteOut(out)) return kExitFailed;
      out.clear();
    }
  }
  WriteOut(out);
  return kExitOk;
}
