#include "platform/FolderListing.h"

#include <windows.h>

#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "platform/win/FolderListingSeam.h"
#include "platform/win/WinText.h"

namespace platform {

// ListFolder makes its first call through this pointer, so a replacement affects every later
// listing until it is put back.
win::FindFirstFunction win::findFirstFile = FindFirstFileW;

namespace {

int CauseOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY: return kFileBadPath;
    case ERROR_ACCESS_DENIED: return kFileAccessDenied;
    case ERROR_TOO_MANY_OPEN_FILES: return kFileTooManyOpen;
    case ERROR_NOT_READY: return kFileHardwareError;
    default: return kFileGeneric;
  }
}

int ListWideFolder(std::wstring pattern, std::vector<FolderEntry>* entries) {
  if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data;
  const HANDLE find = win::findFirstFile(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // "*" matches everything there is: nothing found is an empty folder (a
    // drive root, which has no "." entries); a missing folder answers
    // ERROR_PATH_NOT_FOUND.
    if (error == ERROR_FILE_NOT_FOUND) {
      entries->clear();
      return kFileOk;
    }
    return CauseOf(error);
  }
  std::vector<FolderEntry> found;
  int cause = kFileOk;
  do {
    if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
    FolderEntry item;
    const std::u16string wide(data.cFileName, data.cFileName + wcslen(data.cFileName));
    Utf16ToCp932(wide, &item.name);
    item.nameFits = Cp932ToUtf16(item.name) == wide;
    if (!item.nameFits) item.utf8Name = Utf16ToUtf8(wide);
    item.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    item.isLink = item.isFolder && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    found.push_back(std::move(item));
  } while (FindNextFileW(find, &data));
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) cause = CauseOf(error);
  FindClose(find);
  if (cause == kFileOk) *entries = std::move(found);
  return cause;
}

// No access rights are needed for the identity; links are followed.
HANDLE OpenFolder(const std::wstring& path) {
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool ReadIdentity(HANDLE folder, FolderIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(folder, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return false;
  identity->volume = info.dwVolumeSerialNumber;
  identity->file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool ReadIdentity(const std::wstring& path, FolderIdentity* identity) {
  const HANDLE folder = OpenFolder(path);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const bool read = ReadIdentity(folder, identity);
  CloseHandle(folder);
  return read;
}

// How long the root of a final path is with its backslash: "\\?\C:\" or
// "\\?\UNC\server\share\"; 0 when it is neither (or the path is a share).
std::size_t RootLength(const std::wstring& path) {
  const std::wstring unc = L"\\\\?\\UNC\\";
  if (path.compare(0, unc.size(), unc) == 0) {
    const std::size_t server = path.find(L'\\', unc.size());
    if (server == std::wstring::npos) return 0;
    const std::size_t share = path.find(L'\\', server + 1);
    return share == std::wstring::npos ? 0 : share + 1;
  }
  return path.size() >= 7 && path.compare(0, 4, L"\\\\?\\") == 0 && path[5] == L':' && path[6] == L'\\' ? 7 : 0;
}

// The path of the open folder with its links resolved (under Wine the
// host's folder on drive Z:, where a user folder's link leads), as
// "\\?\C:\..." or "\\?\UNC\server\share\..."; where the system cannot say
// (before Vista), the path as given, made full. Empty on failure.
std::wstring ResolvedPath(HANDLE folder, const std::wstring& given) {
  using FinalPathFunction = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  static const auto finalPath = reinterpret_cast<FinalPathFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW")));
  std::wstring path(MAX_PATH, L'\0');
  for (int round = 0; round < 2; ++round) {
    const DWORD length = finalPath
                             ? finalPath(folder, &path[0], static_cast<DWORD>(path.size()), 0)
                             : GetFullPathNameW(given.c_str(), static_cast<DWORD>(path.size()), &path[0], nullptr);
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      if (finalPath) return path;
      if (path.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + path.substr(2);
      return L"\\\\?\\" + path;
    }
    path.resize(length + 1);
  }
  return std::wstring();
}

}  // namespace

int ListFolder(const char* path, std::vector<FolderEntry>* entries) { return ListWideFolder(win::Wide(path), entries); }
int ListFolder(const WholePath& path, std::vector<FolderEntry>* entries) {
  return ListWideFolder(win::WideOfWhole(path), entries);
}
bool ReadFolderIdentity(const char* path, FolderIdentity* identity) { return ReadIdentity(win::Wide(path), identity); }
bool ReadFolderIdentity(const WholePath& path, FolderIdentity* identity) {
  return ReadIdentity(win::WideOfWhole(path), identity);
}

std::vector<FolderIdentity> ReadEnclosingIdentities(const char* path) {
  std::vector<FolderIdentity> identities;
  const std::wstring wide = win::Wide(path);
  const HANDLE folder = OpenFolder(wide);
  if (folder == INVALID_HANDLE_VALUE) return identities;
  std::wstring resolved = ResolvedPath(folder, wide);
  CloseHandle(folder);
  const std::size_t root = RootLength(resolved);
  if (root == 0) return identities;
  while (resolved.size() > root && resolved.back() == L'\\') resolved.pop_back();
  // Up one folder at a time; the root keeps its backslash.
  while (resolved.size() > root) {
    const std::size_t slash = resolved.rfind(L'\\');
    resolved.resize(slash + 1 == root ? root : slash);
    FolderIdentity identity;
    if (ReadIdentity(resolved, &identity)) identities.push_back(identity);
  }
  return identities;
}

}  // namespace platform
