#pragma once

#include <string>
#include <vector>

#include "Json.h"
#include "catalogue/ListMerge.h"

class CErrorLog;
class CMediaItemList;
class CMediaListCollection;

class CSystemData;

// What the catalogue commands (scan, lists, recheck, check, search) share.

// The settings file of the tool: the global --settings FILE, else the file
// VELMODEX_SETTINGS names, else Velmodex.ini of the current folder (host
// paths). *chosenBy names the option or variable, empty for the default.
void SetSettingsOption(const std::string& hostFile);
std::string SettingsHostFile(std::string* chosenBy);

// The tool's settings into settings. Without a settings file in the
// default place, the defaults, after a line saying where the tool looked;
// false after a message when a file named by --settings or the variable is
// not there, or when the file cannot be used. *path gets the file's
// program path when not null.
bool LoadToolSettings(CSystemData* settings, std::string* path = nullptr);

// Whether the last LoadToolSettings found no settings file and took the
// defaults.
bool UsingDefaultSettings();

// True, after a note saying so, when the default settings are used and
// their TEMP folder is not there: nothing is catalogued yet, which is no
// failure of a command that reads the lists.
bool NothingCataloguedYet(const std::string& tempFolder);

// The TEMP folder of settings loaded from file (a program path), made
// absolute: a relative one is taken from the file's folder. Empty when
// there is none.
std::string TempFolderOf(const CSystemData& settings, const std::string& file);

// The TEMP folder of the tool's settings, made absolute: a relative one is
// taken from the settings file's folder. False after a message.
bool CatalogueTempFolder(std::string* tempFolder);

// Every media list of tempFolder into collection (none when nothing is
// catalogued yet); false after saying that the folder cannot be read.
bool LoadTempLists(const std::string& tempFolder, CMediaListCollection* collection);
// That saying.
void ReportTempFolderUnreadable(const std::string& tempFolder);

// Tells of each file or folder the job newly left out, one line on stderr
// ("velmodex-cli COMMAND: PATH: skipped, not catalogued (why)", the host's
// path): a file left out as it was by the job before is not told again.
void ReportSkippedFiles(const char* command, const CErrorLog& log);

// Every file and folder the list's jobs left out, for the summary: path,
// host_path, kind, reason, result, file_cause.
Json PassedOverJson(const CMediaItemList& list);

// The files the last job met below the list's folder: its items and the
// files it left out.
int FilesMet(const CMediaItemList& list);

// What the tool does when both it and another program changed a list it
// saves (no one to ask): its own texts stand (it has just read the files,
// and it never renames a list), and a list file another program deleted
// stays deleted. Each conflict is told on stderr.
class ToolConflicts : public IMergeConflicts {
 public:
  explicit ToolConflicts(const char* command) : command_(command) {}
  MergeChoice Choose(const CMediaItemList& list, const std::string& path,
                     const std::vector<MergeConflict>& conflicts) override;

 private:
  const char* command_;
};

// Ctrl+C sets a flag instead of ending the process, so that a running job
// can be cancelled cleanly; Interrupted() reads it.
void CatchInterrupt();
bool Interrupted();

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>

#include "engine/EngineJob.h"

// One line on stderr, redrawn in place, while stderr is a terminal:
// "[#####.....]  12 / 100  current file". It is drawn at most ten times a
// second (and for the last file), and on a terminal that knows no control
// sequences (TERM=dumb) with a carriage return and spaces alone.
class TerminalProgress {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds, never going back
  TerminalProgress();
  TerminalProgress(std::FILE* out, bool terminal, bool dumb, Clock now);
  ~TerminalProgress() { Finish(); }
  void Show(int done, int total, const std::string& utf8File);
  // Clears the line (before other output and at the end).
  void Finish();

  static constexpr std::int64_t kStepMs = 100;

 private:
  std::FILE* out_;
  bool terminal_;
  bool dumb_;
  Clock now_;
  bool shown_ = false;
  std::int64_t last_ = 0;
  std::size_t width_ = 0;  // of the line shown
};

// Stands where the progress dialog would for a scan or a recheck: shows the
// progress (unless quiet), skips every file that cannot be read with a line
// saying so, and cancels at the next file once Ctrl+C was pressed.
class JobListener : public IEngineListener {
 public:
  JobListener(const char* command, bool quiet) : command_(command), quiet_(quiet) {}
  int Event(int code, const EngineEventRecord& record) override;
  void Done(int, const EngineEventRecord&) override { progress_.Finish(); }

  // Writes the folder a failed walk could not list, and why, on stderr;
  // false, writing nothing, when the failure was another.
  bool ReportFailedFolder() const;

  int total = 0;
  int skipped = 0;
  Result failure = 0;
  // Of a failed walk: the folder it could not list and the file cause.
  std::string failedFolder;
  int failureCause = 0;

 private:
  const char* command_;
  bool quiet_;
  std::mutex mutex_;
  TerminalProgress progress_;
};
