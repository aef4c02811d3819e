#include "ConsoleMessages.h"

#include <cstdio>

#include "platform/CodePage.h"

platform::MessageAnswer ConsoleMessages::Show(platform::MessageKind kind, const std::string& text, const std::string&) {
  shown.push_back(text);
  std::fprintf(stderr, "%s\n", platform::Cp932ToUtf8(text).c_str());
  std::fflush(stderr);
  return kind == platform::MessageKind::kQuestion ? platform::MessageAnswer::kNo : platform::MessageAnswer::kOk;
}
