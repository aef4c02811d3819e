/*
 * Finds the tool's settings file and TEMP folder, loads the media lists kept there, and tells on
 * stderr how a job goes and how merge conflicts were settled. LoadToolSettings records whether the
 * defaults were taken, and that file-wide flag later decides whether a missing TEMP folder is a
 * failure or just an empty catalogue. A running job calls JobListener::Event, which drives
 * TerminalProgress and answers go on, skip or cancel; cancelling rests on a flag the SIGINT
 * handler sets. Program paths are in code page 932 and are turned into host or UTF-8 names before
 * printing.
 */
#include "Catalogue.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ConsoleMessages.h"
#include "Host.h"
#include "ItemJson.h"
#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/ErrorLog.h"
#include "catalogue/FileErrorReport.h"
#include "catalogue/MediaListCollection.h"
#include "catalogue/PassedOver.h"
#include "engine/CollectionLoader.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/UserMessages.h"
#include "settings/SystemData.h"

namespace {

std::atomic<bool> interrupted{false};
std::string settingsOption;    // the global --settings FILE
bool defaultSettings = false;  // no settings file: the defaults are used

// Stores the flag and nothing more: a signal handler must not print, allocate or lock. The job
// stops later, when Event next polls Interrupted().
extern "C" void OnInterrupt(int) { interrupted.store(true); }

}  // namespace

MergeChoice ToolConflicts::Choose(const CMediaItemList&, const std::string& path,
                                  const std::vector<MergeConflict>& conflicts) {
  bool deleted = false;
  // One answer is returned for all the conflicts, so a single kFileDeleted among them outweighs
  // any changed texts and the list is left deleted.
  for (const MergeConflict& conflict : conflicts) deleted = deleted || conflict.kind == MergeConflict::kFileDeleted;
  const std::string host = HostPathOf(path);
  // HostPathOf can come back empty; the program path then stands in, so that the message still
  // names the list.
  const std::string file = host.empty() ? platform::Cp932ToUtf8(path) : host;
  if (deleted) {
    std::fprintf(stderr, "velmodex-cli %s: %s: deleted by another program since it was read; left deleted, not saved\n",
                 command_, file.c_str());
    return MergeChoice::kTheirs;
  }
  std::fprintf(stderr, "velmodex-cli %s: %s: changed by another program too; this command's version kept of:\n%s",
               command_, file.c_str(), platform::Cp932ToUtf8(DescribeConflicts(conflicts)).c_str());
  return MergeChoice::kMine;
}

bool UsingDefaultSettings() { return defaultSettings; }

bool NothingCataloguedYet(const std::string& tempFolder) {
  // With a settings file really loaded this is false even when the folder is missing, so that
  // callers go on to report the failure.
  if (!defaultSettings || platform::FolderExists(tempFolder.c_str())) return false;
  NoteOnce("velmodex-cli: no TEMP folder " + HostPathOf(tempFolder) +
           " either: nothing is catalogued here yet (velmodex-cli scan FOLDER makes it)");
  return true;
}

bool LoadTempLists(const std::string& tempFolder, CMediaListCollection* collection) {
  // An empty catalogue is a success that leaves the collection as it was. This test has to precede
  // LoadAll, whose failure is reported as an error.
  if (NothingCataloguedYet(tempFolder)) return true;
  if (LoadAll(*collection, tempFolder)) return true;
  ReportTempFolderUnreadable(tempFolder);
  return false;
}

void ReportTempFolderUnreadable(const std::string& tempFolder) {
  const std::string host = HostPathOf(tempFolder);
  ReportFailure(host.empty() ? platform::Cp932ToUtf8(tempFolder) : host, "cannot read the TEMP folder",
                platform::FolderExists(tempFolder.c_str()) ? "it cannot be listed" : "it does not exist");
}

void SetSettingsOption(const std::string& hostFile) { settingsOption = hostFile; }

std::string SettingsHostFile(std::string* chosenBy) {
  // An empty option or variable counts as not given, so the search falls through to the next
  // place.
  if (!settingsOption.empty()) {
    *chosenBy = "--settings";
    return settingsOption;
  }
  const std::string variable = HostVariable("VELMODEX_SETTINGS");
  if (!variable.empty()) {
    *chosenBy = "VELMODEX_SETTINGS";
    return variable;
  }
  chosenBy->clear();
  return CSystemData::kDefaultFileName;
}

