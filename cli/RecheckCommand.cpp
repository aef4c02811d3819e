#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "ItemJson.h"
#include "Json.h"
#include "ListFiles.h"
#include "Output.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/FileCheckResults.h"
#include "base/results/ListFileResults.h"
#include "catalogue/ListMerge.h"
#include "catalogue/MediaList.h"
#include "engine/EngineJob.h"
#include "engine/PresenceCheck.h"
#include "engine/Recheck.h"
#include "platform/CodePage.h"
#include "platform/Event.h"
#include "platform/FileCause.h"
#include "settings/SystemData.h"

namespace {

// What LoadListArgument answers when the command goes on.
constexpr int kGoOn = -1;

// Parses "LIST" with the command's flags and loads the list, locating its
// medium as the program does on load. kGoOn, or the exit code of a usage
// (--help included) or of a list that cannot be loaded.
int LoadListArgument(const char* name, const CommandArgs& args, std::initializer_list<CommandFlag> flags,
                     CMediaList* list, std::string* path) {
  std::string hostFile;
  int exitCode;
  if (!OneOperand(name, args, "list", "which list file?", &hostFile, &exitCode, flags)) return exitCode;
  if (!LoadList(hostFile, list, path)) return kExitFailed;
  return kGoOn;
}

Json LogJson(const CErrorLog& log) {
  Json entries = Json::Array();
  for (const ErrorLogEntry& entry : log.entries()) {
    Json line = Json::Object();
    line.Add("code", HexJson(static_cast<std::uint32_t>(entry.code)))
        .Add("message", FieldJson(entry.message, sizeof entry.message));
    AddPath(&line, "path", std::string(FieldText(entry.file, sizeof entry.file)));
    entries.Push(line);
  }
  return entries;
}

// Why the recheck of list ended with result, in one line.
void ReportRecheckFailure(const CMediaList& list, Result result) {
  const MediaListHeader& header = list.items.header;
  // The folder by its whole path where the list keeps one.
  const std::string folder = list.items.WholeSearchFolder();
  const std::string host = HostPathOfWhole(folder).empty() ? folder : HostPathOfWhole(folder);
  if (result == kRecheckNoIdList) {
    ReportFailure(host, "the list's folder cannot be read; the list was left as it was",
                  (header.listFlags & ListFlag::kRemovable) ? "its disc is in no drive"
                                                            : "it is gone: moved, renamed or deleted");
    return;
  }
  std::string text = "the recheck failed";
  for (const ErrorLogEntry& entry : list.errorLog.entries())
    if (entry.code == result) text = std::string(FieldText(entry.message, sizeof entry.message));
  ReportFailure(host, text + "; the list was left as it was", ResultWords(static_cast<unsigned>(result)));
}

int Print(const Json& out) {
  const std::string text = out.DumpLine();
  WriteOut(text);
  return kExitOk;
}

}  // namespace

