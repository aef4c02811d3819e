// Tag texts are outside bytes: any text, any destination size and level
// must normalise without writing past the destination, and as a whole
// text fold to UTF-8.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/StringTool.h"
#include "base/WholeFold.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int level = data[0] % 6;
  const std::size_t destinationSize = 1 + data[1] % 64;
  const std::string source(reinterpret_cast<const char*>(data + 2), size - 2);
  std::vector<char> destination(destinationSize);
  try {
    CStringTool::Convert(destination.data(), source.c_str(), destination.size(), level);
  } catch (const CStringTool::Except&) {
    return 0;
  }
  if (std::memchr(destination.data(), '\0', destination.size()) == nullptr) __builtin_trap();
  try {
    if (!platform::IsUtf8(FoldWholeText(source, level)) || !platform::IsUtf8(FoldWholeTextForSearch(source, level)))
      __builtin_trap();
  } catch (const CStringTool::Except&) {
  }
  return 0;
}
