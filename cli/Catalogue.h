#pragma once

#include <string>

#include "Json.h"

class CErrorLog;
class CMediaListCollection;

// What the catalogue commands (scan, lists, recheck, check, search) share.

// The TEMP folder of the settings in Velmodex.ini of the current folder (the
// defaults when there is none), made absolute. False, after a message, when
// the settings file exists but cannot be used.
bool CatalogueTempFolder(std::string* tempFolder);

// Every media list of tempFolder into collection; false after telling that
// command cannot read the folder.
bool LoadTempLists(const char* command, const std::string& tempFolder, CMediaListCollection* collection);

// Tells of each file or folder the job left out without reading it, one
// line on stderr ("velmodex-cli COMMAND: skipped PATH (reason, file cause
// N)", the path in UTF-8 as the system names it); the same for the summary.
Json ReportSkippedFiles(const char* command, const CErrorLog& log);

// Ctrl+C sets a flag instead of ending the process, so that a running job
// can be cancelled cleanly; Interrupted() reads it.
void CatchInterrupt();
bool Interrupted();

// One line on stderr, redrawn in place, while stderr is a terminal:
// "[#####.....]  12 / 100  current file".
class TerminalProgress {
 public:
  TerminalProgress();
  ~TerminalProgress() { Finish(); }
  void Show(int done, int total, const std::string& utf8File);
  // Clears the line (before other output and at the end).
  void Finish();

 private:
  bool terminal_;
  bool shown_ = false;
};
