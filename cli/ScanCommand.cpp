#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "Output.h"
#include "Host.h"
#include "ItemJson.h"
#include "Json.h"
#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"
#include "catalogue/MediaListCollection.h"
#include "engine/CollectionLoader.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/FileCause.h"

namespace {

constexpr const char* kName = "scan";

std::string Hex(Result result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(result));
  return text;
}

// Whether a list of the TEMP folder was scanned from folder; *list gets its
// file.
bool CataloguedIn(const std::string& temp, const std::string& folder, std::string* list) {
  if (!platform::FolderExists(temp.c_str())) return false;
  CMediaListCollection collection;
  LoadAll(collection, temp);
  std::string wanted = folder;
  RemoveBackslash(&wanted);
  for (const CMediaList& each : collection.lists()) {
    std::string scanned(FieldText(each.items.header.searchFolder, sizeof each.items.header.searchFolder));
    RemoveBackslash(&scanned);
    // Windows paths differ in letter case only when they name one folder.
    const bool same =
        scanned.size() == wanted.size() &&
        std::equal(scanned.begin(), scanned.end(), wanted.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    if (same) {
      *list = std::string(FieldText(each.items.header.savePath, sizeof each.items.header.savePath));
      return true;
    }
  }
  return false;
}

}  // namespace

// scan FOLDER: the creation scan of FOLDER, stored as a new media list in the
// TEMP folder of the settings; prints a summary as JSON.
int RunScan(const CommandArgs& args) {
  std::string hostFolder;
  int exitCode;
  bool quiet = false, again = false;
  if (!OneOperand(kName, args, "folder", "which folder?", &hostFolder, &exitCode,
                  {{"-q", "--quiet", &quiet}, {"--again", nullptr, &again}}))
    return exitCode;

  ConsoleMessages messages(kName);
  std::string folder, temp, error;
  if (!ToProgramPath(hostFolder, &folder, &error)) {
    std::fprintf(stderr, "velmodex-cli scan: %s\n", error.c_str());
    return kExitFailed;
  }
  if (!CatalogueTempFolder(&temp)) return kExitFailed;

  // A second list of the same folder makes every search find its items
  // twice; what the user wants is mostly a recheck.
  std::string catalogued;
  if (!again && CataloguedIn(temp, folder, &catalogued)) {
    const std::string list = HostPathOf(catalogued);
    std::fprintf(stderr,
                 "velmodex-cli scan: %s: already catalogued in %s; bring that list up to date with "
                 "\"velmodex-cli recheck %s\", or scan --again for a second list\n",
                 hostFolder.c_str(), list.c_str(), list.c_str());
    return kExitFailed;
  }

  CatchInterrupt();
  CMediaList working;
  JobListener listener(kName, quiet);
  if (!StartCreation(working, folder, &listener, &listener)) {
    std::fprintf(stderr, "velmodex-cli scan: the scan could not be started\n");
    return kExitFailed;
  }
  JobOf(working).worker.Join();
  const Result result = JobOf(working).result;
  if (result == kJobCancelled) {
    std::fprintf(stderr, "velmodex-cli scan: cancelled; nothing was stored\n");
    return kExitInterrupt;
  }
  if (result != kResultOk) {
    std::fprintf(stderr, "velmodex-cli scan: the scan failed (%s); nothing was stored\n", Hex(result).c_str());
    for (const ErrorLogEntry& entry : working.errorLog.entries())
      if (entry.code == result)
        std::fprintf(stderr, "  %s\n", platform::Cp932ToUtf8(FieldText(entry.message, sizeof entry.message)).c_str());
    listener.ReportFailedFolder();
    return kExitFailed;
  }

  std::string base;
  working.items.FileBaseName(&base);
  if (!platform::FolderExists(temp.c_str())) platform::CreateFolder(temp.c_str());
  // The save takes only a name no file has: another scan that took the name
  // meanwhile makes this one look for the next.
  std::string path;
  Result saved = kListFileError;
  for (int tries = 0; tries < 16; ++tries) {
    path = MakeUniqueFilePath(temp, base, "MLF");
    if (path.empty()) break;
    saved = working.items.Save(path.c_str());
    if (saved == kResultOk || working.items.lastFileError != platform::kFileAlreadyExists) break;
  }
  if (path.empty() || Failed(saved)) {
    platform::ShowMessage(platform::MessageKind::kError, "ﾒﾃﾞｨｱﾘｽﾄの作成に失敗しました。");
    return kExitFailed;
  }

  const Json skippedFiles = ReportSkippedFiles(kName, working.errorLog);
  const MediaListHeader& header = working.items.header;
  Json out = Json::Object();
  AddPath(&out, "path", path);
  out.Add("title", Json::String(platform::Cp932ToUtf8(FieldText(header.title, sizeof header.title))));
  AddPath(&out, "folder", folder);
  out.Add("files", Json::Number(listener.total))
      .Add("items", Json::Number(static_cast<std::int64_t>(working.items.GetCount())))
      .Add("skipped", Json::Number(listener.skipped + static_cast<std::int64_t>(working.errorLog.skipped().size())))
      .Add("skipped_files", skippedFiles);
  const std::string text = out.DumpLine();
  WriteOut(text);
  return kExitOk;
}
