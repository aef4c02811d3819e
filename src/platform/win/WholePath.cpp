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

bool ShortPathCp932(std::string_view wholePath, std::string* shortPath) {
  const std::wstring wide = win::WideOfWhole(WholePath{std::string(wholePath)});
  const DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (n == 0) return false;
  std::wstring found(n, L'\0');
  const DWORD done = GetShortPathNameW(wide.c_str(), &found[0], n);
  if (done == 0 || done >= n) return false;
  found.resize(done);
  // A volume without short names gives the long path back.
  if (!Utf16FitsCp932(std::u16string(found.begin(), found.end()))) return false;
  *shortPath = Cp932OfWide(found);
  return true;
}

std::string PathFallbackCp932(std::string_view wholePath) {
  std::string shortPath;
  if (ShortPathCp932(wholePath, &shortPath)) return shortPath;
  return Cp932OfWide(win::WideOfWhole(WholePath{std::string(wholePath)}));
}

}  // namespace platform
