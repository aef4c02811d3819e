#include "platform/UserMessages.h"

#include <cstdio>

#include "platform/CodePage.h"

namespace platform {
namespace {

// Without a desktop the messages go to the standard error stream; questions
// take their default answer, No.
class ConsoleMessages : public IUserMessages {
 public:
  MessageAnswer Show(MessageKind kind, const std::string& text, const std::string& caption) override {
    std::fprintf(stderr, "[%s] %s\n", Cp932ToUtf8(caption).c_str(), Cp932ToUtf8(text).c_str());
    return kind == MessageKind::kQuestion ? MessageAnswer::kNo : MessageAnswer::kOk;
  }
  MessageAnswer ShowWhole(MessageKind kind, const std::string& utf8Text, const std::string& caption) override {
    std::fprintf(stderr, "[%s] %s\n", Cp932ToUtf8(caption).c_str(), utf8Text.c_str());
    return kind == MessageKind::kQuestion ? MessageAnswer::kNo : MessageAnswer::kOk;
  }
};

}  // namespace

IUserMessages& PlatformUserMessages() {
  static ConsoleMessages messages;
  return messages;
}

}  // namespace platform
