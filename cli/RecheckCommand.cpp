#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "ItemJson.h"
#include "Json.h"
#include "base/TextField.h"
#include "base/results/FileCheckResults.h"
#include "catalogue/MediaList.h"
#include "engine/EngineJob.h"
#include "engine/MediumLocation.h"
#include "engine/PresenceCheck.h"
#include "engine/Recheck.h"
#include "platform/CodePage.h"
#include "platform/Event.h"
#include "readers/GenreTable.h"

namespace {

std::string Hex(Result result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(result));
  return text;
}

// Parses "LIST [--force]" (force only where allowed) and loads the list,
// locating its medium as the program does on load.
int LoadListArgument(const char* name, const CommandArgs& args, bool allowForce, CMediaList* list, bool* force,
                     std::string* path) {
  std::string hostFile;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return CommandUsage(name, "");
    if (allowForce && arg == "--force") {
      *force = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return CommandUsage(name, "unknown option " + arg);
    } else if (!hostFile.empty()) {
      return CommandUsage(name, "more than one list");
    } else {
      hostFile = arg;
    }
  }
  if (hostFile.empty()) return CommandUsage(name, "which list file?");
  std::string error;
  if (!ToProgramPath(hostFile, path, &error)) {
    std::fprintf(stderr, "velmodex-cli %s: %s\n", name, error.c_str());
    return kExitFailed;
  }
  // A list of the first version takes its genre names from genres.txt here.
  CGenreTable genres;
  const Result loaded = list->items.Load(path->c_str(), genres.Load() ? &genres : nullptr);
  if (loaded != kResultOk) {
    std::fprintf(stderr, "velmodex-cli %s: %s cannot be loaded (%s, file cause %d)\n", name, hostFile.c_str(),
                 Hex(loaded).c_str(), list->items.lastFileError);
    return kExitFailed;
  }
  list->BuildKeyMaps();
  Locate(*list, true);
  return kExitOk;
}

Json LogJson(const CErrorLog& log) {
  Json entries = Json::Array();
  for (const ErrorLogEntry& entry : log.entries()) {
    Json line = Json::Object();
    line.Add("code", HexJson(static_cast<std::uint32_t>(entry.code)))
        .Add("message", FieldJson(entry.message, sizeof entry.message))
        .Add("file", FieldJson(entry.file, sizeof entry.file));
    entries.Push(line);
  }
  return entries;
}

int Print(const Json& out) {
  const std::string text = out.Dump();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace

// recheck LIST [--force]: brings the list up to date with its folder, as the
// program's list modify (--force: every file is read again); the list file
// is replaced only when the recheck succeeds. The log goes to Log.txt in
// the TEMP folder.
int RunRecheck(const CommandArgs& args) {
  ConsoleMessages messages;
  CMediaList source;
  bool force = false;
  std::string path, temp;
  if (const int status = LoadListArgument("recheck", args, true, &source, &force, &path)) return status;
  if (!CatalogueTempFolder(&temp)) return kExitFailed;
  if (force) source.items.SetItemFlags(ItemFlag::kRereadRequested, 0);

  CMediaList working;
  working.CopyFrom(source);
  platform::Event ended;
  // No receiver: a file whose re-read fails keeps its item (see Recheck.cpp).
  if (!StartRecheck(working, nullptr, nullptr, &ended)) {
    std::fprintf(stderr, "velmodex-cli recheck: the recheck could not be started\n");
    return kExitFailed;
  }
  ended.Wait(platform::Event::kInfinite);
  JobOf(working).worker.Join();
  const Result result = JobOf(working).result;
  working.errorLog.WriteFile(temp + "\\Log.txt");
  if (result == kResultOk) {
    working.items.header.listFlags |= ListFlag::kModified;
    if (Failed(working.items.Save(path.c_str()))) {
      std::fprintf(stderr, "velmodex-cli recheck: the list could not be saved (file cause %d)\n",
                   working.items.lastFileError);
      return kExitFailed;
    }
  }
  Json out = Json::Object();
  out.Add("path", Json::String(platform::Cp932ToUtf8(path)))
      .Add("result", HexJson(static_cast<std::uint32_t>(result)))
      .Add("items_before", Json::Number(static_cast<std::int64_t>(source.items.GetCount())))
      .Add("items", Json::Number(static_cast<std::int64_t>(result == kResultOk ? working.items.GetCount()
                                                                               : source.items.GetCount())))
      .Add("log", LogJson(working.errorLog));
  const int status = Print(out);
  return result == kResultOk ? status : kExitFailed;
}

// check LIST: the presence check of the list's items; prints the missing and
// the changed files.
int RunCheck(const CommandArgs& args) {
  ConsoleMessages messages;
  CMediaList list;
  bool force = false;
  std::string path;
  if (const int status = LoadListArgument("check", args, false, &list, &force, &path)) return status;
  platform::Event ended;
  if (!StartPresenceCheck(list, nullptr, nullptr, nullptr, &ended)) {
    std::fprintf(stderr, "velmodex-cli check: the check could not be started\n");
    return kExitFailed;
  }
  ended.Wait(platform::Event::kInfinite);
  JobOf(list).worker.Join();
  Json missing = Json::Array(), changed = Json::Array();
  for (ItemPosition position = list.items.GetHeadPosition(); !list.items.IsEnd(position);) {
    const CMediaItem& item = list.items.GetNext(position);
    const Json file = FieldJson(item.record.fullPath, sizeof item.record.fullPath);
    if (item.record.flags & ItemFlag::kMissing)
      missing.Push(file);
    else if (item.record.flags & ItemFlag::kTimeChanged)
      changed.Push(file);
  }
  Json out = Json::Object();
  out.Add("path", Json::String(platform::Cp932ToUtf8(path)))
      .Add("result", HexJson(static_cast<std::uint32_t>(JobOf(list).result)))
      .Add("items", Json::Number(static_cast<std::int64_t>(list.items.GetCount())))
      .Add("missing", missing)
      .Add("changed", changed);
  return Print(out);
}
