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

bool Fits(const std::wstring& text) { return Utf16FitsCp932(std::u16string(text.begin(), text.end())); }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// How much of a path names its drive or share, with the separator after it:
// "C:\", "\\server\share\", "\\?\C:\", "\\?\UNC\server\share\", "\".
std::size_t RootLength(const std::wstring& path) {
  std::size_t at = 0;
  if (path.compare(0, 4, L"\\\\?\\") == 0) at = 4;
  const bool unc =
      at ? path.compare(at, 4, L"UNC\\") == 0 : path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
  if (unc) {
    at += at ? 4 : 2;
    for (int part = 0; part < 2 && at < path.size(); ++part) {
      while (at < path.size() && !IsSeparator(path[at])) ++at;
      if (at < path.size()) ++at;
    }
    return at;
  }
  if (path.size() >= at + 2 && path[at + 1] == L':') at += 2;
  if (at < path.size() && IsSeparator(path[at])) ++at;
  return at;
}

bool IdentityOf(const std::wstring& path, BY_HANDLE_FILE_INFORMATION* info) {
  const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool read = GetFileInformationByHandle(file, info) != 0;
  CloseHandle(file);
  return read;
}

bool SameFile(const std::wstring& one, const std::wstring& other) {
  BY_HANDLE_FILE_INFORMATION a, b;
  return IdentityOf(one, &a) && IdentityOf(other, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

// Only the names code page 932 lacks are shortened, each looked up below
// its long parent: Wine makes a short name by hashing the long one, so in
// a folder of similar names two can share it, and a short parent may lead
// into the wrong folder. The result is used only where it opens the file
// it stands for.
bool ShortPathCp932(std::string_view wholePath, std::string* shortPath) {
  const std::wstring wide = win::WideOfWhole(WholePath{std::string(wholePath)});
  std::size_t at = RootLength(wide);
  std::wstring longSoFar = wide.substr(0, at), shortSoFar = longSoFar;
  if (!Fits(shortSoFar)) return false;
  while (at < wide.size()) {
    std::size_t end = at;
    while (end < wide.size() && !IsSeparator(wide[end])) ++end;
    const std::wstring name = wide.substr(at, end - at);
    longSoFar += name;
    if (Fits(name)) {
      shortSoFar += name;
    } else {
      WIN32_FIND_DATAW found;
      const HANDLE find = FindFirstFileW(longSoFar.c_str(), &found);
      if (find == INVALID_HANDLE_VALUE) return false;
      FindClose(find);
      // A volume without short names has none to give.
      if (found.cAlternateFileName[0] == L'\0' || !Fits(found.cAlternateFileName)) return false;
      shortSoFar += found.cAlternateFileName;
    }
    if (end < wide.size()) {
      longSoFar += wide[end];
      shortSoFar += wide[end];
    }
    at = end + 1;
  }
  if (!SameFile(wide, shortSoFar)) return false;
  *shortPath = Cp932OfWide(shortSoFar);
  return true;
}

std::string PathFallbackCp932(std::string_view wholePath) {
  std::string shortPath;
  if (ShortPathCp932(wholePath, &shortPath)) return shortPath;
  return Cp932OfWide(win::WideOfWhole(WholePath{std::string(wholePath)}));
}

}  // namespace platform
