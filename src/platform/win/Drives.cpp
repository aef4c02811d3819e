#include "platform/Drives.h"

#include <windows.h>
#include <winnetwk.h>

#include <vector>

#include "platform/win/WinText.h"

namespace platform {

// Bit 0 stands for A:, bit 1 for B: and so on; drives A:, C: and D: give 1 + 4 + 8 = 13.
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
  // The caller's share can be smaller than the free space of the whole disk when quotas apply.
  ULARGE_INTEGER caller, total, free;
  if (!GetDiskFreeSpaceExW(win::Wide(root).c_str(), &caller, &total, &free)) return false;
  out->freeToCaller = caller.QuadPart;
  out->total = total.QuadPart;
  out->free = free.QuadPart;
  return true;
}

NetworkEnumeration EnumerateNetworkContext(std::vector<std::string>* remoteNames) {
  remoteNames->clear();
  HANDLE enumeration = nullptr;
  switch (WNetOpenEnumW(RESOURCE_CONTEXT, RESOURCETYPE_DISK, 0, nullptr, &enumeration)) {
    case NO_ERROR: break;
    case ERROR_INVALID_PARAMETER: return NetworkEnumeration::kInvalidParameter;
    case ERROR_EXTENDED_ERROR: return NetworkEnumeration::kExtendedError;
    case ERROR_NO_NETWORK: return NetworkEnumeration::kNoNetwork;
    default: return NetworkEnumeration::kOtherFailure;
  }
  // One batch: as many entries as 4096 bytes hold.
  alignas(NETRESOURCEW) unsigned char buffer[4096];
  // 0xFFFFFFFF asks for as many entries as fit; the call then stores the real number in count.
  DWORD count = 0xFFFFFFFF, size = sizeof buffer;
  if (WNetEnumResourceW(enumeration, &count, buffer, &size) == NO_ERROR) {
    const NETRESOURCEW* entries = reinterpret_cast<const NETRESOURCEW*>(buffer);
    // The names lie in the buffer too, so they are copied out before it goes away.
    for (DWORD i = 0; i < count; ++i)
      if (entries[i].lpRemoteName != nullptr) remoteNames->push_back(win::Narrow(entries[i].lpRemoteName));
  }
  WNetCloseEnum(enumeration);
  return NetworkEnumeration::kOk;
}

std::string CurrentFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return "";
  std::vector<wchar_t> buffer(n + 1);
  const DWORD length = GetCurrentDirectoryW(n + 1, buffer.data());
  if (length == 0) return "";
  // A folder whose name code page 932 lacks (a user's folder on a Western
  // system) goes by its short form: the conversion's look-alikes would name
  // another folder, and every relative path is made absolute on this one.
  const std::u16string wide(buffer.begin(), buffer.begin() + length);
  if (!Utf16FitsCp932(wide)) return PathFallbackCp932(Utf16ToUtf8(wide));
  return win::Narrow(buffer.data());
}

bool SetCurrentFolder(const char* path) { return SetCurrentDirectoryW(win::Wide(path).c_str()) != 0; }

}  // namespace platform
