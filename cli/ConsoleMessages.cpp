/*
 * Turns the program's code page 932 message texts into one-line UTF-8 reports on stderr.
 * Constructing a ConsoleMessages registers it with the platform; Show then sorts a text's lines
 * into file, message and cause and hands them to PrintLine, by way of ReportFailure when the text
 * counts as a failure. ReportFailure can also be called directly, with its parts already separate.
 * The command name, failure count and notes are shared by the whole process, not held per object.
 */
#include "ConsoleMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Host.h"
#include "base/PathTools.h"
#include "base/results/MediaFileResults.h"
#include "platform/CodePage.h"
#include "platform/FileCause.h"

namespace {

// Only the pointer is kept, so the string must outlive every line printed; null leaves the command
// word out.
const char* runningCommand = nullptr;
// Unlike the notes, this is not reset by a new ConsoleMessages.
int failuresReported = 0;
std::vector<std::string> notes;  // said during the running command

// "OS Error code > 2", the line the program ends a file error with.
bool IsCauseLine(const std::string& line, int* cause) {
  static const std::string kPrefix = "OS Error code > ";
  if (line.rfind(kPrefix, 0) != 0) return false;
  *cause = std::atoi(line.c_str() + kPrefix.size());
  return true;
}

// "ﾌｧｲﾙが見つかりません。 (2)", the program's words for a file cause.
bool EndsWithCause(const std::string& line, int* cause) {
  // For "x (2)" open is 1 and the size 5, so digits is the one character at 3. An empty " ()"
  // fails the open + 3 test.
  const std::size_t open = line.rfind(" (");
  if (open == std::string::npos || line.back() != ')' || open + 3 >= line.size()) return false;
  const std::string digits = line.substr(open + 2, line.size() - open - 3);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
  *cause = std::atoi(digits.c_str());
  return true;
}

}  // namespace

// A null command keeps the name SetRunningCommand gave.
ConsoleMessages::ConsoleMessages(const char* command) {
  if (command) runningCommand = command;
  notes.clear();
  platform::SetUserMessages(this);
}

// The receiver becomes null, not an earlier one, so the lifetimes of two objects must not overlap.
ConsoleMessages::~ConsoleMessages() { platform::SetUserMessages(nullptr); }

platform::MessageAnswer ConsoleMessages::Show(platform::MessageKind kind, const std::string& text, const std::string&) {
  shown.push_back(text);
  // The program's texts put a file on a line of its own and may end with
  // the system's cause: they take the tool's form.
  std::string file, message, cause;
  std::size_t at = 0;
  // With <= an empty text, or the end after a last newline, passes as one empty line that adds
  // nothing; at then ends one past the size.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    int code = 0;
    if (line.empty()) {
    } else if (file.empty() && (IsDrivePath(line.c_str()) || IsNetworkPath(line.c_str()))) {
      // Only the first path line becomes the file. A path without a host name is converted here,
      // because PrintLine expects the file in UTF-8.
      const std::string host = HostPathOf(line);
      file = host.empty() ? platform::Cp932ToUtf8(line) : host;
    } else if (IsCauseLine(line, &code)) {
      cause = FileCauseWords(code);
    } else if (EndsWithCause(line, &code)) {
      // The words before the number stay in code page 932 for PrintLine to convert; a later cause
      // replaces an earlier one.
      message += (message.empty() ? "" : " ") + line.substr(0, line.rfind(" ("));
      cause = FileCauseWords(code);
    } else {
      message += (message.empty() ? "" : " ") + line;
    }
    at = end + 1;
  }
  // Every kind but these two raises the failure count, a question included.
  if (kind == platform::MessageKind::kInformation || kind == platform::MessageKind::kPlain)
    PrintLine(file, message, cause);
  else
    ReportFailure(file, message, cause);
  return kind == platform::MessageKind::kQuestion ? platform::MessageAnswer::kNo : platform::MessageAnswer::kOk;
}

void SetRunningCommand(const char* command) { runningCommand = command; }

void NoteOnce(const std::string& utf8Line) {
  // Compares the whole text, so notes differing in one character are both printed.
  if (std::find(notes.begin(), notes.end(), utf8Line) != notes.end()) return;
  notes.push_back(utf8Line);
  std::fprintf(stderr, "%s\n", utf8Line.c_str());
}

void ReportFailure(const std::string& utf8File, const std::string& message, const std::string& cause) {
  ++failuresReported;
  PrintLine(utf8File, message, cause);
}

int FailuresReported() { return failuresReported; }

void PrintLine(const std::string& utf8File, const std::string& message, const std::string& cause) {
  std::string line = "velmodex-cli";
  if (runningCommand) line += std::string(" ") + runningCommand;
  line += ": ";
  if (!utf8File.empty()) line += utf8File + ": ";
  std::string words = message;
  std::replace(words.begin(), words.end(), '\n', ' ');
  // Only the message is converted; file and cause are UTF-8 already and would be garbled by a
  // second conversion.
  line += platform::Cp932ToUtf8(words);
  if (!cause.empty()) line += " (" + cause + ")";
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

std::string ResultWords(unsigned result) {
  char text[24];
  std::snprintf(text, sizeof text, "result 0x%08x", result);
  return text;
}

std::string ReadResultWords(int result) {
  // The cast shows a negative result as its bit pattern: -1 gives 0xffffffff.
  const std::string words = ResultWords(static_cast<unsigned>(result));
  switch (result) {
    case kMediaStreamFailed: return "no MPEG audio stream in it, " + words;
    case kMediaTimeFailed: return "its time cannot be read, " + words;
    default: return words;
  }
}

std::string FileCauseWords(int cause) {
  switch (cause) {
    case platform::kFileGeneric: return "the system refused it";
    case platform::kFileNotFound: return "no such file";
    case platform::kFileBadPath: return "no such folder";
    case platform::kFileTooManyOpen: return "too many open files";
    case platform::kFileAccessDenied: return "access denied";
    case platform::kFileInvalid: return "not a valid file";
    case platform::kFileRemoveCurrentFolder: return "it is the current folder";
    case platform::kFileFolderFull: return "the folder is full";
    case platform::kFileBadSeek: return "a position the file does not have";
    case platform::kFileDiskFull: return "the disk is full";
    case platform::kFileEndOfFile: return "the file ends too early";
    case platform::kFileSharingViolation:
    case platform::kFileLockViolation: return "the file is in use";
    case platform::kFileHardwareError: return "a device error";
    case platform::kFileNameNotRepresentable: return "a name code page 932 cannot hold";
    case platform::kFilePathTooLong: return "the path is too long";
    case platform::kFileAlreadyExists: return "the name is taken";
    case platform::kFileChangedSinceRead: return "changed by another program since it was read";
    case platform::kFileNotRegular: return "not a regular file: a device, a pipe or a folder";
    case platform::kFileReadOnly: return "the file is read-only";
    default: return "an unknown file error, cause " + std::to_string(cause);
  }
}
