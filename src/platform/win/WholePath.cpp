#include "platform/WholePath.h"

#include <windows.h>

#include "platform/CodePage.h"

namespace platform {
namespace {

std::wstring WideOfUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &out[0], n);
  return out;
}

std::string Cp932OfWide(const std::wstring& wide) {
  std::string out;
  Utf16ToCp932(std::u16string(wide.begin(), wide.end()), &out);
  return out;
}

}  // namespace

std::string PathFallbackCp932(std::string_view wholePath) {
  const std::wstring wide = WideOfUtf8(wholePath);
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
