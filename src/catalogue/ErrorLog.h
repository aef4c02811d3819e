#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"

// One problem an engine job met: 524 bytes as the log keeps it.
struct ErrorLogEntry {
  std::int32_t code;
  std::int32_t time;  // seconds since 1970-01-01 UTC, low 32 bits
  char file[260];
  char message[256];
};
static_assert(sizeof(ErrorLogEntry) == 524, "log entry is 524 bytes");

// A file or folder a job left out (a path no path field holds, a read that
// failed): its path as logged, the same in UTF-8 as the system names it,
// the file cause, and the read's result when it was read.
struct SkippedFile {
  std::string path;
  std::string utf8Path;
  int cause;
  Result result = 0;
  bool folder = false;
};

// The log of the jobs run on a media list; the frame writes it to Log.txt.
class CErrorLog {
 public:
  void Add(Result code, const std::string& file, const std::string& message);
  // An entry for a file left out, kept also in skipped().
  void AddSkipped(Result code, const SkippedFile& file);
  // Keeps a file left out in skipped() whose entry the job made itself.
  void NoteSkipped(const SkippedFile& file) { skipped_.push_back(file); }
  void Clear() {
    entries_.clear();
    skipped_.clear();
  }
  void CopyFrom(const CErrorLog& other) {
    entries_ = other.entries_;
    skipped_ = other.skipped_;
  }
  // Writes one CR LF line per entry; false after a file error, which has
  // been reported to the user.
  bool WriteFile(const std::string& path) const;

  const std::vector<ErrorLogEntry>& entries() const { return entries_; }
  const std::vector<SkippedFile>& skipped() const { return skipped_; }

 private:
  std::vector<ErrorLogEntry> entries_;
  std::vector<SkippedFile> skipped_;
};