bool LoadToolSettings(CSystemData* settings, std::string* path) {
  // Both are reset before the first return, so a repeated call cannot inherit the flag of an
  // earlier one.
  settings->SetDefaults();
  defaultSettings = false;
  std::string chosenBy, file, error;
  const std::string host = SettingsHostFile(&chosenBy);
  if (!ToProgramPath(host, &file, &error)) {
    ReportFailure("", error, "");
    return false;
  }
  // Handed over before the file is looked for, so the caller has the path even when the defaults
  // are used; TempFolderOf needs it to place a relative TEMP folder.
  if (path) *path = file;
  if (!platform::FileExists(file.c_str())) {
    if (!chosenBy.empty()) {
      ReportFailure(host, "no such settings file", "named by " + chosenBy);
      return false;
    }
    NoteOnce("velmodex-cli: no settings file " + HostPathOf(file) +
             "; the default settings are used (velmodex-cli settings init writes them there; --settings FILE or "
             "VELMODEX_SETTINGS names another)");
    defaultSettings = true;
    return true;
  }
  const int result = settings->Load(file.c_str());
  if (result == SettingsLoad::kOk) return true;
  const char* text = SettingsLoadMessage(result);
  // SettingsLoadMessage may give null for a result, hence the empty text. The file cause is
  // consulted for kFileError alone.
  ReportFailure(host, text ? text : "",
                result == SettingsLoad::kFileError ? FileCauseWords(settings->errorCause)
                                                   : "not a settings file of this version");
  return false;
}

std::string TempFolderOf(const CSystemData& settings, const std::string& file) {
  std::string temp(FieldText(settings.record.tempFolder, sizeof settings.record.tempFolder));
  if (!temp.empty() && !IsDrivePath(temp.c_str()) && !IsNetworkPath(temp.c_str())) {
    // Relative to the settings file, as the program's own is to its folder.
    const int slash = LastBackslash(file.c_str(), file.size());
    if (slash >= 0) temp = file.substr(0, static_cast<std::size_t>(slash) + 1) + temp;
  }
  std::string folder = MakeAbsolute(temp.c_str());
  RemoveBackslash(&folder);
  return folder;
}

bool CatalogueTempFolder(std::string* tempFolder) {
  CSystemData settings;
  std::string file;
  if (!LoadToolSettings(&settings, &file)) return false;
  *tempFolder = TempFolderOf(settings, file);
  if (!tempFolder->empty()) return true;
  ReportFailure(HostPathOf(file), "the settings name no usable TEMP folder", "");
  return false;
}

void CatchInterrupt() {
  // Cleared before the handler is installed: the other order could wipe out a Ctrl+C that arrives
  // between the two steps.
  interrupted.store(false);
  std::signal(SIGINT, OnInterrupt);
}

bool Interrupted() { return interrupted.load(); }

int JobListener::Event(int code, const EngineEventRecord& record) {
  // Held for the whole call, so that counters, failure fields and the progress line change
  // together if events come from several threads.
  std::lock_guard<std::mutex> lock(mutex_);
  if (code == EngineEvent::kFilesFound || code == EngineEvent::kRecheckFilesFound) total = record.total;
  if (code == EngineEvent::kFatal) {
    failure = record.code;
    if (record.code == kJobWalkFailed) {
      failedFolder = std::string(FieldText(record.text, sizeof record.text));
      failureCause = record.detail;
    }
  }
  const bool perFile = code == EngineEvent::kFileRead || code == EngineEvent::kItemUnchanged ||
                       code == EngineEvent::kItemReread || code == EngineEvent::kNewFileRead;
  if (!perFile) return EngineAnswer::kGoOn;
  // Asked before the result is looked at, so the file at which the job is cancelled is neither
  // counted as skipped nor reported.
  if (Interrupted()) return EngineAnswer::kCancel;
  const std::string file = platform::Cp932ToUtf8(FieldText(record.text, sizeof record.text));
  // An unchanged item goes on to the progress line even when its code is a failure.
  if (Failed(record.code) && code != EngineEvent::kItemUnchanged) {
    // A file left out is told with the others at the end; an item that
    // keeps what it had, now.
    if (code == EngineEvent::kItemReread) {
      // Takes the bar away first, so that the message starts on a clean line; the next Show draws
      // it again at once.
      progress_.Finish();
      std::string cause = ResultWords(static_cast<unsigned>(record.code));
      if (record.detail != 0) cause = FileCauseWords(record.detail) + ", " + cause;
      std::fprintf(stderr, "velmodex-cli %s: %s: skipped, the item keeps what it had (%s)\n", command_, file.c_str(),
                   cause.c_str());
    }
    ++skipped;
    return EngineAnswer::kSkip;
  }
  // The index counts from 0, so index 11 of 100 shows as 12 / 100. Skipped files do not redraw the
  // bar, but the next good one brings the count up to date.
  if (!quiet_) progress_.Show(record.index + 1, record.total, file);
  return EngineAnswer::kGoOn;
}

bool JobListener::ReportFailedFolder() const {
  if (failure != kJobWalkFailed || failedFolder.empty()) return false;
  ReportFailure(HostPathOf(failedFolder), "MP3ﾌｧｲﾙの一覧取得に失敗しました。", FileCauseWords(failureCause));
  return true;
}

