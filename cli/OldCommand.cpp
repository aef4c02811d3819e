#include <cstdio>
#include <string>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "ItemJson.h"
#include "ListFiles.h"
#include "ListJson.h"
#include "Output.h"
#include "export/OldMediaList.h"
#include "platform/CodePage.h"

namespace {

constexpr const char* kName = "old";

}  // namespace

// old FILE.MFL...: reads each version 1.5 cache file as the conversion
// dialog does and reports its result and record count, one line a file;
// the dialog's failure message for each file that does not read.
int RunOld(const CommandArgs& args) {
  std::vector<std::string> hostFiles;
  CommandWords words(kName, args);
  while (words.Next()) {
    if (words.IsHelp()) return words.Usage();
    if (words.IsOption()) return words.UnknownOption();
    hostFiles.push_back(words.Word());
  }
  if (hostFiles.empty()) return CommandUsage(kName, "no cache file given");

  ConsoleMessages messages(kName);
  COldMediaList list;  // one scratch list for every file, as in the dialog
  int exit = kExitOk;
  for (const std::string& hostFile : hostFiles) {
    std::string path;
    if (!ProgramPathOrReport(hostFile, &path)) {
      exit = kExitFailed;
      continue;
    }
    const int failures = FailuresReported();
    const std::int32_t result = list.ReadFile(path.c_str());
    if (result != COldMediaList::kOk) {
      // A file error has been told with its file; the dialog's words then
      // add nothing.
      if (FailuresReported() == failures)
        ReportFailure(hostFile, "ﾒﾃﾞｨｱﾘｽﾄの読み込みに失敗しました。", ResultWords(static_cast<unsigned>(result)));
      exit = kExitFailed;
    }
    Json line = Json::Object();
    AddPath(&line, "path", path);
    line.Add("result", ResultJson(result)).Add("records", Json::Number(static_cast<std::int64_t>(list.records.size())));
    const std::string text = line.DumpLine();
    WriteOut(text);
  }
  return exit;
}
