#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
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
#include "settings/SystemData.h"

namespace {

constexpr const char* kName = "scan";

std::string Hex(Result result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(result));
  return text;
}

// Whether a list of the TEMP folder was scanned from folder (its whole path,
// UTF-8); *list gets its file.
bool CataloguedIn(const std::string& temp, const std::string& folder, std::string* list) {
  if (!platform::FolderExists(temp.c_str())) return false;
  CMediaListCollection collection;
  LoadAll(collection, temp);
  std::string wanted = folder;
  while (wanted.size() > 3 && wanted.back() == '\\') wanted.pop_back();
  for (const CMediaList& each : collection.lists()) {
    std::string scanned = each.items.WholeSearchFolder();
    while (scanned.size() > 3 && scanned.back() == '\\') scanned.pop_back();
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
  std::string folder, wholeFolder, temp, error;
  if (!ToProgramPath(hostFolder, &folder, &error, &wholeFolder)) {
    std::fprintf(stderr, "velmodex-cli scan: %s\n", error.c_str());
    return kExitFailed;
  }
  if (!CatalogueTempFolder(&temp)) return kExitFailed;

  // A second list of the same folder makes every search find its items
  // twice; what the user wants is mostly a recheck.
  std::string catalogued;
  if (!again && CataloguedIn(temp, wholeFolder.empty() ? platform::Cp932ToUtf8(folder) : wholeFolder, &catalogued)) {
    const std::string list = HostPathOf(catalogued);
    std::fprintf(stderr,
                 "velmodex-cli scan: %s: already catalogued in %s; bring that list up to date with "
                 "\"velmodex-cli recheck %s\", or scan --again for a second list\n",
                 hostFolder.c_str(), list.c_str(), list.c_str());
    return kExitFailed;
  }

  CSystemData settings;
  if (!LoadToolSettings(&settings)) return kExitFailed;
  CatchInterrupt();
  CMediaList working;
  JobListener listener(kName, quiet);
  // A folder code page 932 cannot name is walked by its whole path.
  const JobPath root = wholeFolder.empty() ? JobPath(folder) : JobPath(folder, platform::WholePath{wholeFolder});
  if (!StartCreation(working, root, &listener, &listener, {}, ScansOtherFormats(settings.record))) {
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
  Json out = Json::Object();
  AddPath(&out, "path", path);
  out.Add("title", Json::String(working.items.WholeTitle()));
  if (wholeFolder.empty()) {
    AddPath(&out, "folder", folder);
  } else {
    out.Add("folder", Json::String(wholeFolder));
    const std::string host = HostPathOfWhole(wholeFolder);
    out.Add("host_folder", host.empty() ? Json::Null() : Json::String(host));
  }
  out.Add("files", Json::Number(listener.total))
      .Add("items", Json::Number(static_cast<std::int64_t>(working.items.GetCount())))
      .Add("skipped", Json::Number(listener.skipped + static_cast<std::int64_t>(working.errorLog.skipped().size())))
      .Add("skipped_files", skippedFiles);
  const std::string text = out.DumpLine();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}