namespace {

std::int64_t SteadyMs() {
  using namespace std::chrono;
  // Show subtracts two readings; a wall clock set back by an hour would freeze the bar until it
  // had caught up.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TerminalProgress::TerminalProgress()
    : TerminalProgress(stderr, StderrIsTerminal(), HostVariable("TERM") == "dumb", SteadyMs) {}

TerminalProgress::TerminalProgress(std::FILE* out, bool terminal, bool dumb, Clock now)
    : out_(out), terminal_(terminal), dumb_(dumb), now_(std::move(now)) {}

void TerminalProgress::Show(int done, int total, const std::string& utf8File) {
  // The test of total also guards the division below.
  if (!terminal_ || total <= 0) return;
  // A redraw for every file would flood a slow terminal with what nobody
  // can read.
  const std::int64_t now = now_();
  // The first draw and the last file pass whatever the time. After a draw at 0 ms, a call at 40 ms
  // is dropped and one at 130 ms is drawn; dropped calls leave last_ alone.
  if (shown_ && done < total && now - last_ < kStepMs) return;
  last_ = now;
  constexpr int kWidth = 30;
  // Rounds down: 12 of 100 gives 360 / 100 = 3 marks and 27 dots. The product is widened so that
  // it cannot overflow an int, and done must stay within 0 to total.
  const int filled = static_cast<int>(static_cast<long long>(done) * kWidth / total);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kWidth - filled), '.');
  // The tail of a long path says more than its start.
  std::string file = utf8File;
  if (file.size() > 60) file = "..." + file.substr(file.size() - 57);
  char counts[32];
  std::snprintf(counts, sizeof counts, " %5d / %-5d ", done, total);
  std::string line = "[" + bar + "]" + counts + file;
  if (dumb_) {
    const std::size_t width = line.size();
    // A new line of 70 after one of 80 gets 10 spaces. The width stored is the unpadded 70, so the
    // padding does not carry over to later lines.
    if (width < width_) line.append(width_ - width, ' ');  // covers the longer line before
    width_ = width;
    std::fprintf(out_, "\r%s", line.c_str());
  } else {
    std::fprintf(out_, "\r\x1b[K%s", line.c_str());
  }
  std::fflush(out_);
  shown_ = true;
}

void TerminalProgress::Finish() {
  // Writes nothing when no line is shown, so repeated calls are harmless: Done calls this and the
  // destructor does so again.
  if (!shown_) return;
  if (dumb_)
    std::fprintf(out_, "\r%s\r", std::string(width_, ' ').c_str());
  else
    std::fprintf(out_, "\r\x1b[K");
  std::fflush(out_);
  shown_ = false;
  width_ = 0;
}

namespace {

// The host's name of a program path (UTF-8, or code page 932 in path),
// the other form where the host has none.
std::string HostName(const std::string& path, const std::string& utf8Path) {
  // Code page 932 cannot hold every name. If path does not convert back to the same UTF-8 text it
  // has lost characters, and only the whole name can find the host's file.
  if (platform::Cp932ToUtf8(path) == utf8Path) {
    const std::string host = HostPathOf(path);
    if (!host.empty()) return host;
  }
  const std::string host = HostPathOfWhole(utf8Path);
  return host.empty() ? utf8Path : host;
}

// Why a file was passed over, in words.
std::string SkipReason(Result result, int cause) {
  if (cause != 0) return FileCauseWords(cause);
  return ReadResultWords(result);
}

}  // namespace

void ReportSkippedFiles(const char* command, const CErrorLog& log) {
  for (const SkippedFile& file : log.skipped())
    std::fprintf(stderr, "velmodex-cli %s: %s: skipped, not catalogued (%s)\n", command,
                 HostName(file.path, file.utf8Path).c_str(), SkipReason(file.result, file.cause).c_str());
}

Json PassedOverJson(const CMediaItemList& list) {
  Json files = Json::Array();
  for (const PassedOverFile& file : list.passedOver) {
    // A leading byte 1 marks a key whose rest is the whole name in UTF-8; any other key is a path
    // in code page 932. The two need different conversions.
    const bool whole = !file.key.empty() && file.key[0] == '\x01';
    const std::string utf8 = whole ? file.key.substr(1) : platform::Cp932ToUtf8(file.key);
    const std::string host = whole ? HostPathOfWhole(utf8) : HostPathOf(file.key);
    Json entry = Json::Object();
    entry.Add("path", Json::String(utf8))
        .Add("host_path", host.empty() ? Json::Null() : Json::String(host))
        .Add("kind", Json::String(file.folder ? "folder" : "file"))
        .Add("reason", Json::String(SkipReason(file.result, file.cause)))
        .Add("result", HexJson(static_cast<std::uint32_t>(file.result)))
        .Add("file_cause", Json::Number(file.cause));
    files.Push(entry);
  }
  return files;
}

int FilesMet(const CMediaItemList& list) {
  std::size_t files = list.GetCount();
  // Folders share the list but are no files: 10 items with 2 files and 1 folder passed over make
  // 12.
  for (const PassedOverFile& file : list.passedOver)
    if (!file.folder) ++files;
  return static_cast<int>(files);
}
