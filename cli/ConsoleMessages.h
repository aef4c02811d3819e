#pragma once

#include <string>
#include <vector>

#include "platform/UserMessages.h"

// The tool's receiver of the program's messages: each text goes to stderr
// in UTF-8 on every host (the Windows default would open message boxes) in
// the tool's one form of a failure (information in the same form, not
// counted as one), questions get their default answer, No. The texts shown are kept so that a command can report them
// in its output too.
class ConsoleMessages : public platform::IUserMessages {
 public:
  explicit ConsoleMessages(const char* command = nullptr);
  ~ConsoleMessages() override;
  ConsoleMessages(const ConsoleMessages&) = delete;
  ConsoleMessages& operator=(const ConsoleMessages&) = delete;

  platform::MessageAnswer Show(platform::MessageKind kind, const std::string& text,
                               const std::string& caption) override;

  // Code page 932, in the order shown.
  std::vector<std::string> shown;
};

// The command whose name the failures of this process carry (the tool
// sets it before running one).
void SetRunningCommand(const char* command);

// The one form of a failure on stderr:
//   velmodex-cli COMMAND: FILE: MESSAGE (CAUSE)
// MESSAGE is the program's (code page 932, its lines joined); FILE (UTF-8)
// and CAUSE (words) are left out when empty. COMMAND is the running one's.
void ReportFailure(const std::string& utf8File, const std::string& message, const std::string& cause);
// The same form for what is no failure (the program's information).
void PrintLine(const std::string& utf8File, const std::string& message, const std::string& cause);

// How many failures this process has reported: a command that reported
// one has failed, whatever else it did.
int FailuresReported();

// A note on stderr that a command gives once however often it meets the
// case (the defaults used for a settings file that is not there).
void NoteOnce(const std::string& utf8Line);

// "result 0x8001070d", for a cause the program gives no words for.
std::string ResultWords(unsigned result);

// What kept a file from being read whole (a result of the one-file
// reader), in words with its code.
std::string ReadResultWords(int result);

// A file cause (platform/FileCause.h) in words.
std::string FileCauseWords(int cause);
