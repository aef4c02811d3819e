#include "platform/WholePath.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/posix/DriveTable.h"

namespace platform {

std::string PathFallbackCp932(std::string_view wholePath) {
  // Each name code page 932 lacks by its short name, as Windows gives the
  // short form of a path on a volume with short names: the fallback names
  // the file.
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(wholePath.find('\\', start), wholePath.size());
    const std::string_view name = wholePath.substr(start, end - start);
    std::string narrow;
    if (!Utf8ToCp932Fits(name, &narrow)) narrow = posix::ShortNameOf(name);
    out += narrow;
    if (end == wholePath.size()) break;
    out.push_back('\\');
    start = end + 1;
  }
  return out;
}

bool ShortPathCp932(std::string_view, std::string*) { return false; }

}  // namespace platform
