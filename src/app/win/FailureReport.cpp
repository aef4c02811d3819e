/*
 * Turns a caught exception into a code and a text, appends them to a log file as one tab-separated
 * line, and shows them in a report box. Describe fills in the code and message that Record and
 * Show read from the failure passed to them. The log's folder is looked up anew for each record,
 * so no path or open file is kept between calls.
 */
#include "app/win/FailureReport.h"

#include <cstdio>
#include <new>

#include "base/BaseException.h"
#include "base/PathTools.h"
#include "platform/Clock.h"
#include "platform/File.h"

void CFailureReport::Describe(const std::exception_ptr& caught, ui::Failure* failure) {
  // Outside the program's own exception, the codes and texts of the string
  // tool's exception that mean the same: 3 for memory, 2 for anything else
  // (with the library's own words where it has them).
  try {
    // Rethrowing lets the handlers sort the exception by type, so caught must not be null. They
    // are tried in order: bad_alloc has to stand before its base std::exception, or it would get
    // code 2.
    std::rethrow_exception(caught);
  } catch (const CBaseException& exception) {
    failure->code = exception.code();
    failure->message = exception.message();
  } catch (const std::bad_alloc&) {
    failure->code = 3;
    failure->message = "ﾒﾓﾘｵｰﾊﾞｰﾌﾛｰです。";
  } catch (const std::exception& exception) {
    failure->code = 2;
    failure->message = std::string("不明なｴﾗｰです。(") + exception.what() + ")";
  } catch (...) {
    failure->code = 2;
    failure->message = "不明なｴﾗｰです。";
  }
}

// With no folder function, or an empty answer from it, the path is the bare file name, relative to
// the current directory.
std::string CFailureReport::LogPath() const {
  std::string path = tempFolder_ ? tempFolder_() : std::string();
  if (!path.empty()) AddBackslash(&path);
  return path + kLogName;
}

std::string CFailureReport::LogLine(const ui::Failure& failure, long long unixTime) {
  platform::CivilTime time = {};
  // The dashes stay when the time cannot be converted.
  char stamp[32] = "----/--/-- --:--:--";
  if (platform::ToLocalTime(unixTime, &time)) {
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
  }
  std::string line = std::string(stamp) + "\t" + (failure.where.empty() ? "?" : failure.where) + "\t" +
                     std::to_string(failure.code) + " : " + failure.message;
  // A second occurrence with code 3 and an empty place ends as "?", tab, "3 : " and the message,
  // tab, "(2 回目)".
  if (failure.repeat > 1) line += "\t(" + std::to_string(failure.repeat) + " 回目)";
  return line;
}

void CFailureReport::Record(const ui::Failure& failure) {
  // The log is a last resort: whatever fails here is dropped.
  try {
    const std::string path = LogPath();
    const std::string line = LogLine(failure, platform::CurrentUnixTime()) + "\r\n";
    platform::File file;
    // The third try covers a file that appeared between the first two.
    if (file.Open(path.c_str(), platform::File::kReadWrite) != 0 &&
        file.Open(path.c_str(), platform::File::kCreateNew) != 0 &&
        file.Open(path.c_str(), platform::File::kReadWrite) != 0)
      return;
    // Without the seek, the write would start over the oldest lines.
    if (file.Seek(0, platform::File::kEnd) != 0) return;
    file.Write(line.data(), line.size());
  } catch (...) {
  }
}

void CFailureReport::Show(const ui::Failure& failure) {
  CBaseException(failure.code, failure.message).Report(kCaption);
}
