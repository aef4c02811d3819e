#include <cstdio>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "ItemJson.h"
#include "ListFiles.h"
#include "ListJson.h"
#include "Output.h"
#include "base/results/RefFileResults.h"
#include "catalogue/RefTable.h"
#include "platform/CodePage.h"

namespace {

constexpr const char* kName = "refs";

// The program reports only file errors of a reference file (through the
// file layer's message); the other refusals get a plain description here.
const char* RefusalText(Result result) {
  switch (result) {
    case kRefFileBadMagic: return "not a reference list file (no Velmorandine_RefTableDatas)";
    case kRefFileBadTag: return "not a reference list file (no REFT)";
    case kRefFileBadVersion: return "unknown reference list version";
    default: return "the file was refused";
  }
}

}  // namespace

// refs FILE.rt: the result and the entries of a reference list file, one
// entry a line after the result line.
int RunRefs(const CommandArgs& args) {
  std::string hostFile;
  int exitCode;
  if (!OneOperand(kName, args, "file", "no reference file given", &hostFile, &exitCode)) return exitCode;
  std::string file;
  if (!ProgramPathOrReport(hostFile, &file)) return kExitFailed;

  ConsoleMessages messages(kName);  // a file error is shown by the reader itself
  CRefTable table;
  const Result result = table.LoadFile(file.c_str());
  // No references is an empty view saved, a file like any other: its load
  // result and a count of 0.
  if (Failed(result) && result != kRefFileEmpty) {
    if (result != kRefFileError)
      ReportFailure(hostFile, RefusalText(result), ResultWords(static_cast<unsigned>(result)));
    return kExitFailed;
  }
  Json head = Json::Object();
  AddPath(&head, "path", file);
  head.Add("result", ResultJson(result)).Add("count", Json::Number(static_cast<std::int64_t>(table.GetCount())));
  std::string out = head.DumpLine();
  for (const ItemRef& ref : table) {
    Json entry = Json::Object();
    entry.Add("list_id", GuidJson(ref.listId))
        .Add("item_id", GuidJson(ref.itemId))
        .Add("selected", Json::Number(ref.selected));
    out += entry.DumpLine();
  }
  WriteOut(out);
  return kExitOk;
}
