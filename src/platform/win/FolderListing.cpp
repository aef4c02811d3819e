#include "platform/FolderListing.h"

#include <windows.h>

#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "platform/win/FolderListingSeam.h"
#include "platform/win/WinText.h"

namespace platform {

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

bool ReadWideIdentity(const std::wstring& path, FolderIdentity* identity) {
  // No access rights are needed for the identity; links are followed.
  const HANDLE folder = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool read = GetFileInformationByHandle(folder, &info) != 0;
  CloseHandle(folder);
  if (!read || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  identity->volume = info.dwVolumeSerialNumber;
  identity->file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace

int ListFolder(const char* path, std::vector<FolderEntry>* entries) { return ListWideFolder(win::Wide(path), entries); }
int ListFolder(const WholePath& path, std::vector<FolderEntry>* entries) {
  return ListWideFolder(win::WideOfWhole(path), entries);
}
bool ReadFolderIdentity(const char* path, FolderIdentity* identity) {
  return ReadWideIdentity(win::Wide(path), identity);
}
bool ReadFolderIdentity(const WholePath& path, FolderIdentity* identity) {
  return ReadWideIdentity(win::WideOfWhole(path), identity);
}

}  // namespace platform
