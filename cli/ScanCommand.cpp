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
#include "Output.h"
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

// The log's words for the job's failure (its entry of that code).
std::string FailureText(const CErrorLog& log, Result result) {
  for (const ErrorLogEntry& entry : log.entries())
    if (entry.code == result) return std::string(FieldText(entry.message, sizeof entry.message));
  return "the scan failed";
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
    ReportFailure("", error, "");
    return kExitFailed;
  }
  if (!CatalogueTempFolder(&temp)) return kExitFailed;

  // A second list of the same folder makes every search find its items
  // twice; what the user wants is mostly a recheck.
  std::string catalogued;
  if (!again && CataloguedIn(temp, wholeFolder.empty() ? platform::Cp932ToUtf8(folder) : wholeFolder, &catalogued)) {
    const std::string list = HostPathOf(catalogued);
    ReportFailure(hostFolder,
                  "already catalogued in " + list + "; bring that list up to date with \"velmodex-cli recheck " + list +
                      "\", or scan --again for a second list",
                  "");
    return kExitFailed;
  }

  CSystemData settings;
  if (!LoadToolSettings(&settings)) return kExitFailed;
  CatchInterrupt();
  CMediaList working;
  JobListener listener(kName, quiet);
  std::string hostPath = wholeFolder.empty() ? HostPathOf(folder) : HostPathOfWhole(wholeFolder);
  if (hostPath.empty()) hostPath = hostFolder;
  // A folder code page 932 cannot name is walked by its whole path.
  const JobPath root = wholeFolder.empty() ? JobPath(folder) : JobPath(folder, platform::WholePath{wholeFolder});
  // The records go to the TEMP folder as the files are read, where it is
  // there already; the save below names the file and puts it in place.
  CMediaItemList::SaveAhead ahead(platform::FolderExists(temp.c_str()) ? temp : std::string());
  if (!StartCreation(working, root, &listener, &listener, {}, ScansOtherFormats(settings.record), &ahead)) {
    ReportFailure(hostPath, "the scan could not be started", "");
    return kExitFailed;
  }
  JobOf(working).worker.Join();
  const Result result = JobOf(working).result;
  if (result == kJobCancelled) {
    ReportFailure(hostPath, "cancelled; nothing was stored", "");
    return kExitInterrupt;
  }
  if (result != kResultOk) {
    // The folder the walk could not list (the one given, or one below it)
    // and why; else the job's own words.
    if (!listener.ReportFailedFolder())
      ReportFailure(hostPath, FailureText(working.errorLog, result),
                    ResultWords(static_cast<unsigned>(result)) + ", nothing was stored");
    return kExitFailed;
  }

  std::string base;
  working.items.FileBaseName(&base);
  if (!platform::FolderExists(temp.c_str())) {
    // Said once, so that the user knows where the lists are and where the
    // other commands look for them.
    const int cause = platform::CreateFolder(temp.c_str());
    if (cause != 0 && !platform::FolderExists(temp.c_str())) {  // another scan may have made it meanwhile
      ReportFailure(HostPathOf(temp), "the TEMP folder cannot be made; nothing was stored", FileCauseWords(cause));
      return kExitFailed;
    }
    if (cause == 0)
      NoteOnce("velmodex-cli scan: made the TEMP folder " + HostPathOf(temp) + " for the media lists" +
               (UsingDefaultSettings() ? " (the default settings' TEMP folder; velmodex-cli settings init keeps them)"
                                       : ""));
  }
  // The save takes only a name no file has: another scan that took the name
  // meanwhile makes this one look for the next.
  std::string path;
  Result saved = kListFileError;
  for (int tries = 0; tries < 16; ++tries) {
    path = MakeUniqueFilePath(temp, base, "MLF");
    if (path.empty()) break;
    saved = working.items.Save(path.c_str(), &ahead);
    if (saved == kResultOk || working.items.lastFileError != platform::kFileAlreadyExists) break;
  }
  if (path.empty() || Failed(saved)) {
    platform::ShowMessage(platform::MessageKind::kError, "ﾒﾃﾞｨｱﾘｽﾄの作成に失敗しました。");
    return kExitFailed;
  }

  ReportSkippedFiles(kName, working.errorLog);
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
  // Every file the walk met is an item or one of the skipped files.
  out.Add("files", Json::Number(FilesMet(working.items)))
      .Add("items", Json::Number(static_cast<std::int64_t>(working.items.GetCount())))
      .Add("skipped", Json::Number(static_cast<std::int64_t>(working.items.passedOver.size())))
      .Add("skipped_files", PassedOverJson(working.items));
  const std::string text = out.DumpLine();
  WriteOut(text);
  return kExitOk;
}
