#include "platform/WholePath.h"

#include <windows.h>

#include "platform/win/WinText.h"

#include "platform/CodePage.h"

namespace platform {
namespace {

std::string Cp932OfWide(const std::wstring& wide) {
  std::string out;
  Utf16ToCp932(std::u16string(wide.begin(), wide.end()), &out);
  return out;
}

}  // namespace

std::string PathFallbackCp932(std::string_view wholePath) {
  const std::wstring wide = win::WideOfWhole(WholePath{std::string(wholePath)});
  const DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (n > 0) {
    std::wstring shortPath(n, L'\0');
    const DWORD done = GetShortPathNameW(wide.c_str(), &shortPath[0], n);
    if (done > 0 && done < n) {
      shortPath.resize(done);
      // A volume without short names gives the long path back.
      if (Utf16FitsCp932(std::u16string(shortPath.begin(), shortPath.end()))) return Cp932OfWide(shortPath);
    }
  }
  return Cp932OfWide(wide);
}

}  // namespace platform
