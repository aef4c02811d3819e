#pragma once

// Drive letters of a running Wine, for the medium tests.
#include <windows.h>

#include <winioctl.h>

#include <cstring>
#include <string>
#include <vector>

namespace wine_drives {

// Wine's mount manager defines a drive letter while the server runs: the
// way to put a disc into another drive without restarting Wine.
struct UnixDriveDefinition {
  ULONG size;
  ULONG type;
  ULONG fsType;
  DWORD serial;
  ULONGLONG unixDevice;
  WCHAR letter;
  USHORT mountPointOffset;
  USHORT deviceOffset;
  USHORT labelOffset;
};

// type DRIVE_NO_ROOT_DIR with no folder removes the letter.
inline bool DefineDrive(char letter, UINT type, const std::string& hostFolder, const std::string& label, DWORD serial) {
  const DWORD kDefineUnixDrive = CTL_CODE(0x6d, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
  std::vector<char> input(sizeof(UnixDriveDefinition));
  UnixDriveDefinition definition{};
  definition.type = type;
  definition.serial = serial;
  definition.letter = static_cast<WCHAR>(letter - 'A' + 'a');
  if (!hostFolder.empty()) {
    definition.mountPointOffset = static_cast<USHORT>(input.size());
    input.insert(input.end(), hostFolder.begin(), hostFolder.end());
    input.push_back('\0');
  }
  if (!label.empty()) {
    if (input.size() % 2) input.push_back('\0');
    definition.labelOffset = static_cast<USHORT>(input.size());
    for (char c : label) {
      input.push_back(c);
      input.push_back('\0');
    }
    input.push_back('\0');
    input.push_back('\0');
  }
  definition.size = static_cast<ULONG>(input.size());
  std::memcpy(input.data(), &definition, sizeof definition);
  HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (manager == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  const BOOL done = DeviceIoControl(manager, kDefineUnixDrive, input.data(), static_cast<DWORD>(input.size()), nullptr,
                                    0, &returned, nullptr);
  CloseHandle(manager);
  return done != FALSE;
}

}  // namespace wine_drives
