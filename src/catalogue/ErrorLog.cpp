/*
 * Collects problems in memory as fixed-size entries and later joins them into one text that
 * replaces the log file in a single call. Entries keep their order of arrival, and writing leaves
 * them in place, so a failed write can be tried again.
 */
#include "catalogue/ErrorLog.h"

#include <cstdio>
#include <cstring>

#include "base/TextField.h"
#include "catalogue/FileErrorReport.h"
#include "platform/Clock.h"
#include "platform/ReplacingFile.h"

void CErrorLog::Add(Result code, const std::string& file, const std::string& message) {
  ErrorLogEntry entry;
  std::memset(&entry, 0, sizeof entry);
  entry.code = code;
  entry.time = static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::CurrentUnixTime()));
  CopyText(entry.file, sizeof entry.file, file);
  CopyText(entry.message, sizeof entry.message, message);
  entries_.push_back(entry);
}

void CErrorLog::AddSkipped(Result code, const SkippedFile& file) {
  // The entry cuts the path to 259 bytes to fit its field; the copy in skipped_ keeps it whole,
  // together with the UTF-8 path.
  Add(code, file.path, FileCauseText(file.cause) + "ﾘｽﾄには追加されません。");
  skipped_.push_back(file);
}

bool CErrorLog::WriteFile(const std::string& path) const {
  std::string text;
  for (const ErrorLogEntry& entry : entries_) {
    // The stored low 32 bits of the time, read back as an unsigned count, stay
    // right until 2106.
    platform::CivilTime t;
    char when[32] = "";
    // When the time cannot be converted, when stays empty and the line begins with the two
    // separating blanks.
    if (platform::ToLocalTime(static_cast<std::uint32_t>(entry.time), &t))
      std::snprintf(when, sizeof when, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                    t.second);
    char code[16];
    std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(entry.code));
    text += std::string(when) + "  " + code + "  " + std::string(FieldText(entry.message, sizeof entry.message)) +
            "  " + std::string(FieldText(entry.file, sizeof entry.file)) + "\r\n";
  }
  const int cause = platform::ReplaceFileContents(path, text.data(), text.size());
  if (cause != 0) {
    ReportFileError(path, cause);
    return false;
  }
  return true;
}
