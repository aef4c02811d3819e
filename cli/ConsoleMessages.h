#pragma once

#include <string>
#include <vector>

#include "platform/UserMessages.h"

// The tool's receiver of the program's messages: each text goes to stderr
// in UTF-8 on every host (the Windows default would open message boxes),
// questions get their default answer, No. The texts shown are kept so that
// a command can report them in its output too.
class ConsoleMessages : public platform::IUserMessages {
 public:
  ConsoleMessages() { platform::SetUserMessages(this); }
  ~ConsoleMessages() override { platform::SetUserMessages(nullptr); }
  ConsoleMessages(const ConsoleMessages&) = delete;
  ConsoleMessages& operator=(const ConsoleMessages&) = delete;

  platform::MessageAnswer Show(platform::MessageKind kind, const std::string& text,
                               const std::string& caption) override;

  // Code page 932, in the order shown.
  std::vector<std::string> shown;
};
