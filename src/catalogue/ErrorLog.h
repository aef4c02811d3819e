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

// The log of the jobs run on a media list; the frame writes it to Log.txt.
class CErrorLog {
 public:
  void Add(Result code, const std::string& file, const std::string& message);
  void Clear() { entries_.clear(); }
  void CopyFrom(const CErrorLog& other) { entries_ = other.entries_; }
  // Writes one CR LF line per entry; false after a file error, which has
  // been reported to the user.
  bool WriteFile(const std::string& path) const;

  const std::vector<ErrorLogEntry>& entries() const { return entries_; }

 private:
  std::vector<ErrorLogEntry> entries_;
};
