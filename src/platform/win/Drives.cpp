#include "platform/Drives.h"

#include <windows.h>

#include <vector>

#include "platform/win/WinText.h"

namespace platform {

std::uint32_t LogicalDriveMask() { return static_cast<std::uint32_t>(GetLogicalDrives()); }

std::uint32_t DriveTypeOf(const char* root) { return GetDriveTypeW(win::Wide(root).c_str()); }

bool ReadVolumeInformation(const char* root, VolumeInfo* out) {
  wchar_t label[MAX_PATH + 1] = {}, fileSystem[MAX_PATH + 1] = {};
  DWORD serial = 0, maxComponent = 0, flags = 0;
  if (!GetVolumeInformationW(win::Wide(root).c_str(), label, MAX_PATH + 1, &serial, &maxComponent, &flags, fileSystem,
                             MAX_PATH + 1))
    return false;
  out->label = win::Narrow(label);
  out->serial = serial;
  out->maxComponentLength = maxComponent;
  out->fileSystemFlags = flags;
  out->fileSystemName = win::Narrow(fileSystem);
  return true;
}

bool ReadDiskSpace(const char* root, DiskSpace* out) {
  ULARGE_INTEGER caller, total, free;
  if (!GetDiskFreeSpaceExW(win::Wide(root).c_str(), &caller, &total, &free)) return false;
  out->freeToCaller = caller.QuadPart;
  out->total = total.QuadPart;
  out->free = free.QuadPart;
  return true;
}

std::string CurrentFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return "";
  std::vector<wchar_t> buffer(n + 1);
  if (GetCurrentDirectoryW(n + 1, buffer.data()) == 0) return "";
  return win::Narrow(buffer.data());
}

bool SetCurrentFolder(const char* path) { return SetCurrentDirectoryW(win::Wide(path).c_str()) != 0; }

}  // namespace platform