// recheck LIST [--force] [-q]: brings the list up to date with its folder, as the
// program's list modify (--force: every file is read again); the list file
// is replaced only when the recheck succeeds. The log goes to Log.txt in
// the TEMP folder.
int RunRecheck(const CommandArgs& args) {
  ConsoleMessages messages("recheck");
  CMediaList source;
  bool force = false, quiet = false;
  std::string path, temp;
  if (const int status =
          LoadListArgument("recheck", args, {{"--force", nullptr, &force}, {"-q", "--quiet", &quiet}}, &source, &path);
      status != kGoOn)
    return status;
  if (!CatalogueTempFolder(&temp)) return kExitFailed;
  CSystemData settings;
  if (!LoadToolSettings(&settings)) return kExitFailed;
  // Read everything: also the files left out before, as if new.
  if (force) {
    source.items.SetItemFlags(ItemFlag::kRereadRequested, 0);
    source.items.passedOver.clear();
  }

  // The loaded list is the working copy: it is saved only when the recheck
  // succeeds, and the job builds its key maps at the end.
  const std::size_t before = source.items.GetCount();
  CMediaList& working = source;
  platform::Event ended;
  // The listener skips a file whose re-read fails: it keeps its item.
  CatchInterrupt();
  JobListener listener("recheck", quiet);
  if (!StartRecheck(working, &listener, &listener, &ended, {}, ScansOtherFormats(settings.record))) {
    ReportFailure(HostPathOf(path), "the recheck could not be started", "");
    return kExitFailed;
  }
  ended.Wait(platform::Event::kInfinite);
  JobOf(working).worker.Join();
  const Result result = JobOf(working).result;
  working.errorLog.WriteFile(temp + "\\Log.txt");
  if (result == kJobCancelled) {
    ReportFailure(HostPathOf(path), "cancelled; the list was left as it was", "");
    return kExitInterrupt;
  }
  if (result != kResultOk && !listener.ReportFailedFolder()) ReportRecheckFailure(working, result);
  if (result == kResultOk) {
    working.items.header.listFlags |= ListFlag::kModified;
    // Plays or changes another program saved while the job ran are merged
    // with what it found.
    ToolConflicts conflicts("recheck");
    MergeReport report;
    const Result saved = SaveMerging(working, path.c_str(), conflicts, &report);
    if (saved == kListFileChanged) {
      if (!report.deleted)
        ReportFailure(HostPathOf(path), "the recheck was not saved; the file is as the other program left it",
                      FileCauseWords(platform::kFileChangedSinceRead));
      return kExitFailed;
    }
    // A save that fails has said why, naming the file.
    if (Failed(saved)) return kExitFailed;
    ReportSkippedFiles("recheck", working.errorLog);
  }
  Json out = Json::Object();
  AddPath(&out, "path", path);
  out.Add("result", HexJson(static_cast<std::uint32_t>(result)))
      .Add("items_before", Json::Number(static_cast<std::int64_t>(before)))
      .Add("items", Json::Number(static_cast<std::int64_t>(result == kResultOk ? working.items.GetCount() : before)))
      .Add("skipped_files", PassedOverJson(working.items))
      .Add("log", LogJson(working.errorLog));
  const int status = Print(out);
  return result == kResultOk ? status : kExitFailed;
}

// check LIST: the presence check of the list's items; prints the missing and
// the changed files.
int RunCheck(const CommandArgs& args) {
  ConsoleMessages messages("check");
  CMediaList list;
  std::string path;
  if (const int status = LoadListArgument("check", args, {}, &list, &path); status != kGoOn) return status;
  platform::Event ended;
  if (!StartPresenceCheck(list, nullptr, nullptr, nullptr, &ended)) {
    ReportFailure(HostPathOf(path), "the check could not be started", "");
    return kExitFailed;
  }
  ended.Wait(platform::Event::kInfinite);
  JobOf(list).worker.Join();
  Json missing = Json::Array(), changed = Json::Array();
  for (ItemPosition position = list.items.GetHeadPosition(); !list.items.IsEnd(position);) {
    const CMediaItem& item = list.items.GetNext(position);
    Json file = Json::Object();
    AddPath(&file, "path", std::string(FieldText(item.record.fullPath, sizeof item.record.fullPath)));
    if (item.record.flags & ItemFlag::kMissing)
      missing.Push(file);
    else if (item.record.flags & ItemFlag::kTimeChanged)
      changed.Push(file);
  }
  Json out = Json::Object();
  AddPath(&out, "path", path);
  out.Add("result", HexJson(static_cast<std::uint32_t>(JobOf(list).result)))
      .Add("items", Json::Number(static_cast<std::int64_t>(list.items.GetCount())))
      .Add("missing", missing)
      .Add("changed", changed);
  const int status = Print(out);
  return status == kExitOk && missing.size() > 0 ? kExitMissing : status;
}
