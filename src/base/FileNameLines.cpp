#include "base/FileNameLines.h"

#include <cstdio>

#include "platform/CodePage.h"

std::string FileNameLines(const std::vector<std::string>& utf8Paths) {
  constexpr std::size_t kNamed = 10;
  std::string text;
  for (std::size_t i = 0; i < utf8Paths.size() && i < kNamed; ++i) text += "\n" + utf8Paths[i];
  if (utf8Paths.size() > kNamed) {
    char more[64];
    std::snprintf(more, sizeof more, "\nほか %zu ﾌｧｲﾙ", utf8Paths.size() - kNamed);
    text += platform::Cp932ToUtf8(more);
  }
  return text;
}
